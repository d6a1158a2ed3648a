#include "level/wolf_character.h"

#include "data/audio_list.h"
#include "level/animation_ids.h"
#include "level/character_list.h"
#include "level/dog_character.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/predator.h"
#include "level/sheep_character.h"
#include "level/sound_ids.h"
#include "persist/profile.h"
#include "platform/services.h"

namespace {

constexpr int kBottomEdge = kPlayfieldTop + kPlayfieldHeight;
constexpr int kBottomHeading = 90;

// Barks reach a wolf only above this far below the bottom line minus its
// half-height.
constexpr float kBarkLineBelow = 2;
// Within this of the bottom line minus its half-height the wolf runs on
// without collision tests.
constexpr float kBottomRunIn = 8;

// The jaws reach this far beyond the collision box on each side.
constexpr int kJawReachX = 12;
constexpr int kJawReachY = 10;
// Where a carried sheep hangs: ahead of the wolf's centre and below it.
constexpr float kCarryAhead = 29;
constexpr float kCarryBelow = 15;

// Paces (acceleration per tick, top speed).
constexpr float kRoamAccel = 0.2f;
constexpr float kRoamSpeed = 12;
constexpr float kRunOffAccel = 0.25f;  // carrying a sheep off, or fleeing
constexpr float kRunOffSpeed = 14;

// Ticks.
constexpr float kRecoveryTicks = 100;
constexpr float kEdgeRoamTicks = 100;
constexpr float kHuntTicks = 200;

// Decisions: RandomInt(0, 7).
constexpr int kDecideAgain = 0;
constexpr int kDecideCall = 1;
constexpr int kDecideRest = 2;
// Roaming: RandomInt(1, 100) up to this picks a random heading, above it
// hunts the nearest sheep.
constexpr int kWanderChance = 20;

// Up to 1.25 quarter turns for an obstacle straight ahead and close.
float WolfSteerStrength(float d) { return (kSteerReach - d) / 80; }

}  // namespace

// It stands in its resting pose until its first decision.
WolfCharacter::WolfCharacter() { SetAnimation(kWolfStanding); }

void WolfCharacter::BrakeToStop() { SetAccel(kPredatorBrake, maxSpeed); }

void WolfCharacter::Update(float dt) {
  Character::Update(dt);

  // A sheep that something else has taken off the level, or set free, since
  // the last frame is no longer in its jaws.
  if (carriedSheep && !StillHeld(carriedSheep, kSheepStateCarried)) {
    carriedSheep = nullptr;
    if (state == kWolfStateCarrying) {
      state = kWolfStateResting;
      SetAnimation(kWolfStanding);
      stateTimer = 0;
      BrakeToStop();
    }
  }

  if (state == kWolfStateRoaming || state == kWolfStateCarrying || state == kWolfStateFleeing) {
    SteerAroundObstacles();
  }

  if (state < kWolfStateStunned && y < kBottomEdge - halfHeight + kBarkLineBelow) {
    for (Character* c : LevelCharacters()) {
      DogCharacter* dog = AsDog(c);
      if (!dog || dog->barkTimer <= 0) continue;
      // Once stunned, a second dog's bark in the same frame does nothing.
      if (state >= kWolfStateStunned) break;
      HitByBark(TruncToInt(dog->x), TruncToInt(dog->y), dog->barkRadius);
    }
  }

  if (state >= kWolfStateBusy) {
    switch (state) {
      case kWolfStateStunned: UpdateStunned(dt); break;
      case kWolfStateCarrying: UpdateCarrying(dt); break;
      case kWolfStateRecovering: UpdateRecovering(dt); break;
      case kWolfStateFleeing: UpdateFleeing(dt); break;
      default: break;
    }
    return;
  }

  if (GrabSheep()) return;
  TurnInAtSideEdges(dt);

  if (stateTimer > 0) {
    stateTimer -= dt;
    if (stateTimer > 0) return;
  }
  if (state == kWolfStateTurning) {
    state = kWolfStateRoaming;
    SetAnimation(kWolfRunning);
    stateTimer = savedTimer;
    SetAccel(kRoamAccel, kRoamSpeed);
    return;
  }
  Decide();
}

void WolfCharacter::UpdateStunned(float dt) {
  stateTimer -= dt;
  if (stateTimer > 0) return;
  if (hitPoints > 0) {
    state = kWolfStateRecovering;
    SetAnimation(kWolfStanding);
    stateTimer = kRecoveryTicks;
  } else {
    state = kWolfStateFleeing;
    stateTimer = 0;
    RunDown();
  }
}

void WolfCharacter::UpdateCarrying(float dt) {
  PlaceCarriedSheep();
  if (BeyondBottom()) {
    // The sheep is lost with the wolf.  Both are only marked during the
    // frame's pass and swept out after it.
    if (carriedSheep) LevelCharacters().Remove(carriedSheep);
    carriedSheep = nullptr;
    LevelCharacters().Remove(this);
    return;
  }
  if (NearBottom()) {
    MoveStraight(*this, direction, dt);
  } else if (!AudioList::IsSoundPlaying(kCarriedOffSound)) {
    AudioList::PlaySound(kCarriedOffSound, 0, 1);
  }
}

void WolfCharacter::UpdateRecovering(float dt) {
  if (stateTimer > 0) stateTimer -= dt;
  if (stateTimer <= 0) state = kWolfStateResting;
}

