#include "level/bar_character.h"

#include "level/scenery_character.h"

// A bar never moves and has no animation.
void BarCharacter::Update(float dt) { (void)dt; }

void BarCharacter::Draw() { DrawSceneryImage(imageId, x, y); }
