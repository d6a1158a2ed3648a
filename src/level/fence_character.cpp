#include "level/fence_character.h"

#include "level/scenery_character.h"

void FenceCharacter::Update(float dt) {
  CountDownHealthBar(dt);
}

void FenceCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - 2 * halfHeight);
}
