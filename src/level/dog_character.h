// The player's sheep dog: runs in eight directions while direction keys or
// the stick are held, or toward the mouse pointer in mouse mode, and barks
// when the action button is pressed.  A bark scares the sheep within its
// radius and reaches wolves, trees, fences and bandits.
#pragma once

#include "level/character.h"

// Dog states.
constexpr int kDogStateStanding = 0;  // standing or slowing down
constexpr int kDogStateRunning = 8;
constexpr int kDogStateTurning = 9;
constexpr int kDogStateFidgeting = 10;
constexpr int kDogStateBarking = 16;
constexpr int kDogStateStunned = 17;  // set by a bandit with stateTimer

// In mouse mode the dog stops this close to the pointer.
constexpr float kDogPointerStopDistance = 32.0f;

class DogCharacter : public Character {
 public:
  float barkTimer = 0;  // ticks of bark left; barking while above 0
  int barkRadius = 100;
  int barkArmed = 0;  // the action button was released since the last bark
  float topSpeed = 24;
  float accelRate = 1;
  int state = kDogStateStanding;
  float stateTimer = 0;

  void Update(float dt) override;
  virtual void SteerByKeys();
  virtual void SteerByPointer();
  virtual void Bark();

 private:
  // Turning, running and the motion toward heading d (steps 3 to 5 of
  // steering by keys).
  void RunToward(int d);
};
