#include "app/threat_watch.h"

#include <algorithm>
#include <cmath>

#include "level/bandit_character.h"
#include "level/character.h"
#include "level/dog_character.h"
#include "level/eagle_character.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"

namespace {

// The half size of the square the eagle grabs in, round where it ends its
// swoop.
constexpr float kGrabHalf = 24;
// The eagle swoops this long after its shadow froze a sheep, and a saved
// sheep needs about this long to run out from under it.
constexpr float kSwoopTicks = 100;
constexpr float kGetAwayTicks = 30;
// The eagle grabs a sheep whose box meets a square of this half size round
// where it ends its swoop (plus the sheep's own half size); a sheep scared
// now runs about this far before the swoop ends.
constexpr float kCatchReach = 24 + 14;
constexpr float kRunToCatch = 90;
// A scared sheep gets going at about this pace (pixels per tick, after a
// start that costs it this many pixels), and strays up to this far (radians)
// from straight away from the dog.
constexpr float kFleePace = 1.5f;
constexpr float kFleeStart = 11;
constexpr float kStrayAngle = 0.35f;
constexpr float kStep = 4;
// In rating a spot to bark from: what sending another sheep in under the
// eagle costs, what each tick of running to it costs, how much better a
// spot must be to run there instead of barking at once, the ticks the dog
// needs to get going, and the ticks before the grab when it barks anyway.
constexpr float kSendInCost = 0.5f;
constexpr float kRunCost = 0.002f;
constexpr float kBetterSpot = 0.05f;
constexpr float kStartTicks = 8;
constexpr float kLastMoment = 45;
// A sheep this near the grab (beyond touching it) is sent off too; a frozen
// sheep this far to the side of a swooping eagle is its sheep.
constexpr float kGrabMargin = 6;
constexpr float kSwoopReach = 100;
// A sheep this near the eagle's strike is guarded; the dog keeps this much
// inside its reach of it.
constexpr float kEagleWatch = 130;
constexpr float kStrikeQuarter = 12;
constexpr float kGuardMargin = 25;
// The guard is strict while the strike is this near; a sheep whose run (of
// this many pixels) comes this near a strike is sent in under it.
constexpr float kStrikeNear = 80;
constexpr float kShortRun = 100;
constexpr float kUnderStrike = 45;
// A sheep this near a bandit is guarded, from up to this much beyond the
// dog's reach (the bandit carries slowly), strictly once it is this near or
// reaching for it.
constexpr float kBanditWatch = 120;
constexpr float kBanditChase = 90;
constexpr float kBanditNear = 50;
// A penned sheep is guarded only while the dog is this much beyond its reach
// of it, or nearer.
constexpr float kPennedGuardSlack = 80;
// In choosing the wolf to bark at, how much its distance from the dog
// counts beside its distance from its prey.
constexpr float kDogsShare = 0.35f;
constexpr float kFarAway = 1000;
// A wolf this much beyond the guard's reach is let be while guarding.
constexpr float kWolfNearGuard = 60;
// A wolf below this line is out of reach of barks; a carrying bandit this
// near a side of the screen too (plus its half width).
constexpr float kWolfBarkLine = 600 - 2;
constexpr float kBanditEdge = 16 + 4;
// Ticks the dog tries to reach a power-up before it lets it be.
constexpr float kPowerupPatience = 700;

float Apart(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

// Where a moving character will be in `ticks`, from its visible motion.
Vec2 Ahead(const Character& c, float ticks) {
  const float step = c.speed / 10 * ticks;
  const float a = static_cast<float>(c.direction) * kHerdPi / 180;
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

void ThreatWatch::WatchSwoops(const HerdView& view) {
  swoops_.erase(std::remove_if(swoops_.begin(), swoops_.end(),
                               [&](const Swoop& w) {
                                 for (const EagleCharacter* e : view.eagles) {
                                   if (e == w.eagle && e->state == kEagleStateSwooping) return false;
                                 }
                                 return true;
                               }),
                swoops_.end());
  for (const EagleCharacter* e : view.eagles) {
    if (e->state != kEagleStateSwooping) continue;
    Swoop* swoop = nullptr;
    for (Swoop& w : swoops_) {
      if (w.eagle == e) swoop = &w;
    }
    if (!swoop) {
      swoops_.push_back({e, view.clock, e->x, false, Vec2{e->x, e->y}});
      swoop = &swoops_.back();
    }
    // The sheep it froze, frozen under its shadow: the grab comes above it.
    if (!swoop->fromSheep) {
      for (const HerdSheep& h : view.sheep) {
        if (h.state == kSheepStateSeized && std::fabs(h.y - e->y) < 2 * kGrabHalf &&
            std::fabs(h.x - e->x) < kSwoopReach) {
          swoop->catchAt = Vec2{h.x, e->y};
          swoop->fromSheep = true;
        }
      }
    }
    if (!swoop->fromSheep) {
      const float left = kSwoopTicks - (view.clock - swoop->since);
      swoop->catchAt = Vec2{e->x + (e->x - swoop->lastX) * std::max(0.0f, left), e->y};
    }
    swoop->lastX = e->x;
  }
}

HerdJob ThreatWatch::Rescue(const HerdView& view, const HerdGrid& grid, bool onlyInTime) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kBarkReachMargin;
  // The sheep under the swoop that ends soonest and can still be saved.
  const Swoop* best = nullptr;
  const HerdSheep* bestSheep = nullptr;
  float bestLeft = 1e9f;
  for (const Swoop& w : swoops_) {
    const float left = kSwoopTicks - (view.clock - w.since);
    for (const HerdSheep& h : view.sheep) {
      if (h.running() || !UnderGrab(h, w.catchAt, kGrabMargin)) continue;
      const float run = std::max(0.0f, Apart(dog.x, dog.y, h.x, h.y) - reach) / kDogPace;
      if (onlyInTime && run > left - kGetAwayTicks) continue;
      if (left < bestLeft || (left == bestLeft && h.state == kSheepStateSeized)) {
        bestLeft = left;
        best = &w;
        bestSheep = &h;
      }
    }
  }
  if (!best) return HerdJob();
  // A bark going on already reaches it: it is saved.
  if (dog.barkTimer > 0 && Apart(dog.x, dog.y, bestSheep->x, bestSheep->y) < static_cast<float>(dog.barkRadius)) {
    return RunAndBark("rescue", Vec2{dog.x, dog.y}, false, true);
  }
  // The spot to bark from: where the sheep's run takes it out from under the
  // eagle in the time left, sends no other sheep in under it, and is
  // quickest to reach.  Where the dog stands counts too.
  const Vec2 dogAt{dog.x, dog.y};
  const Vec2 sheepAt{bestSheep->x, bestSheep->y};
  auto value = [&](Vec2 from, float run) {
    float v = 0;
    for (const HerdSheep& h : view.sheep) {
      if (h.running()) continue;
      if (UnderGrab(h, best->catchAt, kGrabMargin)) {
        if (Apart(from.x, from.y, h.x, h.y) < reach) {
          v += EscapeShare(view, grid, h, best->catchAt, from, kFleePace * (bestLeft - run) - kFleeStart);
        }
        continue;
      }
      const float d = Apart(from.x, from.y, h.x, h.y);
      if (d >= static_cast<float>(dog.barkRadius) || d < 1) continue;
      const Vec2 away{(h.x - from.x) / d, (h.y - from.y) / d};
      for (float t = 0; t <= kRunToCatch; t += 5) {
        if (std::fabs(h.x + away.x * t - best->catchAt.x) < kCatchReach &&
            std::fabs(h.y + away.y * t - best->catchAt.y) < kCatchReach) {
          v -= kSendInCost;
          break;
        }
      }
    }
    return v - run * kRunCost;
  };
  const bool inReach = Apart(dog.x, dog.y, sheepAt.x, sheepAt.y) < reach;
  const float here = inReach ? value(dogAt, 0) : -1e9f;
  Vec2 spot = sheepAt;
  float spotValue = -1e9f;
  for (float r : {45.0f, 70.0f, reach - 4}) {
    for (int a = 0; a < 360; a += 20) {
      const float rad = static_cast<float>(a) * kHerdPi / 180;
      const Vec2 at{sheepAt.x + std::cos(rad) * r, sheepAt.y + std::sin(rad) * r};
      if (!grid.DogCanStand(at.x, at.y)) continue;
      const float way = grid.DogDistance(at.x, at.y);
      if (way >= HerdGrid::kFar) continue;
      const float v = value(at, way / kDogPace + kStartTicks);
      if (v > spotValue) {
        spotValue = v;
        spot = at;
      }
    }
  }
  const bool bark = inReach && (here >= spotValue - kBetterSpot || Apart(dog.x, dog.y, spot.x, spot.y) < 10 ||
                                bestLeft < kLastMoment);
  return RunAndBark("rescue", spot, bark, true);
}

float ThreatWatch::EscapeShare(const HerdView& view, const HerdGrid& grid, const HerdSheep& sheep, Vec2 catchAt,
                               Vec2 from, float run) const {
  if (run <= 0) return 0;
  const HerdGoal* pen = nullptr;
  for (const HerdGoal& g : view.goals) {
    if (sheep.penned && g.kind == sheep.kind && InsideGoal(g, sheep.x, sheep.y)) pen = &g;
  }
  const float hw = static_cast<float>(sheep.sheep->halfWidth), hh = static_cast<float>(sheep.sheep->halfHeight);
  auto free = [&](float x, float y) {
    if (!grid.SheepCanStandOnGround(x, y)) return false;
    for (const HerdSheep& o : view.sheep) {
      if (o.sheep == sheep.sheep) continue;
      if (std::fabs(o.x - x) < hw + static_cast<float>(o.sheep->halfWidth) &&
          std::fabs(o.y - y) < hh + static_cast<float>(o.sheep->halfHeight)) {
        // Only what it runs into stops it, not what it already touches.
        if (std::fabs(o.x - sheep.x) >= hw + static_cast<float>(o.sheep->halfWidth) ||
            std::fabs(o.y - sheep.y) >= hh + static_cast<float>(o.sheep->halfHeight)) {
          return false;
        }
      }
    }
    return true;
  };
  auto out = [&](float x, float y) {
    return std::fabs(x - catchAt.x) >= kGrabHalf + hw || std::fabs(y - catchAt.y) >= kGrabHalf + hh;
  };
  const float base = std::atan2(sheep.y - from.y, sheep.x - from.x);
  std::vector<Vec2> others;
  for (const HerdSheep& o : view.sheep) {
    if (o.sheep != sheep.sheep) others.push_back(Vec2{o.x, o.y});
  }
  // Pressed against something, it runs from the nearest place the grid
  // has room for it.
  Vec2 start{sheep.x, sheep.y};
  if (!grid.SheepCanStandOnGround(start.x, start.y)) {
    const int c = grid.NearestSheepGroundCell(start.x, start.y, 3);
    if (c >= 0) start = grid.Centre(c);
  }
  int escaped = 0;
  for (float stray : {-kStrayAngle, -kStrayAngle / 2, 0.0f, kStrayAngle / 2, kStrayAngle}) {
    float x = start.x, y = start.y;
    for (float gone = 0; gone < run && !out(x, y); gone += kStep) {
      const Vec2 way = grid.Steered(Vec2{x, y}, base + stray, &others);
      const float dx = way.x * kStep, dy = way.y * kStep;
      // A penned sheep whose step would leave the pen is put back whole:
      // it does not slide along the pen's edge.
      if (pen && !InsideGoal(*pen, x + dx, y + dy)) break;
      if (free(x + dx, y + dy)) {
        x += dx;
        y += dy;
      } else if (free(x + dx, y)) {
        x += dx;
      } else if (free(x, y + dy)) {
        y += dy;
      } else {
        break;
      }
    }
    if (out(x, y)) ++escaped;
  }
  return static_cast<float>(escaped) / 5;
}

bool ThreatWatch::UnderGrab(const HerdSheep& h, Vec2 catchAt, float margin) {
  return std::fabs(h.x - catchAt.x) < kGrabHalf + static_cast<float>(h.sheep->halfWidth) + margin &&
         std::fabs(h.y - catchAt.y) < kGrabHalf + static_cast<float>(h.sheep->halfHeight) + margin;
}

HerdJob ThreatWatch::ChaseCarrier(const HerdView& view) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kBarkReachMargin;
  const Character* best = nullptr;
  float bestD = 1e9f;
  bool bestBarkable = false;
  for (const WolfCharacter* w : view.wolves) {
    if (w->state != kWolfStateCarrying || w->y >= kWolfBarkLine - static_cast<float>(w->halfHeight)) continue;
    const float d = Apart(dog.x, dog.y, w->x, w->y);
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
    const float d = Apart(dog.x, dog.y, b->x, b->y);
    if (d < bestD) {
      bestD = d;
      best = b;
      bestBarkable = barkable;
    }
  }
  if (!best) return HerdJob();
  // Runs to where the carrier will be by the time the dog gets there.
  const Vec2 at = Ahead(*best, std::min(40.0f, bestD / kDogPace));
  const bool inReach = bestBarkable && Apart(dog.x, dog.y, Ahead(*best, 2).x, Ahead(*best, 2).y) < reach;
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
    const float d = Apart(dog.x, dog.y, p->x, p->y);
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

HerdJob ThreatWatch::HarassWolf(const HerdView& view, const HerdGrid& grid, const Vec2* guard, float radius) {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kBarkReachMargin;
  const WolfCharacter* best = nullptr;
  float bestD = 1e9f;
  for (const WolfCharacter* w : view.wolves) {
    // Stunned, recovering or running off: barks do nothing to it now.
    if (w->state >= kWolfStateStunned) continue;
    if (w->y >= kWolfBarkLine - static_cast<float>(w->halfHeight)) continue;
    if (guard && Apart(guard->x, guard->y, w->x, w->y) > radius + kWolfNearGuard) continue;
    // The wolf nearest to a sheep (it hunts the nearest) goes first, unless
    // another is much nearer to the dog.
    float prey = kFarAway;
    for (const HerdSheep& h : view.sheep) prey = std::min(prey, Apart(w->x, w->y, h.x, h.y));
    const float d = prey + kDogsShare * Apart(dog.x, dog.y, w->x, w->y);
    if (d < bestD) {
      bestD = d;
      best = w;
    }
  }
  if (!best) return HerdJob();
  const Vec2 ahead = Ahead(*best, 4);
  const bool inReach = Apart(dog.x, dog.y, ahead.x, ahead.y) < reach - 4;
  // Up to the wolf from the dog's side, to half the reach.
  const Vec2 away = Unit(Vec2{dog.x - best->x, dog.y - best->y});
  Vec2 at{best->x + away.x * reach * 0.5f, best->y + away.y * reach * 0.5f};
  if (!grid.DogCanStand(at.x, at.y)) {
    const int c = grid.NearestDogCell(at.x, at.y, 4);
    if (c >= 0) at = grid.Centre(c);
  }
  return RunAndBark("wolf", at, inReach, true);
}

bool ThreatWatch::SendsUnderEagle(const HerdView& view, Vec2 from) {
  if (!view.dog) return false;
  const float reach = static_cast<float>(view.dog->barkRadius);
  for (const EagleCharacter* e : view.eagles) {
    if (e->state == kEagleStateSwooping) continue;
    const Vec2 strike{e->x - kStrikeQuarter, e->y - kStrikeQuarter};
    for (const HerdSheep& h : view.sheep) {
      if (h.running() || h.state == kSheepStateSeized) continue;
      const float d = Apart(from.x, from.y, h.x, h.y);
      if (d >= reach || d < 1) continue;
      const Vec2 away{(h.x - from.x) / d, (h.y - from.y) / d};
      for (float t = 0; t <= kShortRun; t += 5) {
        if (Apart(h.x + away.x * t, h.y + away.y * t, strike.x, strike.y) < kUnderStrike) return true;
      }
    }
  }
  return false;
}

bool ThreatWatch::Guard(const HerdView& view, Vec2& at, float& radius, bool* strict) const {
  if (!view.dog) return false;
  float nearest = kEagleWatch;
  bool found = false;
  for (const EagleCharacter* e : view.eagles) {
    // It strikes with the upper left quarter of its shadow, and after a
    // swoop and a climb it circles on from where its shadow is.
    const float sx = e->x - kStrikeQuarter, sy = e->y - kStrikeQuarter;
    for (const HerdSheep& h : view.sheep) {
      // A penned sheep cannot run far from a bark anyway: unless the dog is
      // near, bringing the others in meanwhile serves better.
      if (h.state == kSheepStateSeized) continue;
      if (h.penned && Apart(view.dog->x, view.dog->y, h.x, h.y) >
                          static_cast<float>(view.dog->barkRadius) + kPennedGuardSlack) {
        continue;
      }
      const float d = Apart(sx, sy, h.x, h.y);
      if (d < nearest) {
        nearest = d;
        at = Vec2{h.x, h.y};
        found = true;
      }
    }
  }
  radius = static_cast<float>(view.dog->barkRadius) - kGuardMargin;
  if (strict) *strict = found && nearest < kStrikeNear;
  if (found) return true;
  // A bandit closing on a sheep: near enough to catch it before it has
  // carried the sheep off the side of the screen.
  nearest = kBanditWatch;
  bool grabbing = false;
  for (const BanditCharacter* b : view.bandits) {
    if (b->state == kBanditStateCarrying || b->state == kBanditStateFleeing) continue;
    for (const HerdSheep& h : view.sheep) {
      if (h.running()) continue;
      const float d = Apart(b->x, b->y, h.x, h.y);
      if (d < nearest) {
        nearest = d;
        at = Vec2{h.x, h.y};
        found = true;
        grabbing = b->state == kBanditStateGrabbing;
      }
    }
  }
  radius = static_cast<float>(view.dog->barkRadius) + kBanditChase;
  if (strict) *strict = found && (grabbing || nearest < kBanditNear);
  return found;
}

HerdJob ThreatWatch::Pick(const HerdView& view, const HerdGrid& grid) {
  if (!view.dog) return HerdJob();
  WatchSwoops(view);
  HerdJob job = Rescue(view, grid, true);
  if (!job.active) job = ChaseCarrier(view);
  if (!job.active) job = Rescue(view, grid, false);
  if (!job.active) job = TakePowerup(view, grid);
  if (!job.active) {
    // While the eagle's shadow draws near a sheep, the dog stays by it and
    // lets a wolf farther off be.
    Vec2 guard;
    float radius = 0;
    const bool guarding = Guard(view, guard, radius);
    job = HarassWolf(view, grid, guarding ? &guard : nullptr, radius);
  }
  return job;
}
