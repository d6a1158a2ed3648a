#include "level/tree_character.h"

#include "level/scenery_character.h"

void TreeCharacter::Update(float dt) {
  CountDownHealthBar(dt);
}

void TreeCharacter::Draw() {
  DrawSceneryImage(imageId, x, y);
  DrawHealthBar(y - halfHeight);
}
