/*
 * Drives the player's dog once per tick, after the base update. A state timer cycles the idle
 * animations between standing and fidgeting, and a stun holds everything else until it runs out. A
 * press of the pointer button, made after a release, starts a bark. The bark plays one sound
 * unless a bark sound is already playing, spawns three rings and brakes the dog for as long as its
 * animation lasts. Otherwise, key or pointer steering picks a heading, and RunToward sets the
 * animation and the motion.
 */
#include "level/dog_character.h"

#include <algorithm>

#include "core/globals.h"
#include "data/audio_list.h"
#include "level/animation_ids.h"
#include "level/image_ids.h"
#include "level/particle.h"
#include "level/sound_ids.h"
#include "platform/services.h"

namespace {
// Braking when there is nothing to run toward.
constexpr float kDogBrake = -2.0f;

// The fade, lifetime and start delay of one bark ring particle.
struct Ring {
  float alpha;
  int duration;
  int delay;
};
// The three rings of a bark, outermost and slowest first.
constexpr Ring kBarkRings[3] = {{0.05f, 60, 25}, {0.07f, 55, 10}, {0.1f, 50, 0}};
}  // namespace

void DogCharacter::Update(float dt) {
  Character::Update(dt);
  if (state == kDogStateStunned) {
    // Only the stun counts down: a bark the blow cut into holds its time
    // (and its reach) until the dog is up again.
    stateTimer -= dt;
    // When the stun runs out, state is still stunned, which is not running, so the code below
    // picks standing or fidgeting.
    if (stateTimer > 0) return;
  }
  // A finished animation ends the state's time early.
  if (animation && animation->IsFinished()) stateTimer = 0;
  if (stateTimer > 0) {
    stateTimer -= dt;
  } else if (state != kDogStateRunning) {
    // A roll of 0 out of 0 to 4 makes the dog fidget, about one time in five.
    if (RandomInt(0, 4) == 0) {
      state = kDogStateFidgeting;
      SetAnimation(kDogFidgeting);
      stateTimer = static_cast<float>(AnimationDuration());
    } else {
      state = kDogStateStanding;
      SetAnimation(kDogStanding);
      stateTimer = static_cast<float>(RandomInt(50, 100));
    }
  }
  // barkArmed is set only while the button is up and Bark clears it, so holding the button down
  // barks once.
  if (PointerDown == 0) barkArmed = 1;
  if (barkTimer == 0 && PointerDown == 1 && barkArmed == 1) Bark();
  if (barkTimer > 0) {
    barkTimer -= dt;
    // The timer is clamped to exactly 0 so the barkTimer == 0 test can start the next bark, and
    // steering resumes on this same tick.
    if (barkTimer < 0) {
      barkTimer = 0;
    } else {
      // Brakes and does not steer while it barks.
      SetAccel(kDogBrake, maxSpeed);
      return;
    }
  }
  if (VirtualPointer == 1) {
    SteerByKeys();
  } else {
    SteerByPointer();
  }
}

void DogCharacter::SteerByKeys() {
  // Opposite keys cancel out: all four held, or nothing held, means braking.
  if (MoveLeft == MoveRight && MoveUp == MoveDown) {
    SetAccel(kDogBrake, maxSpeed);
    state = kDogStateStanding;
    return;
  }
  // The first row that matches.
  int d;
  if (MoveRight && !MoveUp && !MoveDown) {
    d = 0;
  } else if (MoveRight && MoveDown) {
    d = 45;
  } else if (!MoveLeft && !MoveRight && MoveDown) {
    d = 90;
  } else if (MoveLeft && MoveDown) {
    d = 135;
  } else if (MoveLeft && !MoveUp && !MoveDown) {
    d = 180;
  } else if (MoveLeft && MoveUp) {
    d = 225;
  } else if (!MoveLeft && !MoveRight && MoveUp) {
    d = 270;
  } else {
    d = 315;
  }
  RunToward(d);
}

void DogCharacter::SteerByPointer() {
  const float mx = static_cast<float>(MouseXPos()), my = static_cast<float>(MouseYPos());
  const float dx = mx - x, dy = my - y;
  if (SquareRoot(dx * dx + dy * dy) < kDogPointerStopDistance) {
    SetAccel(kDogBrake, maxSpeed);
    state = kDogStateStanding;
    return;
  }
  // A negative angle is wrapped by adding 360, so -90 becomes 270.
  int d = TruncToInt(Atan2Deg(dy, dx));
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  RunToward(d);
}

void DogCharacter::RunToward(int d) {
  // Only standing and fidgeting change animation here; a dog that is already running or turning
  // keeps its animation, and a barking or stunned dog has returned earlier.
  if (state < kDogStateBarking && state != kDogStateRunning && state != kDogStateTurning) {
    if (HeadingFacesLeft(d) != FacesLeft()) {
      state = kDogStateTurning;
      // Rolls of 31 to 100 out of 0 to 100, about 70%, use the first turning animation.
      SetAnimation(RandomInt(0, 100) > 30 ? kDogTurning : kDogTurningOther);
      stateTimer = static_cast<float>(AnimationDuration());
    } else {
      state = kDogStateRunning;
      SetAnimation(kDogRunning);
      stateTimer = 0;
    }
  }
  // A dog at rest gets a little speed so that the move starts.
  SetMotion(d, speed == 0 ? 0.1f : speed);
  // Braking leaves acceleration at or below 0, so it is reset to accelRate, heading toward
  // topSpeed.
  if (acceleration <= 0) SetAccel(accelRate, topSpeed);
}

void DogCharacter::Bark() {
  state = kDogStateBarking;
  SetAnimation(kDogBarking);
  stateTimer = static_cast<float>(AnimationDuration());
  bool barking = false;
  for (int s = kFirstBarkSound; s <= kLastBarkSound; ++s) barking = barking || AudioList::IsSoundPlaying(s);
  if (!barking) {
    // Pans by screen position: x at 0 gives -0.5, the centre gives 0, and the right edge gives
    // 0.5.
    const float pan = (x - static_cast<float>(ScreenWidth / 2)) / static_cast<float>(ScreenWidth);
    AudioList::PlaySound(TruncToInt(RandomFloat(kFirstBarkSound, kLastBarkSound + 1)), pan, 1.0f);
  }
  // The bark lasts as long as its animation, and steering is held for that time.
  barkTimer = stateTimer;
  barkArmed = 0;
  for (const Ring& r : kBarkRings) {
    auto ring = std::make_unique<Particle>();
    ring->x = x;
    ring->y = y;
    ring->imageId = kBarkRingImage;
    ring->important = 1;
    ring->alphaMode = kAlphaPulse;
    ring->alpha1 = r.alpha;
    ring->scaleMode = kScaleGrow;
    // The ring's final scale follows the bark radius: a radius of 100 gives 100/112, about 0.89.
    ring->scale1 = static_cast<float>(barkRadius) / 112;
    ring->duration = r.duration;
    ring->delay = r.delay;
    ParticleList::Add(std::move(ring));
  }
}
