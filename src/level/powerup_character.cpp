/*
 * A power-up first checks whether a dog overlaps it, with extra reach. If one does, it shows a
 * caption, records itself in Profile, plays a sound, leaves the level's characters and may show a
 * message. Otherwise its first update launches it upward, braking. Once its speed has dropped to
 * zero while it still heads up, it turns to fall with growing speed until it reaches landingY. It
 * adds sparkles as its own clock passes each 1.5 ticks.
 */
#include "level/powerup_character.h"

#include <memory>

#include "data/audio_list.h"
#include "level/character_list.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/scenery_character.h"
#include "level/sound_ids.h"
#include "persist/profile.h"
#include "platform/services.h"
#include "ui/message_list.h"

namespace {
// The jump out of the tree: up at 24, braking by 0.5 a tick, then down
// gaining 0.5 a tick up to 24.
constexpr int kRisingHeading = 270;
constexpr int kFallingHeading = 90;
constexpr float kJumpSpeed = 24;
constexpr float kJumpBraking = -0.5f;
constexpr float kFallGain = 0.5f;
// The dog reaches this much further than the power-up's own size.
constexpr int kPickupReach = 16;
constexpr float kSparkleTicks = 1.5f;
}  // namespace

// The five kinds are the contiguous values 1 to 5.
bool IsPowerupKind(int kind) { return kind >= kPowerupRange && kind <= kPowerupPath; }

std::string PowerupText(int kind) {
  switch (kind) {
    case kPowerupRange: return "Range upgrade";
    case kPowerupSpeed: return "Speed upgrade";
    case kPowerupThousand: return "1000 Bonus";
    case kPowerupFiveHundred: return "500 Bonus";
    case kPowerupPath: return "Path unlocked";
    default: return "";
  }
}

bool PowerupCharacter::TakenByDog() {
  for (Character* dog : LevelCharacters()) {
    if (dog->group != kGroupDog) continue;
    // Example: a halfWidth of 10 is tested as 26 against the dog's own half size. Only the first
    // overlapping dog counts.
    if (!RectsOverlap(TruncToInt(x), TruncToInt(y), halfWidth + kPickupReach, halfHeight + kPickupReach,
                      TruncToInt(dog->x), TruncToInt(dog->y), dog->halfWidth, dog->halfHeight))
      continue;
    // An unknown kind gives an empty caption, so nothing floats up, but the power-up is still
    // collected.
    const std::string text = PowerupText(Profile::PowerupKind(powerupId));
    if (!text.empty()) AddBonusText(text, x, y);
    Profile::CollectPowerup(powerupId);
    AudioList::PlaySound(kPowerupTakenSound, 0.0f, 1.0f);
    // Read before leaving the list: outside a pass, removal destroys this.
    const int message = messageId;
    LevelCharacters().Remove(this);
    if (message > 0) MessageList::Show(message, nullptr);
    return true;
  }
  return false;
}

void PowerupCharacter::AddSparkle() {
  auto p = std::make_unique<Particle>();
  p->x = x;
  p->y = y;
  p->alphaMode = kAlphaFadeOut;
  p->alpha1 = 0.3f;
  p->scaleMode = kScalePulse;
  // Three draws of the generator, in this order: size, heading, picture.
  p->scale1 = static_cast<float>(RandomInt(0, 1));
  // scale0 is half of scale1, so the kScalePulse curve swings between them.
  p->scale0 = p->scale1 / 2;
  p->duration = 200;
  // 220 to 320 degrees spreads the heading around 270, which is straight up.
  p->direction = RandomFloat(220, 320);  // upward
  p->speed = 2;
  p->acceleration = -0.001f;
  p->imageId = RandomFloat(0, 100) > 50 ? kDustImage : kSparkleImage;
  ParticleList::Add(std::move(p));
}

void PowerupCharacter::Update(float dt) {
  // Taking the power-up may destroy this object, so nothing after this check may run.
  if (TakenByDog()) return;
  if (!started) {
    started = 1;
    airborne = 1;
    sparkleClock = 0;
    SetMotion(kRisingHeading, kJumpSpeed);
    SetAccel(kJumpBraking, kJumpSpeed);
  }
  sparkleClock += dt;
  // The remainder carries over: a dt of 4 adds two sparkles and leaves 1. An exact 1.5 waits for
  // the next update because the test is strict.
  while (sparkleClock > kSparkleTicks) {
    sparkleClock -= kSparkleTicks;
    AddSparkle();
  }
  if (!airborne) return;
  Character::Update(dt);
  // The rise lasts 24/0.5 = 48 ticks. Falling starts only on the update after Character::Update
  // leaves speed at exactly 0 while the heading is still up.
  if (speed == 0 && direction == kRisingHeading) {
    SetMotion(kFallingHeading, 0);
    SetAccel(kFallGain, kJumpSpeed);
  }
  // y is set to landingY exactly, so an overshoot on the last step does not show.
  if (y >= landingY) {
    airborne = 0;
    y = landingY;
  }
}

void PowerupCharacter::Draw() { DrawSceneryImage(imageId, x, y); }