void WolfCharacter::UpdateFleeing(float dt) {
  if (BeyondBottom()) {
    LevelCharacters().Remove(this);
  } else if (NearBottom()) {
    MoveStraight(*this, direction, dt);
  }
}

bool WolfCharacter::GrabSheep() {
  const int left = TruncToInt(x - halfWidth + boxOffsetX - kJawReachX);
  const int top = TruncToInt(y - halfHeight + boxOffsetY - kJawReachY);
  const int width = 2 * halfWidth + 2 * kJawReachX;
  const int height = 2 * halfHeight + 2 * kJawReachY;
  for (Character* c : LevelCharacters()) {
    SheepCharacter* sheep = AsFreeSheep(c);
    if (!sheep || !BoxOverlaps(*sheep, left, top, width, height)) continue;
    Grab(*sheep);
    return true;
  }
  return false;
}

void WolfCharacter::Grab(SheepCharacter& sheep) {
  state = kWolfStateCarrying;
  stateTimer = 0;
  RunDown();
  carriedSheep = &sheep;
  HoldSheep(sheep, kSheepStateCarried);
  sheep.SetAnimation(sheep.KindAnimationId(kSheepCarried));
  PlaceCarriedSheep();
}

void WolfCharacter::TurnInAtSideEdges(float dt) {
  if (!TurnInAtSideEdge(*this, targetDirection, dt)) return;
  if (state != kWolfStateRoaming) {
    state = kWolfStateRoaming;
    SetAnimation(kWolfRunning);
    stateTimer = kEdgeRoamTicks;
    SetAccel(kRoamAccel, kRoamSpeed);
  }
}

void WolfCharacter::Decide() {
  const int r = RandomInt(0, 7);
  if (r == kDecideAgain) return;  // the timer stays run out: again next frame
  if (r == kDecideCall) {
    state = kWolfStateCalling;
    SetAnimation(kWolfCalling);
    stateTimer = static_cast<float>(AnimationDuration());
    BrakeToStop();
    AudioList::PlaySound(kWolfCallSound, 0, 1);
  } else if (r == kDecideRest) {
    state = kWolfStateResting;
    SetAnimation(kWolfStanding);
    stateTimer = static_cast<float>(RandomInt(70, 100));
    BrakeToStop();
  } else {
    Roam();
  }
}

void WolfCharacter::Roam() {
  state = kWolfStateRoaming;
  int h = kHeadingRight;
  if (RandomInt(1, 100) <= kWanderChance) {
    stateTimer = static_cast<float>(RandomInt(150, 200));
    h = RandomInt(0, 359);
  } else if (Character* sheep = NearestSheep(x, y)) {
    h = HeadingTo(x, y, *sheep);
    stateTimer = kHuntTicks;
  }
  // With no sheep left it heads right and, its timer still run out, decides
  // again next frame.
  targetDirection = h;
  if (HeadingFacesLeft(h) != FacesLeft()) {
    state = kWolfStateTurning;
    SetAnimation(RandomInt(0, 100) > 30 ? kWolfTurning : kWolfTurningOther);
    savedTimer = stateTimer;
    stateTimer = static_cast<float>(AnimationDuration());
    BrakeToStop();
    SetMotion(h, speed);
  } else {
    SetAnimation(kWolfRunning);
    SetMotion(h, speed);
    SetAccel(kRoamAccel, kRoamSpeed);
  }
}

void WolfCharacter::SteerAroundObstacles() {
  if (speed == 0 || targetDirection == -1) return;
  direction = SteerAround(*this, carriedSheep, targetDirection, state == kWolfStateCarrying, WolfSteerStrength);
}

void WolfCharacter::HitByBark(int barkX, int barkY, int barkRadius) {
  if (DistanceBetween(static_cast<float>(barkX), static_cast<float>(barkY), x, y) >=
      static_cast<float>(barkRadius)) {
    return;
  }
  const bool carrying = state == kWolfStateCarrying;
  const int points = carrying ? kWolfSavePoints : kWolfBarkPoints;
  AddPointsText(points, x, y);
  Profile::AddLevelScore(points);
  AudioList::PlaySound(kWolfHitSound, 0, 1);
  if (carrying) {
    if (SheepCharacter* sheep = StillHeld(carriedSheep, kSheepStateCarried)) DropSheep(*sheep);
    carriedSheep = nullptr;
    AddBonusText("Sheep save bonus!", x, y);
    AudioList::PlaySound(kSheepSavedSound, 0, 1);
  }
  state = kWolfStateStunned;
  SetAnimation(kWolfStunned);
  stateTimer = static_cast<float>(AnimationDuration());
  BrakeToStop();
  hitPoints -= 1;
  hpBarTimer = kHitBarTicks;
}

void WolfCharacter::PlaceCarriedSheep() {
  if (!carriedSheep) return;
  carriedSheep->x = FacesLeft() ? x - kCarryAhead : x + kCarryAhead;
  carriedSheep->y = y + kCarryBelow;
}

void WolfCharacter::RunDown() {
  SetAnimation(kWolfRunning);
  direction = targetDirection = kBottomHeading;
  SetAccel(kRunOffAccel, kRunOffSpeed);
}

bool WolfCharacter::NearBottom() const { return y > kBottomEdge - halfHeight - kBottomRunIn; }

bool WolfCharacter::BeyondBottom() const { return y > kBottomEdge + 2 * halfHeight; }

const Character* WolfCharacter::Held() const { return carriedSheep; }
