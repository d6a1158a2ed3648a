// Plain scenery: a picture on the level (a rock, a bush, a house) that only
// blocks and is drawn; and the tinted drawing every scenery kind shares.
#pragma once

#include "level/character.h"

// A picture that blocks.
class SceneryCharacter : public Character {
 public:
  int imageId = 0;
  void Draw() override;
};

// Draws an image centred on (x, y) in the global tint, the way every kind of
// scenery is drawn.
void DrawSceneryImage(int imageId, float x, float y);
