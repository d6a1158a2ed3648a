#include "level/tree_character.h"

#include "level/scenery_character.h"

void TreeCharacter::Update(float dt) {
  if (maxHitPoints >= 1 && hpBarTimer > 0) {
    hpBarTimer -= dt;
    if (hpBarTimer < 0) hpBarTimer = 0;
  }
}

void TreeCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - halfHeight);
}
