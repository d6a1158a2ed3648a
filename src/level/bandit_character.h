// A bandit: walks toward the nearest sheep, heaves one it reaches onto its
// back and runs off the nearer side of the screen with it, and strikes the
// dog when they meet.  A bark at a carrying bandit drops the sheep and costs
// it a hit point; without hit points it runs off the screen for good.
#pragma once

#include "level/character.h"

class SheepCharacter;

// Bandit states.
constexpr int kBanditStateStanding = 0;
constexpr int kBanditStateWalking = 1;
constexpr int kBanditStateStriking = 4;
constexpr int kBanditStateGrabbing = 5;
constexpr int kBanditStateCarrying = 6;
constexpr int kBanditStatePausing = 7;  // after a strike or after losing its sheep
constexpr int kBanditStateFleeing = 8;

// Points for making a bandit drop its sheep.
constexpr int kBanditSavePoints = 500;

class BanditCharacter : public Character {
 public:
  int state = kBanditStateStanding;
  float stateTimer = 0;
  int targetDirection = -1;  // degrees it steers for and faces; -1 none yet
  const Character* Held() const override;
  SheepCharacter* carriedSheep = nullptr;

  BanditCharacter();
  // Drawn facing where it wants to go, not where steering bends it.
  void Draw() override;
  void Update(float dt) override;
  virtual void SteerAroundObstacles();
  virtual void BrakeToStop();

 private:
  // Standing and walking: meeting the dog, reaching a sheep, the side
  // edges, and the next decision.
  void UpdateLooking(float dt);
  bool MeetDog();
  bool ReachSheep();
  void TurnInAtSideEdges(float dt);
  void Decide();
  void UpdateStriking(float dt);
  void StrikeDogs();
  void UpdateGrabbing(float dt);
  void Take(SheepCharacter& sheep);
  void UpdateCarrying(float dt);
  bool BarkedAt() const;
  void DropForBark();
  void UpdatePausing(float dt);
  void UpdateFleeing(float dt);
  // Faces (and draws facing) the side of a dog or sheep at `otherX`.
  void Face(float otherX);
  void RunForNearerSide(float accel, float topSpeed);
  void PlaceCarriedSheep();
  // Past the screen's side by twice its half-width: gone.
  bool OffScreen() const;
  // Within its half-width plus 16 of the screen's side: runs on without
  // collision tests, out of reach of barks.
  bool AtScreenEdge() const;
};
