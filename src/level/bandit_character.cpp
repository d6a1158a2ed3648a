#include "level/bandit_character.h"

#include "core/globals.h"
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

constexpr int kLeftEdge = kPlayfieldLeft;
constexpr int kRightEdge = kPlayfieldLeft + kPlayfieldWidth;
constexpr int kLeft = 180;

// The boxes it reaches with, beyond its collision box (left, top, extra
// width, extra height).
struct Reach {
  int left, top, width, height;
};
constexpr Reach kDogReach = {-2, -4, 4, -8};     // meeting the dog
constexpr Reach kSheepReach = {-2, 2, 4, 4};     // reaching a sheep
constexpr Reach kBlowReach = {-8, -8, 16, 16};   // the blow
constexpr Reach kGrabReach = {-8, 0, 24, 8};     // taking the sheep

// Where the sheep on its back sits: behind its centre.
constexpr float kCarryBehind = 20;
// Within this (plus its half-width) of the screen's side it runs on
// unhindered and barks no longer reach it.
constexpr float kEdgeRunIn = 16;

// Paces (acceleration per tick, top speed).
constexpr float kWalkAccel = 0.2f;
constexpr float kWalkSpeed = 12;
constexpr float kCarrySpeed = 8;

// Ticks.
constexpr float kBlowTicks = 40;     // the last ticks of the strike hit
constexpr float kGrabTicks = 20;     // the last ticks of the grab take
constexpr float kStandTicks = 100;
constexpr float kWalkTicks = 100;
constexpr float kEdgeWalkTicks = 100;
constexpr float kAfterStrikeTicks = 30;
constexpr float kAfterDropTicks = 100;
constexpr float kDogStunTicks = 60;

// A struck dog tumbles away at this pace.
constexpr float kKnockAccel = 1;
constexpr float kKnockSpeed = 16;
constexpr int kKnockSpread = 20;  // degrees either way

// Decisions: RandomInt(1, 100) above this stands.
constexpr int kWalkChance = 80;

// Up to a quarter turn for an obstacle straight ahead and close.
float BanditSteerStrength(float d) { return ((kSteerReach - d) + 100) / 200; }

}  // namespace

BanditCharacter::BanditCharacter() { SetAnimation(kBanditStanding); }

void BanditCharacter::BrakeToStop() { SetAccel(kPredatorBrake, maxSpeed); }

void BanditCharacter::Draw() {
  const int steered = direction;
  // Before its first walk there is no heading to face yet.
  if (targetDirection >= 0) direction = targetDirection;
  Character::Draw();
  direction = steered;
}

void BanditCharacter::Update(float dt) {
  Character::Update(dt);

  // A sheep that something else has taken off the level, or set free, since
  // the last frame is no longer on its back.
  if (carriedSheep && !StillHeld(carriedSheep, kSheepStateTaken)) {
    carriedSheep = nullptr;
    if (state == kBanditStateCarrying) {
      state = kBanditStatePausing;
      SetAnimation(kBanditStanding);
      stateTimer = kAfterDropTicks;
      BrakeToStop();
    }
  }

  if (state == kBanditStateWalking || state == kBanditStateCarrying || state == kBanditStateFleeing) {
    SteerAroundObstacles();
  }

  switch (state) {
    case kBanditStateStanding:
    case kBanditStateWalking: UpdateLooking(dt); break;
    case kBanditStateStriking: UpdateStriking(dt); break;
    case kBanditStateGrabbing: UpdateGrabbing(dt); break;
    case kBanditStateCarrying: UpdateCarrying(dt); break;
    case kBanditStatePausing: UpdatePausing(dt); break;
    case kBanditStateFleeing: UpdateFleeing(dt); break;
    default: break;
  }
}

void BanditCharacter::UpdateLooking(float dt) {
  if (MeetDog()) return;
  if (ReachSheep()) return;
  TurnInAtSideEdges(dt);
  if (stateTimer > 0) {
    stateTimer -= dt;
    if (stateTimer > 0) return;
  }
  Decide();
}

bool BanditCharacter::MeetDog() {
  const int left = TruncToInt(x - halfWidth + boxOffsetX + kDogReach.left);
  const int top = TruncToInt(y - halfHeight + boxOffsetY + kDogReach.top);
  for (Character* c : LevelCharacters()) {
    if (c->group != kGroupDog) continue;
    if (!BoxOverlaps(*c, left, top, 2 * halfWidth + kDogReach.width, 2 * halfHeight + kDogReach.height)) {
      continue;
    }
    Face(c->x);
    state = kBanditStateStriking;
    SetAnimation(kBanditStriking);
    stateTimer = static_cast<float>(AnimationDuration());
    AudioList::PlaySound(kBanditStrikeSound, 0, 1);
    BrakeToStop();
    return true;
  }
  return false;
}

