// A power-up a felled tree drops: it jumps up out of the tree, falls to a
// spot just below it, sparkles, and waits for the dog to touch it.  Taking it
// records it in the profile, which applies its effect, names what was won in
// a floating caption and may show a message.
#pragma once

#include <string>

#include "level/character.h"

// Power-up kinds, as the profile gives them.
constexpr int kPowerupRange = 1;
constexpr int kPowerupSpeed = 2;
constexpr int kPowerupThousand = 3;
constexpr int kPowerupFiveHundred = 4;
constexpr int kPowerupPath = 5;

// A kind that has a picture and a caption.
bool IsPowerupKind(int kind);
// The caption shown when a power-up of this kind is taken; empty for a kind
// that is none of the above.
std::string PowerupText(int kind);

class PowerupCharacter : public Character {
 public:
  int powerupId = 0;
  int imageId = 0;
  int started = 0;   // the first update has run
  int airborne = 0;  // still jumping or falling
  float landingY = 0;
  float sparkleClock = 0;  // ticks toward the next sparkle
  int messageId = 0;       // shown when taken; 0 none

  void Update(float dt) override;
  void Draw() override;

 private:
  // The dog touches it: true when it was taken (and has left the level).
  bool TakenByDog();
  void AddSparkle();
};
