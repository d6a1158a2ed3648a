// Grass and swamp patches, which block nobody and hold down the speed of the
// sheep, the dog and the wolves that stand in them.
#pragma once

#include "level/character.h"

// How a patch holds a creature down: above `above`, its speed is set to `to`.
struct SpeedCap {
  float above;
  float to;
};

// The caps of one kind of patch for sheep, the dog and wolves.
struct PatchCaps {
  SpeedCap sheep, dog, wolf;
};

// Caps the speed of every sheep, dog and wolf standing in `patch`.
void CapSpeedsIn(const Character& patch, const PatchCaps& caps);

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
