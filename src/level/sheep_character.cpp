#include "level/sheep_character.h"

#include <cmath>
#include <vector>

#include "core/globals.h"
#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/animation_ids.h"
#include "level/character_list.h"
#include "level/dog_character.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/section_clock.h"
#include "level/sound_ids.h"
#include "persist/profile.h"
#include "platform/services.h"

namespace {

struct Pace {
  float acceleration;
  float maxSpeed;
};

struct Breed {
  int kind;
  Pace walk, trot, flee;
  int walkMin, walkMax;  // ticks
  int activityMax;       // the activity draw is RandomInt(0, activityMax)
};

constexpr Breed kBreeds[3] = {
    {100, {0.2f, 3}, {0.7f, 9}, {0.9f, 15}, 150, 300, 10},
    {500, {0.2f, 5}, {0.8f, 10}, {1.0f, 15.4f}, 100, 180, 12},
    {800, {0.15f, 1.5f}, {0.6f, 7}, {0.8f, 12}, 100, 300, 9},
};

const Breed& BreedOf(int kind) {
  for (const Breed& b : kBreeds) {
    if (b.kind == kind) return b;
  }
  return kBreeds[0];
}

// Look-ahead of steering, and the push radii of obstacles and other sheep.
constexpr float kLookAhead = 32;
constexpr float kSceneryPush = 64;
constexpr float kSheepPush = 32;
// Pixels per tick a sheep stuck at the playfield's edge is pushed back in.
constexpr float kEdgeRecovery = 0.5f;
// A jumping sheep rises this high at the top of its jump.
constexpr float kJumpHeight = 48;
constexpr float kJumpShadowDrop = 0.38f;

}  // namespace

void SheepCharacter::UseWalkPace() { SetAccel(BreedOf(kind).walk.acceleration, BreedOf(kind).walk.maxSpeed); }
void SheepCharacter::UseTrotPace() { SetAccel(BreedOf(kind).trot.acceleration, BreedOf(kind).trot.maxSpeed); }
void SheepCharacter::UseFleePace() { SetAccel(BreedOf(kind).flee.acceleration, BreedOf(kind).flee.maxSpeed); }
void SheepCharacter::PickWalkTime() {
  stateTimer = static_cast<float>(RandomInt(BreedOf(kind).walkMin, BreedOf(kind).walkMax));
}
void SheepCharacter::Halt() { SetAccel(-0.5f, maxSpeed); }

void SheepCharacter::PushPointAway(int ox, int oy, float& px, float& py, float radius) {
  const float d = DistanceBetween(static_cast<float>(ox), static_cast<float>(oy), px, py);
  if (d > 0 && d < radius) {
    const int a = Wrap360(TruncToInt(Atan2Deg(py - static_cast<float>(oy), px - static_cast<float>(ox))));
    px += CosDeg(static_cast<float>(a)) * (radius - d);
    py += SinDeg(static_cast<float>(a)) * (radius - d);
  }
}

void SheepCharacter::Steer(float dt) {
  (void)dt;
  SectionTimer timing(&LevelSections.steeringSeconds);
  const float x0 = x + kLookAhead * CosDeg(static_cast<float>(heading));
  const float y0 = y + kLookAhead * SinDeg(static_cast<float>(heading));
  // The look-ahead point is pushed by each neighbour in list order, and a
  // push moves it for the next ones.  Asked about the square around where it
  // starts, the list hands every character that can push it while it stays
  // within `slack` of there; when it strays further the pushes are done again
  // from the start with a wider square, so the result is always the one of
  // the whole list.
  static std::vector<Character*> near;
  float tx = x0, ty = y0;
  for (float slack : {24.0f, 96.0f, -1.0f}) {
    Area square;
    if (slack >= 0) {
      const float reach = kSceneryPush + slack + 2;
      square.x = TruncToInt(x0 - reach);
      square.y = TruncToInt(y0 - reach);
      square.width = square.height = TruncToInt(2 * reach) + 2;
    } else {
      square.x = square.y = -1000000;
      square.width = square.height = 2000000;
    }
    LevelCharacters().Near(square, &near);
    tx = x0;
    ty = y0;
    bool strayed = false;
    for (Character* o : near) {
      if (o == this) continue;
      if (o->group == kGroupScenery) {
        PushPointAway(TruncToInt(o->x), TruncToInt(o->y), tx, ty, kSceneryPush);
      } else if (o->group == kGroupSheep) {
        PushPointAway(TruncToInt(o->x), TruncToInt(o->y), tx, ty, kSheepPush);
      } else {
        continue;
      }
      if (slack >= 0 && (std::fabs(tx - x0) > slack || std::fabs(ty - y0) > slack)) {
        strayed = true;
        break;
      }
    }
    if (!strayed) break;
  }
  direction = Wrap360(TruncToInt(Atan2Deg(ty - y, tx - x)));
}

