#include "level/fence_character.h"

#include "level/scenery_character.h"

void FenceCharacter::Update(float dt) {
  if (maxHitPoints >= 1 && hpBarTimer > 0) {
    hpBarTimer -= dt;
    if (hpBarTimer < 0) hpBarTimer = 0;
  }
}

void FenceCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - 2 * halfHeight);
}
