#include "level/eagle_character.h"

#include "core/geometry.h"
#include "core/globals.h"
#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/animation_ids.h"
#include "level/character_list.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/sound_ids.h"
#include "platform/services.h"

namespace {

// Half the side of the eagle's square box; the strike box is its upper left
// quarter.
constexpr int kStrikeReach = 24;
// How far the climb drifts sideways, in pixels.
constexpr float kClimbDrift = 100;
// The swoop aims this far above the sheep's feet line: the bird ends 40 above
// the point 16 below it.
constexpr float kSwoopAimDrop = 16;
// Circling: the pace, and the random part of a change of course.
constexpr float kCruiseAcceleration = 0.1f;
constexpr int kCourseMinTicks = 150;
constexpr int kCourseMaxTicks = 300;
constexpr int kHuntChance = 20;  // a roll above this (of 1..100) hunts a sheep
constexpr float kEagleShadowAlpha = 0.7f;

bool Overlaps(int left, int top, int width, int height, const Character& c) {
  const Area b = c.Box();
  return RectsOverlap(left, top, width, height, b.x, b.y, b.width, b.height) != 0;
}

}  // namespace

SheepCharacter* EagleCharacter::HeldSheep() {
  // Only the address is compared until the list vouches for it: a sheep
  // removed by something else may already be gone.
  if (carriedSheep &&
      (!LevelCharacters().Contains(carriedSheep) || carriedSheep->state != kSheepStateCarried)) {
    carriedSheep = nullptr;
  }
  return carriedSheep;
}

void EagleCharacter::Update(float dt) {
  Character::Update(dt);

  // The states follow one another within a frame: a swoop that ends here
  // already climbs, and an eagle that starts circling here already circles.
  bool courseDue = false;
  if (state == kEagleStateNew) {
    state = kEagleStateCircling;
    SetAnimation(kEagleFlying);
    courseDue = true;
  }
  if (state == kEagleStateSwooping) {
    flightClock -= dt;
    if (flightClock > 0) {
      x += velocityX * dt;
      altitude += velocityY * dt;
    } else {
      EndSwoop();
    }
  }
  if (state == kEagleStateClimbing) Climb(dt);
  if (state == kEagleStateReentering) Reenter(dt);
  if (state == kEagleStateCircling) Circle(dt, courseDue);
}

void EagleCharacter::EndSwoop() {
  state = kEagleStateClimbing;
  SetAnimation(kEagleFlying);
  flightClock = 0;
  flightLength = kEagleClimbTicks;
  velocityX = (FacesRight() ? kClimbDrift : -kClimbDrift) / kEagleClimbTicks;
  velocityY = (kEagleSkyAltitude - altitude) / kEagleClimbTicks;

  // The catch: whatever sheep is under the eagle now, unless another
  // predator holds it; one a late bark set running is still taken.
  const int left = TruncToInt(x - kStrikeReach), top = TruncToInt(y - kStrikeReach);
  for (Character* c : LevelCharacters()) {
    if (c->group != kGroupSheep) continue;
    auto* sheep = dynamic_cast<SheepCharacter*>(c);
    if (!sheep || sheep->state == kSheepStateCarried || sheep->state == kSheepStateTaken) continue;
    if (!Overlaps(left, top, 2 * kStrikeReach, 2 * kStrikeReach, *sheep)) continue;
    carriedSheep = sheep;
    sheep->state = kSheepStateCarried;
    sheep->SetAnimation(sheep->KindAnimationId(kSheepCarried));
    sheep->x = x;
    sheep->y = altitude + kEagleTalonDrop;
    sheep->drawLayer = kLayerTop;
    // Held in the air it neither runs on nor raises dust.
    sheep->SetMotion(sheep->direction, 0);
    sheep->SetAccel(0, 0);
    break;
  }
}

void EagleCharacter::Climb(float dt) {
  flightClock += dt;
  SheepCharacter* sheep = HeldSheep();
  if (flightClock < flightLength) {
    x += velocityX * dt;
    altitude += velocityY * dt;
    if (sheep) {
      sheep->x = x;
      sheep->y = altitude + kEagleTalonDrop;
      if (!AudioList::IsSoundPlaying(kCarriedOffSound)) AudioList::PlaySound(kCarriedOffSound, 0, 1);
    }
    return;
  }
  // Out of sight: the sheep is lost.  The eagle circles on from where it
  // struck, still, until the course it had then runs out.
  state = kEagleStateCircling;
  SetAnimation(kEagleFlying);
  if (sheep) LevelCharacters().Remove(sheep);
  carriedSheep = nullptr;
}