void SheepCharacter::SteerWhileMoving(float dt) {
  if (speed != 0) Steer(dt);
}

void SheepCharacter::ScareFrom(int ax, int ay, int radius) {
  if (DistanceBetween(static_cast<float>(ax), static_cast<float>(ay), x, y) >= static_cast<float>(radius)) return;
  state = kSheepStateFleeing;
  SetAnimation(KindAnimationId(kSheepRunning));
  const int n = Wrap360(TruncToInt(Atan2Deg(y - static_cast<float>(ay), x - static_cast<float>(ax))) +
                        RandomInt(-20, 20));
  stateTimer = static_cast<float>(RandomInt(70, 100));
  SetMotion(n, speed > 1 ? speed : 1);
  heading = n;
  UseFleePace();
}

void SheepCharacter::StartleFrom(int ax, int ay) {
  if (DistanceBetween(static_cast<float>(ax), static_cast<float>(ay), x, y) >= kStartleDistance) return;
  state = kSheepStateStartled;
  SetAnimation(KindAnimationId(kSheepRunning));
  const int n = Wrap360(TruncToInt(Atan2Deg(y - static_cast<float>(ay), x - static_cast<float>(ax))) +
                        RandomInt(-20, 20));
  SetMotion(n, speed > 1 ? speed : 1);
  heading = n;
  stateTimer = 20;
  UseTrotPace();
}

void SheepCharacter::Update(float dt) {
  const float ox = x, oy = y;
  const int penned = inGoalArea && !goalSurplus;
  Character::Update(dt);

  // Penning: a sheep that counts toward its goal cannot step out of it.
  if (penned && goalAreas) {
    bool inside = false;
    for (const Area& a : *goalAreas) {
      if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
        inside = true;
        break;
      }
    }
    if (!inside) {
      x = ox;
      y = oy;
    }
  }

  if (state >= kSheepStateJumping) {
    if (state == kSheepStateFleeing) {
      stateTimer -= dt;
      if (stateTimer <= 0) {
        state = kSheepStateStanding;
        SetAnimation(KindAnimationId(kSheepStanding));
        stateTimer = 40;
        SetAccel(-1, maxSpeed);
      } else {
        SteerWhileMoving(dt);
      }
    } else if (state == kSheepStateJumping) {
      x += jumpVelocityX * dt;
      // The timer before this frame's decrease: up 48 pixels and down again.
      const float share = jumpDuration > 0 ? stateTimer / static_cast<float>(jumpDuration) : 0;
      y = jumpBaseY - SinDeg(share * 180) * kJumpHeight;
      stateTimer -= dt;
      if (stateTimer <= 0) {
        // It lands where the last step of the curve left it, a little above
        // the line it took off from.
        drawLayer = kLayerNormal;
        state = kSheepStateStanding;
        SetAnimation(KindAnimationId(kSheepStanding));
        stateTimer = 40;
        SetAccel(-1, maxSpeed);
      }
    }
    return;
  }

  if (state == kSheepStateWalking || state == kSheepStateStartled) SteerWhileMoving(dt);

  // Edge recovery: pushed back in from the enlarged playfield margins.
  if (blocked) {
    const float mx = static_cast<float>(kSheepEdgeMargin * halfWidth);
    const float my = static_cast<float>(kSheepEdgeMargin * halfHeight);
    bool pushed = false;
    if (x < kPlayfieldLeft + mx) {
      x += kEdgeRecovery * dt;
      direction = heading = 0;
      pushed = true;
    } else if (x > kPlayfieldLeft + kPlayfieldWidth - mx) {
      x -= kEdgeRecovery * dt;
      direction = heading = 180;
      pushed = true;
    }
    if (y < kPlayfieldTop + my) {
      y += kEdgeRecovery * dt;
      pushed = true;
    } else if (y > kPlayfieldTop + kPlayfieldHeight - my) {
      y -= kEdgeRecovery * dt;
      pushed = true;
    }
    if (pushed) {
      blocked = 0;
      if (state != kSheepStateWalking) {
        state = kSheepStateWalking;
        SetAnimation(KindAnimationId(kSheepWalking));
        stateTimer = 0;
      }
      return;
    }
  }

  // The dog: a bark scares, coming close startles.
  static std::vector<Character*> actors;
  LevelCharacters().Actors(&actors);
  for (Character* o : actors) {
    if (o->group != kGroupDog) continue;
    auto* dog = dynamic_cast<DogCharacter*>(o);
    if (!dog) continue;
    if (dog->barkTimer > 0) {
      const int prev = state;
      ScareFrom(TruncToInt(dog->x), TruncToInt(dog->y), dog->barkRadius);
      if (state == kSheepStateFleeing) {
        if (!AudioList::IsSoundPlaying(kSheepScaredSound)) AudioList::PlaySound(kSheepScaredSound, 0, 1);
        const bool saved = prev == kSheepStateSeized;
        const int points = saved ? kSavePoints : kScarePoints;
        AddPointsText(points, x, y);
        Profile::AddLevelScore(points);
        if (saved) {
          AddBonusText("Sheep save bonus!", x, y);
          AudioList::PlaySound(kSheepSavedSound, 0, 1);
        }
        return;
      }
    } else if (state != kSheepStateStartled) {
      StartleFrom(TruncToInt(dog->x), TruncToInt(dog->y));
    }
  }

  // Wolves and bandits; a later one may startle it again from where it is.
  if (state != kSheepStateStartled) {
    LevelCharacters().Actors(&actors);
    for (Character* o : actors) {
      if (o->group == kGroupWolf || o->group == kGroupBandit) StartleFrom(TruncToInt(o->x), TruncToInt(o->y));
    }
  }

  // Bumping into something: stop and choose anew this frame (a sheep in the
  // eagle's grip shakes it off this way).
  if (blocked && state != kSheepStateStartled) {
    blocked = 0;
    Halt();
    stateTimer = 0;
  }

  if (stateTimer > 0) {
    stateTimer -= dt;
    if (stateTimer > 0) return;
  }

  if (state == kSheepStateTurning) {
    state = kSheepStateWalking;
    SetAnimation(KindAnimationId(kSheepWalking));
    PickWalkTime();
    UseWalkPace();
    return;
  }
  const int r = RandomInt(0, BreedOf(kind).activityMax);
  if (r == 0) {
    state = kSheepStateGrazing;
    SetAnimation(KindAnimationId(kSheepGrazing));
    stateTimer = static_cast<float>(AnimationDuration());
    Halt();
  } else if (r == 1) {
    state = kSheepStateStanding;
    SetAnimation(KindAnimationId(kSheepStanding));
    stateTimer = static_cast<float>(RandomInt(70, 130));
    Halt();
  } else if (r == 2) {
    state = kSheepStateIdleOne;
    SetAnimation(KindAnimationId(kSheepIdleOne));
    stateTimer = static_cast<float>(AnimationDuration());
    Halt();
  } else if (r == 3) {
    state = kSheepStateIdleThree;
    SetAnimation(KindAnimationId(kSheepIdleThree));
    stateTimer = static_cast<float>(AnimationDuration());
    Halt();
  } else {
    const int h = RandomInt(0, 359);
    const bool hLeft = h > 90 && h < 270;
    if (hLeft != FacesLeft()) {
      state = kSheepStateTurning;
      SetAnimation(KindAnimationId(RandomInt(0, 100) > 30 ? kSheepTurning : kSheepTurningOther));
      stateTimer = static_cast<float>(AnimationDuration());
      Halt();
      SetMotion(h, speed);
      heading = h;
    } else {
      state = kSheepStateWalking;
      SetAnimation(KindAnimationId(kSheepWalking));
      PickWalkTime();
      SetMotion(h, speed);
      heading = h;
      UseWalkPace();
    }
  }
}

