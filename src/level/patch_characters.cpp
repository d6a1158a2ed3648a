#include "level/patch_characters.h"

#include "level/scenery_character.h"

// Patches never move and have no animation.
void GrassCharacter::Update(float dt) { (void)dt; }
void GrassCharacter::Draw() { DrawSceneryImage(imageId, x, y); }

void SwampCharacter::Update(float dt) { (void)dt; }
void SwampCharacter::Draw() { DrawSceneryImage(imageId, x, y); }