void EagleCharacter::Reenter(float dt) {
  // Straight in, past the edge that the playfield test would stop it at.
  x += CosDeg(static_cast<float>(direction)) * dt * kEagleCruiseSpeed / 10;
  y += SinDeg(static_cast<float>(direction)) * dt * kEagleCruiseSpeed / 10;
  // Kept within the band the playfield test lets it circle in, so that it is
  // never stuck outside it once it circles.
  const float top = static_cast<float>(kPlayfieldTop + halfHeight);
  const float bottom = static_cast<float>(kPlayfieldTop + kPlayfieldHeight - halfHeight);
  if (y < top) y = top;
  if (y > bottom) y = bottom;
  if (x >= kPlayfieldLeft + 2 * kStrikeReach && x < kPlayfieldLeft + kPlayfieldWidth - 2 * kStrikeReach) {
    state = kEagleStateCircling;
    stateTimer = 0;
    SetMotion(direction, kEagleCruiseSpeed);
    SetAccel(kCruiseAcceleration, kEagleCruiseSpeed);
  }
}

void EagleCharacter::Circle(float dt, bool courseDue) {
  if (x < kPlayfieldLeft + kStrikeReach) {
    state = kEagleStateReentering;
    direction = Wrap360(RandomInt(0, 22) - 11);  // heading right
    return;
  }
  if (x > kPlayfieldLeft + kPlayfieldWidth - kStrikeReach) {
    state = kEagleStateReentering;
    direction = RandomInt(169, 191);  // heading left
    return;
  }
  if (SheepCharacter* sheep = SheepToStrike()) {
    Strike(sheep);
    return;
  }
  if (blocked) {
    blocked = 0;
    courseDue = true;
  }
  if (stateTimer > 0) stateTimer -= dt;
  if (stateTimer <= 0) courseDue = true;
  if (courseDue) ChangeCourse();
}

SheepCharacter* EagleCharacter::SheepToStrike() const {
  const int left = TruncToInt(x - kStrikeReach), top = TruncToInt(y - kStrikeReach);
  for (Character* c : LevelCharacters()) {
    if (c->group != kGroupSheep) continue;
    auto* sheep = dynamic_cast<SheepCharacter*>(c);
    // Not one already in the grip or held by another; nor one in mid-jump,
    // which would be left hanging in the air.
    if (!sheep || sheep->state == kSheepStateSeized || sheep->state == kSheepStateCarried ||
        sheep->state == kSheepStateTaken || sheep->state == kSheepStateJumping)
      continue;
    if (Overlaps(left, top, kStrikeReach, kStrikeReach, *sheep)) return sheep;
  }
  return nullptr;
}

void EagleCharacter::Strike(SheepCharacter* sheep) {
  AudioList::PlaySound(kEagleStrikeSound, 0, 1);
  sheep->state = kSheepStateSeized;
  sheep->SetAnimation(sheep->KindAnimationId(kSheepStruggling));
  sheep->stateTimer = static_cast<float>(sheep->AnimationDuration());
  sheep->Halt();

  state = kEagleStateSwooping;
  SetAnimation(kEagleSwooping);
  altitude = kEagleSkyAltitude;
  flightClock = flightLength = kEagleSwoopTicks;
  velocityX = (sheep->x - x) / kEagleSwoopTicks;
  velocityY = (sheep->y - kEagleTalonDrop + kSwoopAimDrop - altitude) / kEagleSwoopTicks;
  direction = velocityX >= 0 ? 0 : 180;
  SetMotion(direction, 0);
  SetAccel(0, 0);
}

void EagleCharacter::ChangeCourse() {
  int h = RandomInt(0, 359);
  stateTimer = static_cast<float>(RandomInt(kCourseMinTicks, kCourseMaxTicks));
  if (RandomInt(1, 100) > kHuntChance) {
    for (Character* c : LevelCharacters()) {
      if (c->group != kGroupSheep) continue;
      h = HeadingToward(x, y, c->x, c->y);
      // The time to get there at full speed.
      stateTimer = DistanceBetween(x, y, c->x, c->y) / kEagleCruiseSpeed * 10;
      break;
    }
  }
  SetMotion(h, speed);
  SetAccel(kCruiseAcceleration, kEagleCruiseSpeed);
}

void EagleCharacter::Draw() {
  const int image = animation ? animation->CurrentImage() : 0;
  if (image <= 0) return;
  const float facing = FacesRight() ? 1.0f : -1.0f;
  SetBlendMode(kBlendAlpha);
  SetDrawColour(0, 0, 0);
  SetDrawAlpha(kEagleShadowAlpha);
  if (state != kEagleStateSwooping && state != kEagleStateClimbing) {
    // High up: only the shadow is seen.
    SetDrawScale(2 * facing, 1);
    ImageList::DrawImage(image, TruncToInt(x), TruncToInt(y));
    return;
  }
  // The shadow shrinks as the bird comes down and grows as it climbs.
  const float f = flightLength > 0 ? flightClock / flightLength : 0;
  SetDrawScale((1 + f) * facing, 0.3f + 0.7f * f);
  ImageList::DrawImage(image, TruncToInt(x), TruncToInt(y));
  ApplyTint();
  SetDrawAlpha(1);
  SetDrawScale(facing, 1);
  ImageList::DrawImage(image, TruncToInt(x), TruncToInt(altitude));
}

const Character* EagleCharacter::Held() const { return carriedSheep; }
