/*
 * Works out win and lose conditions over the level's characters; iterating LevelCharacters skips
 * removed ones. Each Evaluate returns 1 when the condition holds and writes a progress fraction
 * capped at 1. Update moves the timers forward: sparkles for area conditions and elapsed ticks for
 * time conditions.
 */
#include "level/conditions.h"

#include "level/character_list.h"
#include "level/image_ids.h"
#include "level/map.h"
#include "level/particle.h"
#include "platform/services.h"

namespace {
// An area condition sends up one sparkle every this many ticks.
constexpr float kSparkleInterval = 2.5f;

// Only the centre point is tested, against a half-open rectangle: for x 0 and width 32, 31.9 is
// inside and 32 is not.
bool Inside(const Area& a, const Character& c) {
  return c.x >= static_cast<float>(a.x) && c.x < static_cast<float>(a.x + a.width) &&
         c.y >= static_cast<float>(a.y) && c.y < static_cast<float>(a.y + a.height);
}
}  // namespace

void CharacterGameEvent::Fire() {
  // After the move the pointer is null, so firing a second time appends nothing.
  if (character) LevelCharacters().Append(std::move(character));
}

int Condition::Evaluate(float& progressOut) {
  progressOut = 100;
  return 1;
}

int AreaCondition::Evaluate(float& progressOut) {
  int count = 0;
  for (Character* c : LevelCharacters()) {
    if (c->kindId != kindId) continue;
    for (const Area& a : areas) {
      if (Inside(a, *c)) {
        c->inGoalArea = 1;
        c->goalAreas = &areas;
        ++count;
        // A character standing in overlapping areas is counted only once.
        break;
      }
    }
  }
  // Only when there is a surplus does a second pass mark every counted character of the kind, not
  // just the extra ones; for number 3 and count 5, progress is 3/3 = 1.
  if (count > number) {
    progressOut = static_cast<float>(number);
    for (Character* c : LevelCharacters()) {
      if (c->kindId != kindId) continue;
      for (const Area& a : areas) {
        if (Inside(a, *c)) {
          c->goalSurplus = 1;
          break;
        }
      }
    }
  } else {
    progressOut = static_cast<float>(count);
  }
  // Needing nothing is done.
  progressOut = number > 0 ? progressOut / static_cast<float>(number) : 1.0f;
  return count >= number ? 1 : 0;
}

void AreaCondition::Update(float dt) {
  if (visible != 1 || areas.empty()) return;
  sparkleTimer += dt;
  // A long dt can send up several sparkles: a timer of 2.4 plus dt 3 makes 5.4, giving two
  // sparkles and leaving 0.4.
  while (sparkleTimer > kSparkleInterval) {
    sparkleTimer -= kSparkleInterval;
    const Area& a = areas[static_cast<size_t>(RandomInt(0, static_cast<int>(areas.size()) - 1))];
    // The minus 1 keeps the point inside the half-open area.
    const int px = RandomInt(a.x, a.x + a.width - 1);
    const int py = RandomInt(a.y, a.y + a.height - 1);
    const int e = RandomInt(1, 100);
    auto p = std::make_unique<Particle>();
    p->x = static_cast<float>(px);
    p->y = static_cast<float>(py);
    p->direction = 270;
    p->duration = 150;
    p->alphaMode = kAlphaPulse;
    p->scaleMode = kScalePulse;
    p->acceleration = -0.01f;
    // Rolls of 1 to 90 give a sparkle; the other 10 in 100 give faint dust.
    if (e <= 90) {
      p->imageId = kSparkleImage;
      p->alpha1 = 0.5f;
      p->scale0 = 0.2f;
      p->scale1 = 1.0f;
      p->speed = 1.5f;
    } else {
      p->imageId = kDustImage;
      p->alpha1 = 0.2f;
      p->scale0 = 0.1f;
      p->scale1 = 0.5f;
      p->speed = 1.4f;
    }
    ParticleList::Add(std::move(p));
  }
}

int NumberConstraintCondition::Evaluate(float& progressOut) {
  int count = 0;
  for (Character* c : LevelCharacters()) {
    if (c->kindId == kindId) ++count;
  }
  // For number 4 and count 2, progress is 0.5 and the condition holds; at a count of 4 or more,
  // progress is 1 and it fails.
  const int shown = count < number ? count : number;
  // Needing fewer than none can never hold and shows no progress.
  progressOut = number > 0 ? static_cast<float>(shown) / static_cast<float>(number) : 0.0f;
  return count < number ? 1 : 0;
}

void TimeCondition::Update(float dt) { elapsed += dt; }

int TimeCondition::Evaluate(float& progressOut) {
  // Elapsed time is capped at the limit, so progress never goes above 1.
  const float shown = elapsed < limit ? elapsed : limit;
  progressOut = limit > 0 ? shown / limit : 1.0f;
  return elapsed >= limit ? 1 : 0;
}
