/*
 * Draws scenery pictures in the global tint and handles the bark damage that trees and fences
 * share. TakeBark runs the health-bar timer down, then asks IsBarkedAt, which scans the level for
 * a barking dog whose radius covers the character. With the caller's latch it charges one hit
 * point per bark and calls AddBarkDust, which queues the particles of the dust burst.
 */
#include "level/scenery_character.h"

#include <memory>

#include "core/globals.h"
#include "data/image_list.h"
#include "level/character_list.h"
#include "level/dog_character.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/particle.h"
#include "platform/services.h"

namespace {
// The two halves of a bark's dust burst.
struct DustPuff {
  int imageId;
  float speed;
  int duration;
};
// Each half spawns kPuffsPerHalf particles, so one bark adds 34: the dust half is faster and
// shorter-lived than the sparkle half.
constexpr DustPuff kBarkDust[] = {{kDustImage, 14, 60}, {kSparkleImage, 12, 80}};
constexpr int kPuffsPerHalf = 17;
constexpr float kBarkDustAlpha = 0.3f;
constexpr float kBarkDustBraking = -0.001f;
}  // namespace

void DrawSceneryImage(int imageId, float x, float y) {
  ApplyTint();
  SetDrawScale(1, 1);
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1);
  ImageList::DrawImage(imageId, TruncToInt(x), TruncToInt(y));
}

void SceneryCharacter::Draw() { DrawSceneryImage(imageId, x, y); }

bool IsBarkedAt(const Character& c) {
  for (Character* o : LevelCharacters()) {
    if (o->group != kGroupDog) continue;
    const auto* dog = dynamic_cast<const DogCharacter*>(o);
    if (!dog || dog->barkTimer <= 0) continue;
    // The test is strict: a dog exactly barkRadius away does not count as barking at it.
    if (DistanceBetween(dog->x, dog->y, c.x, c.y) < static_cast<float>(dog->barkRadius)) return true;
  }
  return false;
}

bool TakeBark(Character& c, int& barkLatch, float dt) {
  if (c.maxHitPoints >= 1 && c.hpBarTimer > 0) {
    c.hpBarTimer -= dt;
    if (c.hpBarTimer < 0) c.hpBarTimer = 0;
  }
  // This comes after the timer step, so a felled character's health bar still runs down to zero.
  if (c.hitPoints == 0) return false;
  if (!IsBarkedAt(c)) {
    barkLatch = 0;
    return false;
  }
  if (barkLatch) return false;
  c.hitPoints -= 1;
  c.hpBarTimer = kBarkHealthBarTicks;
  barkLatch = 1;
  AddBarkDust(c.x, c.y);
  return true;
}

void AddBarkDust(float x, float y) {
  for (const DustPuff& puff : kBarkDust) {
    for (int i = 0; i < kPuffsPerHalf; ++i) {
      auto p = std::make_unique<Particle>();
      p->x = x;
      p->y = y;
      p->imageId = puff.imageId;
      p->alphaMode = kAlphaFadeOut;
      p->alpha1 = kBarkDustAlpha;
      p->scaleMode = kScalePulse;
      // Two draws of the generator per puff, in this order.
      p->scale1 = static_cast<float>(RandomInt(0, 1));
      // scale1 is 0 or 1, so each puff's pulse starts at scale 0 or 0.5.
      p->scale0 = p->scale1 / 2;
      p->direction = RandomFloat(0, 359);
      p->speed = puff.speed;
      p->acceleration = kBarkDustBraking;
      p->duration = puff.duration;
      ParticleList::Add(std::move(p));
    }
  }
}