bool BanditCharacter::ReachSheep() {
  // Near a side edge it would be off the screen with the sheep at once.
  if (!(x > kLeftEdge + 2 * halfWidth && x < kRightEdge - 2 * halfWidth)) return false;
  const int left = TruncToInt(x - halfWidth + boxOffsetX + kSheepReach.left);
  const int top = TruncToInt(y - halfHeight + boxOffsetY + kSheepReach.top);
  for (Character* c : LevelCharacters()) {
    SheepCharacter* sheep = AsFreeSheep(c);
    if (!sheep || !BoxOverlaps(*sheep, left, top, 2 * halfWidth + kSheepReach.width,
                               2 * halfHeight + kSheepReach.height)) {
      continue;
    }
    Face(sheep->x);
    state = kBanditStateGrabbing;
    SetAnimation(kBanditGrabbing);
    stateTimer = static_cast<float>(AnimationDuration());
    AudioList::PlaySound(kBanditGrabSound, 0, 1);
    BrakeToStop();
    return true;
  }
  return false;
}

void BanditCharacter::TurnInAtSideEdges(float dt) {
  if (!TurnInAtSideEdge(*this, targetDirection, dt)) return;
  if (state != kBanditStateWalking) {
    state = kBanditStateWalking;
    SetAnimation(kBanditWalking);
    stateTimer = kEdgeWalkTicks;
    SetAccel(kWalkAccel, kWalkSpeed);
  }
}

void BanditCharacter::Decide() {
  if (RandomInt(1, 100) > kWalkChance) {
    state = kBanditStateStanding;
    SetAnimation(kBanditStanding);
    stateTimer = kStandTicks;
    BrakeToStop();
    return;
  }
  state = kBanditStateWalking;
  int h = kHeadingRight;
  // With no sheep it heads right and, its timer still run out, decides
  // again next frame.
  if (Character* sheep = NearestSheep(x, y)) {
    h = HeadingTo(x, y, *sheep);
    stateTimer = kWalkTicks;
  }
  targetDirection = h;
  SetAnimation(kBanditWalking);
  SetMotion(h, speed);
  SetAccel(kWalkAccel, kWalkSpeed);
}

void BanditCharacter::UpdateStriking(float dt) {
  if (stateTimer > 0) stateTimer -= dt;
  if (stateTimer <= 0) {
    state = kBanditStatePausing;
    SetAnimation(kBanditStanding);
    stateTimer = kAfterStrikeTicks;
    return;
  }
  if (stateTimer < kBlowTicks) StrikeDogs();
}

void BanditCharacter::StrikeDogs() {
  const int left = TruncToInt(x - halfWidth + boxOffsetX + kBlowReach.left);
  const int top = TruncToInt(y - halfHeight + boxOffsetY + kBlowReach.top);
  for (Character* c : LevelCharacters()) {
    DogCharacter* dog = AsDog(c);
    if (!dog || dog->state == kDogStateStunned) continue;
    if (!BoxOverlaps(*dog, left, top, 2 * halfWidth + kBlowReach.width, 2 * halfHeight + kBlowReach.height)) {
      continue;
    }
    dog->state = kDogStateStunned;
    dog->stateTimer = kDogStunTicks;
    const int away = HeadingToward(x, y, dog->x, dog->y);
    dog->SetMotion(Wrap360(away + RandomInt(-kKnockSpread, kKnockSpread)), dog->speed);
    dog->SetAccel(kKnockAccel, kKnockSpeed);
    dog->SetAnimation(kDogKnockedAway);
  }
}

void BanditCharacter::UpdateGrabbing(float dt) {
  if (stateTimer > 0) stateTimer -= dt;
  if (stateTimer <= 0) {
    state = kBanditStateStanding;
    SetAnimation(kBanditStanding);
    stateTimer = kStandTicks;
    return;
  }
  if (stateTimer >= kGrabTicks) return;
  const int left = TruncToInt(x - halfWidth + boxOffsetX + kGrabReach.left);
  const int top = TruncToInt(y - halfHeight + boxOffsetY + kGrabReach.top);
  for (Character* c : LevelCharacters()) {
    SheepCharacter* sheep = AsFreeSheep(c);
    if (!sheep || !BoxOverlaps(*sheep, left, top, 2 * halfWidth + kGrabReach.width,
                               2 * halfHeight + kGrabReach.height)) {
      continue;
    }
    Take(*sheep);
    return;
  }
}

