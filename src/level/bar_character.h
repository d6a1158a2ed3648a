// A low bar that running sheep jump over.  For now it blocks and draws; the
// jumps come with the opponents and scenery.
#pragma once

#include "level/character.h"

class BarCharacter : public Character {
 public:
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;
};
