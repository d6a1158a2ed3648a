// The eagle: circles high over the level so that only its shadow glides over
// the ground, swoops on a sheep its shadow passes over and climbs away with it.
#pragma once

#include "level/character.h"

class SheepCharacter;

// Eagle states.
constexpr int kEagleStateNew = 0;
constexpr int kEagleStateCircling = 1;
constexpr int kEagleStateSwooping = 3;
constexpr int kEagleStateClimbing = 4;
constexpr int kEagleStateReentering = 5;  // flying straight back in over a side edge

// The swoop down and the climb away, in ticks.
constexpr float kEagleSwoopTicks = 100;
constexpr float kEagleClimbTicks = 300;
// Screen y of the bird out of sight above the screen, where a swoop starts
// and a climb ends.
constexpr float kEagleSkyAltitude = -80;
// A sheep in the talons hangs this far below the bird.
constexpr float kEagleTalonDrop = 40;
// Circling pace, and the speed of flying back in (pixels per 10 ticks).
constexpr float kEagleCruiseSpeed = 6;

class EagleCharacter : public Character {
 public:
  // (x, y) is the point on the ground below the bird: its shadow, its box
  // and its steering.  The bird itself is drawn at `altitude` while it swoops
  // and climbs.
  int state = kEagleStateNew;
  float stateTimer = 0;  // ticks until the next change of course while circling
  float altitude = 0;    // screen y of the bird
  float velocityX = 0;   // pixels per tick along x while swooping and climbing
  float velocityY = 0;   // pixels per tick of altitude while swooping and climbing
  float flightClock = 0;   // ticks left in the swoop, or ticks spent climbing
  float flightLength = 0;  // ticks the swoop or climb lasts
  const Character* Held() const override;
  SheepCharacter* carriedSheep = nullptr;

  void Update(float dt) override;
  void Draw() override;

  // Faces right while direction is above 270 or below 90.
  bool FacesRight() const { return direction > 270 || direction < 90; }

 private:
  // The sheep in the talons while it is still on the level and still carried;
  // forgets one that something else has taken off the level or let go.
  SheepCharacter* HeldSheep();
  void EndSwoop();
  void Climb(float dt);
  void Reenter(float dt);
  void Circle(float dt, bool courseDue);
  // The first free sheep under the strike box, or none.
  SheepCharacter* SheepToStrike() const;
  void Strike(SheepCharacter* sheep);
  void ChangeCourse();
};
