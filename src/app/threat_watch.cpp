#include "app/threat_watch.h"

#include <algorithm>
#include <cmath>

#include "level/bandit_character.h"
#include "level/character.h"
#include "level/dog_character.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"

namespace {

// The dog's running pace in pixels per tick, at the slowest upgrade.
constexpr float kDogPace = 1.9f;
// The eagle swoops this long after its shadow froze a sheep, and a saved
// sheep needs about this long to run out from under it.
constexpr float kSwoopTicks = 100;
constexpr float kGetAwayTicks = 30;
// Barks are started this far inside the reach, as what is barked at moves.
constexpr float kReachMargin = 8;
// A wolf below this line is out of reach of barks; a carrying bandit this
// near a side of the screen too (plus its half width).
constexpr float kWolfBarkLine = 600 - 2;
constexpr float kBanditEdge = 16 + 4;
// Ticks the dog tries to reach a power-up before it lets it be.
constexpr float kPowerupPatience = 700;

float Distance(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

// Where a moving character will be in `ticks`, from its visible motion.
Vec2 Ahead(const Character& c, float ticks) {
  const float step = c.speed / 10 * ticks;
  const float a = static_cast<float>(c.direction) * 3.14159265f / 180;
  return Vec2{c.x + std::cos(a) * step, c.y + std::sin(a) * step};
}

HerdJob RunAndBark(const char* what, Vec2 at, bool barkNow, bool hurry) {
  HerdJob job;
  job.what = what;
  job.active = true;
  job.x = at.x;
  job.y = at.y;
  job.stopWithin = 4;
  job.bark = barkNow;
  job.hurry = hurry;
  return job;
}

}  // namespace

HerdJob ThreatWatch::Rescue(const HerdView& view, bool onlyInTime) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kReachMargin;
  const HerdSheep* best = nullptr;
  float bestLeft = 1e9f;
  for (const HerdSheep& h : view.sheep) {
    if (h.state != kSheepStateSeized) continue;
    float since = view.clock;
    bool known = false;
    for (const auto& [sheep, t] : frozenSince_) {
      if (sheep == h.sheep) {
        since = t;
        known = true;
      }
    }
    if (!known) frozenSince_.emplace_back(h.sheep, view.clock);
    const float left = kSwoopTicks - (view.clock - since);
    const float run = std::max(0.0f, Distance(dog.x, dog.y, h.x, h.y) - reach) / kDogPace;
    if (onlyInTime && run > left - kGetAwayTicks) continue;
    if (left < bestLeft) {
      bestLeft = left;
      best = &h;
    }
  }
  // Forget the sheep that are no longer frozen.
  frozenSince_.erase(std::remove_if(frozenSince_.begin(), frozenSince_.end(),
                                    [&](const auto& entry) {
                                      for (const HerdSheep& h : view.sheep) {
                                        if (h.sheep == entry.first && h.state == kSheepStateSeized) return false;
                                      }
                                      return true;
                                    }),
                     frozenSince_.end());
  if (!best) return HerdJob();
  // A bark going on already reaches it: it is saved.
  if (dog.barkTimer > 0 && Distance(dog.x, dog.y, best->x, best->y) < static_cast<float>(dog.barkRadius)) {
    return RunAndBark("rescue", Vec2{dog.x, dog.y}, false, true);
  }
  const bool inReach = Distance(dog.x, dog.y, best->x, best->y) < reach;
  return RunAndBark("rescue", Vec2{best->x, best->y}, inReach, true);
}

