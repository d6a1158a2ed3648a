/*
 * Each frame lets TakeBark act on the fence with its latch. It then picks the picture from the hit
 * points left and takes the fence off the level once none are left.
 */
#include "level/fence_character.h"

#include "level/character_list.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/scenery_character.h"

void FenceCharacter::Update(float dt) {
  TakeBark(*this, barkLatch, dt);
  // Seven is a whole fence, and each pair of lower values shows a worse picture. Values outside 0
  // to 7 leave the current picture as it is.
  switch (hitPoints) {
    case 7: imageId = kFenceImage; break;
    case 6:
    case 5: imageId = kFenceDamagedImage; break;
    case 4:
    case 3: imageId = kFenceBrokenImage; break;
    case 2:
    case 1: imageId = kFenceWreckImage; break;
    case 0:
      hpBarTimer = 0;
      // Last: outside a pass over the list, removing destroys the fence.
      LevelCharacters().Remove(this);
      break;
    default: break;
  }
}

void FenceCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - 2 * halfHeight);
}
