// A low bar: it blocks like any obstacle, but a sheep running from a bark
// with time to spare jumps over it.
#pragma once

#include "level/character.h"

class SheepCharacter;

// A running sheep with more ticks than this left on its run may jump.
constexpr float kBarJumpRunTicks = 64;
// How near the bar's centre a sheep must be to jump it, and how little above
// or below it (|dy| below this).
constexpr float kBarJumpReach = 96;
constexpr int kBarJumpOffsetY = 28;

class BarCharacter : public Character {
 public:
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;

 private:
  void MaybeJump(SheepCharacter& sheep) const;
};
