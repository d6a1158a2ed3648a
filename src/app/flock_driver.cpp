#include "app/flock_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/bandit_character.h"
#include "level/character.h"
#include "level/dog_character.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"

namespace {

// What a bark costs in ticks (the dog stands while it barks).
constexpr float kBarkTicks = 50;
// How far from a sheep the dog may bark from (and the ring round a knot of
// sheep takes the second beyond its farthest sheep).
constexpr float kRings[4] = {35, 55, 80, 0};
// A scared sheep runs about this far, and strays up to 20 degrees (two
// headings) either way.
constexpr float kRunLength = 100;
constexpr int kStrayHeadings = 2;
// Sheep this near one another are driven as one knot.
constexpr float kKnot = 90;
// A new spot must be this much better to be taken over the one the dog is
// making for.
constexpr float kSwitchFactor = 1.3f;
// Close enough to the spot to bark from it.  On the way, a bark that brings
// the sheep this much on (in hundreds of pixels), and nearly as much as one
// from the spot, is given at once; at the spot any gain will do.
constexpr float kAtSpot = 12;
constexpr float kWorthABark = 0.5f;
constexpr float kNearlyAsGood = 0.8f;
constexpr float kSomeGain = 0.02f;
// A spot whose bark would bring the sheep less than this on (in hundreds of
// pixels) is not worth going to.
constexpr float kLeastGain = 0.1f;
// A spot this near one where a bark moved no sheep is passed over.
constexpr float kFutileReach = 25;
// With nothing to bark at, the dog waits this far from the sheep.
constexpr float kWaitAway = 100;
// A running sheep's run is guessed to end where its speed takes it in this
// many ticks, and this far on at most.
constexpr float kRunAheadTicks = 30;
constexpr float kRunAhead = 45;
// Trees are reached from this far above or below their boxes.
constexpr float kBesideTree = 20;
// A sheep that has moved less than this keeps its guessed runs.
constexpr float kStillEnough = 2;
// A run can bring a sheep at most this much on, or set it back.
constexpr float kMostGain = 1.5f;
// Spots farther than the guard allows are worth this share; the dog makes
// for the guarded sheep once it is this much inside the allowed distance.
constexpr float kUnguardedShare = 0.05f;
constexpr float kGuardSlack = 10;
// In choosing where to bark a tree or fence down from: how many pixels of
// running setting the sheep back by a hundred pixels is worth, and how many
// standing above a tree is (a present it drops flies up into the dog there,
// a little right of its middle).
constexpr float kScatterCost = 200;
constexpr float kAboveTreeBonus = 60;
constexpr float kPresentCatchX = 6;
// A bark at what stands in the way is given anywhere within reach unless it
// sets the sheep back by more than this (in hundreds of pixels).
constexpr float kFellingSetback = 0.3f;
// Spares are brought along for a quarter of the worth of a needed sheep.
constexpr float kSpareWeight = 0.25f;

float Distance(Vec2 a, Vec2 b) { return Length(Vec2{a.x - b.x, a.y - b.y}); }

bool ThreatsAbout(const HerdView& view) {
  for (const WolfCharacter* w : view.wolves) {
    if (w->state != kWolfStateFleeing) return true;
  }
  for (const BanditCharacter* b : view.bandits) {
    if (b->state != kBanditStateFleeing) return true;
  }
  for (const HerdSheep& h : view.sheep) {
    if (h.state == kSheepStateSeized) return true;
  }
  return false;
}

}  // namespace

float FlockDriver::GainOf(const Loose& l, Vec2 from) const {
  float a = std::atan2(l.bound.y - from.y, l.bound.x - from.x) * 180 / kHerdPi / 10;
  if (a < 0) a += kHeadings;
  const int k = static_cast<int>(a) % kHeadings;
  const float t = a - std::floor(a);
  return l.gain[k] * (1 - t) + l.gain[(k + 1) % kHeadings] * t;
}

float FlockDriver::BarkGain(Vec2 from, bool reactingOnly) const {
  float sum = 0;
  for (const Loose& l : loose_) {
    if (reactingOnly && !l.reacts) continue;
    const Vec2 p = reactingOnly ? l.at : l.bound;
    const float d = Distance(p, from);
    if (d < 1 || d >= reach_ - kBarkReachMargin) continue;
    sum += l.weight * GainOf(l, from);
  }
  return sum;
}

