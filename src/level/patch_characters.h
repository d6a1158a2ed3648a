// Grass and swamp patches, which block nobody and slow down the creatures
// that stand in them (the slowing comes with the opponents and scenery).
#pragma once

#include "level/character.h"

class GrassCharacter : public Character {
 public:
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;
};

class SwampCharacter : public Character {
 public:
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;
};