HerdJob ThreatWatch::ChaseCarrier(const HerdView& view) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kReachMargin;
  const Character* best = nullptr;
  float bestD = 1e9f;
  bool bestBarkable = false;
  for (const WolfCharacter* w : view.wolves) {
    if (w->state != kWolfStateCarrying || w->y >= kWolfBarkLine - static_cast<float>(w->halfHeight)) continue;
    const float d = Distance(dog.x, dog.y, w->x, w->y);
    if (d < bestD) {
      bestD = d;
      best = w;
      bestBarkable = true;
    }
  }
  for (const BanditCharacter* b : view.bandits) {
    if (b->state != kBanditStateCarrying) continue;
    const float edge = static_cast<float>(b->halfWidth) + kBanditEdge;
    const bool barkable = b->x > edge && b->x < static_cast<float>(kPlayfieldWidth) - edge;
    if (!barkable) continue;
    const float d = Distance(dog.x, dog.y, b->x, b->y);
    if (d < bestD) {
      bestD = d;
      best = b;
      bestBarkable = barkable;
    }
  }
  if (!best) return HerdJob();
  // Runs to where the carrier will be by the time the dog gets there.
  const Vec2 at = Ahead(*best, std::min(40.0f, bestD / kDogPace));
  const bool inReach = bestBarkable && Distance(dog.x, dog.y, Ahead(*best, 2).x, Ahead(*best, 2).y) < reach;
  return RunAndBark("carrier", at, inReach, true);
}

HerdJob ThreatWatch::TakePowerup(const HerdView& view, const HerdGrid& grid) {
  const DogCharacter& dog = *view.dog;
  const Character* best = nullptr;
  float bestD = 1e9f;
  for (const Character* p : view.powerups) {
    float since = view.clock;
    bool known = false;
    for (const auto& [powerup, t] : powerupSince_) {
      if (powerup == p) {
        since = t;
        known = true;
      }
    }
    if (!known) powerupSince_.emplace_back(p, view.clock);
    if (view.clock - since > kPowerupPatience) continue;
    const float d = Distance(dog.x, dog.y, p->x, p->y);
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  }
  if (!best) return HerdJob();
  // The dog takes it when its box, from its centre, meets the power-up's
  // reach, from the power-up's centre: aim a little right of and below it.
  Vec2 at{best->x + 6, best->y + 10};
  if (!grid.DogCanStand(at.x, at.y)) {
    const int c = grid.NearestDogCell(at.x, at.y, 2);
    if (c >= 0) at = grid.Centre(c);
  }
  return RunAndBark("powerup", at, false, false);
}

HerdJob ThreatWatch::HarassWolf(const HerdView& view, const HerdGrid& grid) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kReachMargin;
  const WolfCharacter* best = nullptr;
  float bestD = 1e9f;
  for (const WolfCharacter* w : view.wolves) {
    // Stunned, recovering or running off: barks do nothing to it now.
    if (w->state >= kWolfStateStunned) continue;
    if (w->y >= kWolfBarkLine - static_cast<float>(w->halfHeight)) continue;
    const float d = Distance(dog.x, dog.y, w->x, w->y);
    if (d < bestD) {
      bestD = d;
      best = w;
    }
  }
  if (!best) return HerdJob();
  const Vec2 ahead = Ahead(*best, 4);
  const bool inReach = Distance(dog.x, dog.y, ahead.x, ahead.y) < reach - 4;
  // Up to the wolf from the dog's side, to half the reach.
  const Vec2 away = Unit(Vec2{dog.x - best->x, dog.y - best->y});
  Vec2 at{best->x + away.x * reach * 0.5f, best->y + away.y * reach * 0.5f};
  if (!grid.DogCanStand(at.x, at.y)) {
    const int c = grid.NearestDogCell(at.x, at.y, 4);
    if (c >= 0) at = grid.Centre(c);
  }
  return RunAndBark("wolf", at, inReach, false);
}

HerdJob ThreatWatch::Pick(const HerdView& view, const HerdGrid& grid) {
  if (!view.dog) return HerdJob();
  HerdJob job = Rescue(view, true);
  if (!job.active) job = ChaseCarrier(view);
  if (!job.active) job = Rescue(view, false);
  if (!job.active) job = TakePowerup(view, grid);
  if (!job.active) job = HarassWolf(view, grid);
  return job;
}