void SheepCharacter::Draw() {
  const int image = animation ? animation->CurrentImage() : 0;
  // Carried and jumping sheep face by this rule, which counts 90 and 270 as
  // facing left.
  const float facing = direction > 270 || direction < 90 ? 1.0f : -1.0f;
  auto drawPlain = [&]() {
    SetBlendMode(kBlendAlpha);
    ApplyTint();
    SetDrawAlpha(1);
    SetDrawScale(facing, 1);
    ImageList::DrawImage(image, TruncToInt(x), TruncToInt(y));
  };
  switch (state) {
    case kSheepStateCarried:
      if (image > 0) drawPlain();
      return;
    case kSheepStateTaken: return;
    case kSheepStateFleeing:
    case kSheepStateStartled:
    case kSheepStateWalking: {
      // Faces where it means to go, not where steering bends it.
      const int bent = direction;
      direction = heading;
      Character::Draw();
      direction = bent;
      return;
    }
    case kSheepStateJumping:
      if (image > 0) {
        if (ImageContainer* c = ImageList::FindImage(image)) {
          SetDrawColour(0, 0, 0);
          SetBlendMode(kBlendAlpha);
          SetDrawAlpha(0.7f);
          SetDrawScale(facing, 0.3f);
          ImageList::DrawImage(image, TruncToInt(x),
                               TruncToInt(jumpBaseY + kJumpShadowDrop * ImageHeightOf(c->image.get())));
        }
        drawPlain();
      }
      return;
    default: Character::Draw();
  }
}
