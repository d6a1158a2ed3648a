// Sheep, the flock the player herds.  A sheep stands, idles or wanders on
// its own, trots away from the dog, wolves and bandits when they come close,
// flees from a bark, steers around obstacles and other sheep by pushing a
// look-ahead point away from them, and cannot walk out of a goal area that
// counts it.  Wolves, the eagle, bandits and bars set some of its states.
#pragma once

#include "level/character.h"

// Sheep states (others set some of them: the eagle 15, a bar 16, a wolf or
// the eagle 32, a bandit 33).
constexpr int kSheepStateStanding = 0;
constexpr int kSheepStateIdleOne = 1;
constexpr int kSheepStateGrazing = 2;
constexpr int kSheepStateIdleThree = 3;
constexpr int kSheepStateWalking = 8;
constexpr int kSheepStateTurning = 9;
constexpr int kSheepStateStartled = 10;
constexpr int kSheepStateSeized = 15;
constexpr int kSheepStateJumping = 16;
constexpr int kSheepStateFleeing = 19;
constexpr int kSheepStateCarried = 32;
constexpr int kSheepStateTaken = 33;

// A sheep trots away from the dog, a wolf or a bandit closer than this.
constexpr float kStartleDistance = 48.0f;
// Points for scaring a sheep with a bark, and for saving one from the eagle.
constexpr int kScarePoints = 10;
constexpr int kSavePoints = 500;

class SheepCharacter : public Character {
 public:
  int kind = 100;  // breed: 100, 500 or 800
  int state = kSheepStateStanding;
  float stateTimer = 0;
  int heading = 0;  // where the sheep means to walk; steering bends direction
  float jumpBaseY = 0;
  float jumpVelocityX = 0;  // pixels per tick
  int jumpDuration = 0;     // ticks

  void Update(float dt) override;
  void Draw() override;

  void UseWalkPace();
  void UseFleePace();
  void UseTrotPace();
  void PickWalkTime();
  int KindAnimationId(int base) const { return base + kind - 100; }
  // Pushes the point (px, py) out of the circle of `radius` around (ox, oy),
  // onto its far side.
  static void PushPointAway(int ox, int oy, float& px, float& py, float radius);
  void Steer(float dt);
  void SteerWhileMoving(float dt);
  void ScareFrom(int ax, int ay, int radius);
  void StartleFrom(int ax, int ay);
  void Halt();
};
