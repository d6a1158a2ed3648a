// A wolf: roams, calls, picks out the nearest sheep and runs at it, and
// carries a sheep it touches off through the bottom edge.  A bark drops the
// sheep, stuns the wolf and costs it a hit point; without hit points it runs
// off the bottom for good.
#pragma once

#include "level/character.h"

class SheepCharacter;

// Wolf states.
constexpr int kWolfStateResting = 0;
constexpr int kWolfStateRoaming = 8;
constexpr int kWolfStateTurning = 9;
constexpr int kWolfStateCalling = 10;
// From here on the wolf neither grabs, nor turns back at the side edges, nor
// decides.
constexpr int kWolfStateBusy = 16;
constexpr int kWolfStateCarrying = 17;
// From here on barks do not reach it.
constexpr int kWolfStateStunned = 18;
constexpr int kWolfStateRecovering = 19;
constexpr int kWolfStateFleeing = 20;

// Points for a bark on a wolf, and on a wolf carrying a sheep.
constexpr int kWolfBarkPoints = 50;
constexpr int kWolfSavePoints = 500;

class WolfCharacter : public Character {
 public:
  int state = kWolfStateResting;
  float stateTimer = 0;
  float savedTimer = 0;       // the roaming time put aside while it turns about
  int targetDirection = -1;   // degrees; -1 none yet
  const Character* Held() const override;
  SheepCharacter* carriedSheep = nullptr;

  WolfCharacter();
  void Update(float dt) override;
  virtual void SteerAroundObstacles();
  virtual void HitByBark(int barkX, int barkY, int barkRadius);
  virtual void BrakeToStop();

 private:
  // Carrying and fleeing; leaving through the bottom edge removes it.
  void UpdateCarrying(float dt);
  void UpdateStunned(float dt);
  void UpdateRecovering(float dt);
  void UpdateFleeing(float dt);
  // Takes the sheep in its jaws when it touches one; true when it did.
  bool GrabSheep();
  void Grab(SheepCharacter& sheep);
  // Turns inward, and steps in, when a move past a side edge was refused.
  void TurnInAtSideEdges(float dt);
  void Decide();
  void Roam();
  // Where the sheep in its jaws hangs.
  void PlaceCarriedSheep();
  void RunDown();
  // Below the line where the straight run off the bottom takes over.
  bool NearBottom() const;
  bool BeyondBottom() const;
};