bool FlockDriver::Place(const Spot& spot, Vec2& at) const {
  const Loose* anchor = nullptr;
  for (const Loose& l : loose_) {
    if (l.sheep == spot.anchor) anchor = &l;
  }
  if (!anchor) return false;
  const int ring = spot.variant / kRingSpots;
  const float angle = static_cast<float>(spot.variant % kRingSpots) * 2 * kHerdPi / kRingSpots;
  Vec2 centre = anchor->bound;
  float radius = kRings[ring];
  if (ring == 3) {
    // Round the knot of sheep near the anchor, clear of its farthest one.
    centre = Vec2{};
    int n = 0;
    for (const Loose& l : loose_) {
      if (Distance(l.bound, anchor->bound) > kKnot) continue;
      centre.x += l.bound.x;
      centre.y += l.bound.y;
      ++n;
    }
    centre.x /= static_cast<float>(n);
    centre.y /= static_cast<float>(n);
    float spread = 0;
    for (const Loose& l : loose_) {
      if (Distance(l.bound, anchor->bound) <= kKnot) spread = std::fmax(spread, Distance(l.bound, centre));
    }
    radius = spread + kRings[1];
  }
  at = Vec2{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
  return true;
}

float FlockDriver::Rate(Vec2 at, const HerdGrid& grid) const {
  if (!grid.DogCanStand(at.x, at.y)) return -1;
  for (const Vec2& f : futile_) {
    if (Distance(f, at) < kFutileReach) return -1;
  }
  const float gain = BarkGain(at, false);
  if (gain < kLeastGain) return 0;
  const float run = grid.DogDistance(at.x, at.y);
  if (run >= HerdGrid::kFar) return -1;
  const float rate = gain * 100 / (run / kDogPace + kBarkTicks);
  // Away from a sheep it guards, the dog only goes for much more.
  if (guard_ && Distance(at, *guard_) > guardRadius_) return strictGuard_ ? -1 : rate * kUnguardedShare;
  return rate;
}

HerdJob FlockDriver::Fell(const Character& obstacle, const HerdView& view, const HerdGrid& grid,
                          const char* what) const {
  const DogCharacter& dog = *view.dog;
  const float reach = static_cast<float>(dog.barkRadius) - kBarkReachMargin;
  const Vec2 centre{obstacle.x, obstacle.y};
  std::vector<std::pair<Vec2, float>> spots;  // spot, bonus
  if (dynamic_cast<const TreeCharacter*>(&obstacle)) {
    const Area box = obstacle.Box();
    const float top = static_cast<float>(box.y - dog.halfHeight + dog.boxOffsetY - 3);
    spots.push_back({Vec2{obstacle.x + kPresentCatchX, top}, kAboveTreeBonus});
  }
  for (float r : {0.55f, 0.8f}) {
    for (int a = 0; a < 360; a += 30) {
      const float rad = static_cast<float>(a) * kHerdPi / 180;
      spots.push_back({Vec2{centre.x + std::cos(rad) * reach * r, centre.y + std::sin(rad) * reach * r}, 0});
    }
  }
  Vec2 best{dog.x, dog.y};
  float bestCost = HerdGrid::kFar;
  for (const auto& [spot, bonus] : spots) {
    if (Distance(spot, centre) >= reach || !grid.DogCanStand(spot.x, spot.y)) continue;
    const float run = grid.DogDistance(spot.x, spot.y);
    // A spot only reached through what is to be barked down will not do.
    if (run >= HerdGrid::kFar || grid.BarkableOnDogWay(spot.x, spot.y)) continue;
    const float cost = run + kScatterCost * std::fmax(0.0f, -BarkGain(spot, false)) - bonus;
    if (cost < bestCost) {
      bestCost = cost;
      best = spot;
    }
  }
  HerdJob job;
  job.what = what;
  job.active = true;
  job.x = best.x;
  job.y = best.y;
  job.stopWithin = 4;
  const Vec2 dogAt{dog.x, dog.y};
  // A tree that may hold a present is barked at from the chosen spot, to
  // catch what it drops; what stands in the way is barked at from wherever
  // the dog is within reach, unless that sets the sheep back.
  const bool inReach = Distance(dogAt, centre) < reach;
  const bool anywhere = std::string(what) != "tree" && BarkGain(dogAt, true) > -kFellingSetback;
  job.bark = inReach && (Distance(dogAt, best) < kAtSpot || bestCost >= HerdGrid::kFar || anywhere);
  return job;
}

HerdJob FlockDriver::Drive(const HerdView& view, const HerdGrid& grid) {
  if (loose_.empty()) return HerdJob();
  const DogCharacter& dog = *view.dog;
  // Every spot behind every sheep, rated by how much its bark brings on
  // for the time it takes to get there and bark.
  Spot best;
  float bestRate = 0;
  Vec2 bestAt;
  for (const Loose& l : loose_) {
    for (int v = 0; v < kVariants; ++v) {
      const Spot spot{l.sheep, v};
      Vec2 at;
      if (!Place(spot, at)) continue;
      const float rate = Rate(at, grid);
      if (rate > bestRate) {
        bestRate = rate;
        best = spot;
        bestAt = at;
      }
    }
  }
  // Keep to the spot the dog is making for unless another is much better.
  Vec2 keptAt;
  if (spot_.anchor && Place(spot_, keptAt)) {
    const float kept = Rate(keptAt, grid);
    if (kept > 0 && bestRate < kept * kSwitchFactor) {
      best = spot_;
      bestRate = kept;
      bestAt = keptAt;
    }
  }
  spot_ = best;
  HerdJob job;
  job.what = "drive";
  job.active = true;
  if (!best.anchor) {
    // Nothing a bark could bring on now: wait for the sheep to wander out
    // of where the dog cannot get behind them, far enough off not to send
    // them back in.
    job.what = "wait";
    job.x = dog.x;
    job.y = dog.y;
    auto clear = [&](Vec2 at) {
      for (const Loose& l : loose_) {
        if (Distance(l.at, at) < kWaitAway) return false;
      }
      return true;
    };
    if (!clear(Vec2{dog.x, dog.y})) {
      // The nearest place by the dog's ways that is clear of them all.
      float nearest = HerdGrid::kFar;
      for (int c = 0; c < HerdGrid::kCells; ++c) {
        const Vec2 at = grid.Centre(c);
        if (!grid.DogCanStand(at.x, at.y) || !clear(at)) continue;
        const float run = grid.DogDistance(at.x, at.y);
        if (run < nearest) {
          nearest = run;
          job.x = at.x;
          job.y = at.y;
        }
      }
    }
    return job;
  }
  job.x = bestAt.x;
  job.y = bestAt.y;
  const Vec2 dogAt{dog.x, dog.y};
  float now = BarkGain(dogAt, true);
  for (const Vec2& f : futile_) {
    if (Distance(f, dogAt) < kFutileReach) now = 0;
  }
  const float there = BarkGain(bestAt, true);
  job.bark = (now >= kWorthABark && now >= kNearlyAsGood * there) || (Distance(dogAt, bestAt) < kAtSpot && now > kSomeGain);
  return job;
}

void FlockDriver::Survey(HerdView& view, HerdGrid& grid) {
  AssignGoals(view, [&](int s, int g) {
    const float d = grid.SheepDistance(g, view, view.sheep[s].x, view.sheep[s].y);
    return d >= HerdGrid::kFar ? -1.0f : d;
  });
  loose_.clear();
  std::vector<Kept> previous;
  previous.swap(kept_);
  if (keptVersion_ != grid.Version()) previous.clear();
  for (const HerdSheep& h : view.sheep) {
    if (h.penned || h.goal < 0 || h.state == kSheepStateSeized) continue;
    Loose l;
    l.sheep = h.sheep;
    l.at = Vec2{h.x, h.y};
    l.bound = l.at;
    if (h.running()) {
      const float a = static_cast<float>(h.sheep->direction) * kHerdPi / 180;
      const float ahead = std::fmin(h.sheep->speed / 10 * kRunAheadTicks, kRunAhead);
      l.bound = Vec2{h.x + std::cos(a) * ahead, h.y + std::sin(a) * ahead};
    }
    const float from = grid.SheepDistance(h.goal, view, l.bound.x, l.bound.y);
    if (from <= 0 || from >= HerdGrid::kFar) continue;  // in its pen, or no way there
    l.weight = h.spare ? kSpareWeight : 1.0f;
    l.reacts = !h.running();
    const Kept* kept = nullptr;
    for (const Kept& k : previous) {
      if (k.sheep == h.sheep && k.goal == h.goal && Distance(k.bound, l.bound) < kStillEnough) kept = &k;
    }
    if (kept) {
      std::copy(kept->gain, kept->gain + kHeadings, l.gain);
    } else {
      float raw[kHeadings];
      for (int k = 0; k < kHeadings; ++k) {
        const float to = grid.SheepRunEnd(h.goal, view, l.bound.x, l.bound.y,
                                          static_cast<float>(k) * 2 * kHerdPi / kHeadings, kRunLength);
        raw[k] = std::fmax(-kMostGain, std::fmin(kMostGain, (from - to) / kRunLength));
      }
      for (int k = 0; k < kHeadings; ++k) {
        float sum = 0;
        for (int j = -kStrayHeadings; j <= kStrayHeadings; ++j) sum += raw[(k + j + kHeadings) % kHeadings];
        l.gain[k] = sum / (2 * kStrayHeadings + 1);
      }
    }
    loose_.push_back(l);
    Kept k{h.sheep, h.goal, l.bound, {}};
    std::copy(l.gain, l.gain + kHeadings, k.gain);
    kept_.push_back(k);
  }
  keptVersion_ = grid.Version();
}

const Character* FlockDriver::Blocking(const HerdView& view, HerdGrid& grid) const {
  const Character* blocking = nullptr;
  int most = 0;
  std::vector<std::pair<const Character*, int>> counts;
  for (const HerdSheep& h : view.sheep) {
    if (h.penned || h.goal < 0 || h.spare) continue;
    const Character* b = grid.BarkableOnSheepWay(h.goal, view, h.x, h.y);
    if (!b) continue;
    bool found = false;
    for (auto& [c, n] : counts) {
      if (c == b) {
        ++n;
        found = true;
      }
    }
    if (!found) counts.emplace_back(b, 1);
  }
  for (const auto& [c, n] : counts) {
    if (n > most) {
      most = n;
      blocking = c;
    }
  }
  return blocking;
}

HerdJob FlockDriver::Pick(HerdView& view, HerdGrid& grid, const Vec2* guard, float guardRadius, bool strictGuard) {
  if (!view.dog) return HerdJob();
  reach_ = static_cast<float>(view.dog->barkRadius);
  guard_ = guard;
  guardRadius_ = guardRadius;
  strictGuard_ = strictGuard;
  Survey(view, grid);

  // A tree or fence on the way of the most sheep is barked down first.
  if (const Character* blocking = Blocking(view, grid)) return Fell(*blocking, view, grid, "clear");

  // While nothing threatens, the trees that can be barked down may hold a
  // present: the nearest first (reached from below or above).
  if (!ThreatsAbout(view) && !guard) {
    const Character* tree = nullptr;
    float nearest = HerdGrid::kFar;
    for (const Character* c : view.barkables) {
      if (!dynamic_cast<const TreeCharacter*>(c)) continue;
      const float off = static_cast<float>(c->halfHeight) + kBesideTree;
      const float d = std::fmin(grid.DogDistance(c->x, c->y + off), grid.DogDistance(c->x, c->y - off));
      if (d < nearest) {
        nearest = d;
        tree = c;
      }
    }
    if (tree && nearest < HerdGrid::kFar) return Fell(*tree, view, grid, "tree");
  }

  HerdJob job = Drive(view, grid);
  const Vec2 dogAt{view.dog->x, view.dog->y};
  // No bark that leaves the dog unable to bark for the sheep it guards for
  // a while (a bark going on when that one freezes saves it at once).
  if (job.bark && guard && Distance(dogAt, *guard) > reach_ - kBarkReachMargin) job.bark = false;
  if (guard && (!job.active || Distance(Vec2{job.x, job.y}, *guard) > guardRadius) &&
      Distance(dogAt, *guard) > guardRadius - kGuardSlack) {
    // Nothing worth doing near the guarded sheep: up to it.
    job = HerdJob();
    job.what = "guard";
    job.active = true;
    job.x = guard->x;
    job.y = guard->y;
    job.stopWithin = guardRadius - 2 * kGuardSlack;
  }
  return job;
}