void BanditCharacter::Take(SheepCharacter& sheep) {
  HoldSheep(sheep, kSheepStateTaken);
  sheep.SetMotion(0, 0);
  sheep.SetAccel(0, 0);
  carriedSheep = &sheep;
  state = kBanditStateCarrying;
  SetAnimation(kBanditCarrying);
  RunForNearerSide(kWalkAccel, kCarrySpeed);
}

void BanditCharacter::UpdateCarrying(float dt) {
  PlaceCarriedSheep();
  if (OffScreen()) {
    // The sheep is lost with the bandit.  Both are only marked during the
    // frame's pass and swept out after it.
    if (carriedSheep) LevelCharacters().Remove(carriedSheep);
    carriedSheep = nullptr;
    LevelCharacters().Remove(this);
    return;
  }
  if (AtScreenEdge()) {
    MoveStraight(*this, targetDirection, dt);
    return;
  }
  if (BarkedAt()) DropForBark();
}

bool BanditCharacter::BarkedAt() const {
  for (Character* c : LevelCharacters()) {
    const DogCharacter* dog = AsDog(c);
    if (dog && dog->barkTimer > 0 &&
        DistanceBetween(dog->x, dog->y, x, y) < static_cast<float>(dog->barkRadius)) {
      return true;
    }
  }
  return false;
}

void BanditCharacter::DropForBark() {
  if (carriedSheep) {
    // Set down, it chooses what to do next at once.
    DropSheep(*carriedSheep);
    carriedSheep->stateTimer = 0;
  }
  carriedSheep = nullptr;
  state = kBanditStatePausing;
  SetAnimation(kBanditStanding);
  stateTimer = kAfterDropTicks;
  AddBonusText("Sheep save bonus!", x, y);
  Profile::AddLevelScore(kBanditSavePoints);
  AudioList::PlaySound(kSheepSavedSound, 0, 1);
  BrakeToStop();
  hitPoints -= 1;
  hpBarTimer = kHitBarTicks;
  if (hitPoints <= 0) {
    state = kBanditStateFleeing;
    SetAnimation(kBanditWalking);
    RunForNearerSide(kWalkAccel, kWalkSpeed);
  }
}

void BanditCharacter::UpdatePausing(float dt) {
  if (stateTimer > 0) stateTimer -= dt;
  if (stateTimer <= 0) {
    state = kBanditStateStanding;
    SetAnimation(kBanditStanding);
    stateTimer = kStandTicks;
  }
}

void BanditCharacter::UpdateFleeing(float dt) {
  if (OffScreen()) {
    LevelCharacters().Remove(this);
  } else if (AtScreenEdge()) {
    MoveStraight(*this, targetDirection, dt);
  }
}

void BanditCharacter::SteerAroundObstacles() {
  if (speed == 0 || targetDirection == -1) return;
  direction =
      SteerAround(*this, carriedSheep, targetDirection, state == kBanditStateCarrying, BanditSteerStrength);
}

void BanditCharacter::Face(float otherX) {
  direction = x <= otherX ? kHeadingRight : kLeft;
  // It is drawn by the way it wants to go, so that is where it swings too.
  targetDirection = direction;
}

void BanditCharacter::RunForNearerSide(float accel, float topSpeed) {
  targetDirection = x > static_cast<float>(ScreenWidth / 2) ? kHeadingRight : kLeft;
  SetMotion(targetDirection, speed);
  SetAccel(accel, topSpeed);
}

void BanditCharacter::PlaceCarriedSheep() {
  if (!carriedSheep) return;
  const bool facesRight = direction > 270 || direction < 90;
  carriedSheep->x = facesRight ? x - kCarryBehind : x + kCarryBehind;
  carriedSheep->y = y;
}

bool BanditCharacter::OffScreen() const {
  return x > static_cast<float>(ScreenWidth + 2 * halfWidth) || x < static_cast<float>(-2 * halfWidth);
}

bool BanditCharacter::AtScreenEdge() const {
  return x >= static_cast<float>(ScreenWidth - halfWidth) - kEdgeRunIn ||
         x <= static_cast<float>(halfWidth) + kEdgeRunIn;
}

const Character* BanditCharacter::Held() const { return carriedSheep; }
