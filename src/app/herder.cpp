#include "app/herder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/bandit_character.h"
#include "level/dog_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"

namespace {

// Within this of a sheep the dog startles it; its way keeps off, a little
// wider.
constexpr float kShyOfSheep = 56;
constexpr float kSheepCost = 30;
constexpr float kHurriedSheepCost = 4;
// A bandit that is not carrying strikes a dog whose box meets its reach:
// the dog keeps this far out of it for sure, and farther if it can.
constexpr float kBanditMargin = 2;
constexpr float kBanditCost = 1500;
constexpr float kBanditBerth = 20;
constexpr float kBanditNearCost = 40;
constexpr float kWolfCost = 150;
// The dog brakes by this many pixels per tick each tick.
constexpr float kBraking = 0.2f;
// A driving bark is judged this long after it: if no sheep it reached has
// moved this far, its spot is passed over for a while.
constexpr float kBarkEffectTicks = 60;
constexpr float kNoMove = 12;
constexpr float kFutileTicks = 800;
// So is a spot the dog has stood at this many frames without barking.
constexpr int kIdleAtSpotFrames = 150;
constexpr float kAtSpotSlack = 6;
// Frames without getting anywhere after which the dog counts as stuck, and
// the frames of the sidestep that follows.
constexpr int kStuckFrames = 40;
constexpr int kDetourFrames = 30;

void Stamp(std::vector<float>& cost, const HerdGrid& grid, float left, float top, float right, float bottom,
           float add) {
  for (int c = 0; c < HerdGrid::kCells; ++c) {
    const Vec2 m = grid.Centre(c);
    if (m.x > left && m.x < right && m.y > top && m.y < bottom) cost[c] += add;
  }
}

}  // namespace

std::vector<float> Herder::KeepOff(const HerdView& view, bool hurry) const {
  std::vector<float> cost(HerdGrid::kCells, 0.0f);
  const float sheepCost = hurry ? kHurriedSheepCost : kSheepCost;
  for (const HerdSheep& h : view.sheep) {
    if (h.penned) continue;
    const int ci = static_cast<int>(h.x) / HerdGrid::kCell, cj = (static_cast<int>(h.y) - HerdGrid::kTop) / HerdGrid::kCell;
    const int r = static_cast<int>(kShyOfSheep) / HerdGrid::kCell + 1;
    for (int j = cj - r; j <= cj + r; ++j) {
      for (int i = ci - r; i <= ci + r; ++i) {
        if (i < 0 || j < 0 || i >= HerdGrid::kCols || j >= HerdGrid::kRows) continue;
        const int c = j * HerdGrid::kCols + i;
        const Vec2 m = grid_.Centre(c);
        const float d = Length(Vec2{m.x - h.x, m.y - h.y});
        if (d < kShyOfSheep) cost[c] += sheepCost * (1.2f - d / kShyOfSheep);
      }
    }
  }
  const DogCharacter& dog = *view.dog;
  // Where the dog's centre puts its box over the rectangle.
  auto overlapping = [&](float left, float top, float width, float height, float grow, float add) {
    const float boxLeft = static_cast<float>(dog.boxOffsetX - dog.halfWidth);
    const float boxTop = static_cast<float>(dog.boxOffsetY - dog.halfHeight);
    Stamp(cost, grid_, left - boxLeft - 2 * dog.halfWidth - grow, top - boxTop - 2 * dog.halfHeight - grow,
          left + width - boxLeft + grow, top + height - boxTop + grow, add);
  };
  for (const BanditCharacter* b : view.bandits) {
    if (b->state == kBanditStateCarrying || b->state == kBanditStateFleeing) continue;
    // A standing or walking bandit strikes a dog that meets its reach; a
    // striking one hits whatever its blow reaches.
    const float left = b->x - static_cast<float>(b->halfWidth - b->boxOffsetX);
    const float top = b->y - static_cast<float>(b->halfHeight - b->boxOffsetY);
    const float w = static_cast<float>(2 * b->halfWidth), h = static_cast<float>(2 * b->halfHeight);
    overlapping(left - 2, top - 4, w + 4, h - 8, kBanditBerth, kBanditNearCost);
    overlapping(left - 2, top - 4, w + 4, h - 8, kBanditMargin, kBanditCost);
    if (b->state == kBanditStateStriking) overlapping(left - 8, top - 8, w + 16, h + 16, kBanditMargin, kBanditCost);
  }
  for (const WolfCharacter* w : view.wolves) {
    const Area box = w->Box();
    Stamp(cost, grid_, static_cast<float>(box.x) - dog.halfWidth - 4, static_cast<float>(box.y) - dog.halfHeight - 4,
          static_cast<float>(box.x + box.width) + dog.halfWidth + 4,
          static_cast<float>(box.y + box.height) + dog.halfHeight + 4, kWolfCost);
  }
  return cost;
}

bool Herder::Stuck(const DogCharacter& dog, bool running) {
  if (running && Length(Vec2{dog.x - stuckX_, dog.y - stuckY_}) < 4) {
    ++stuckFrames_;
  } else {
    stuckFrames_ = 0;
    stuckX_ = dog.x;
    stuckY_ = dog.y;
  }
  return stuckFrames_ > kStuckFrames;
}

HerderKeys Herder::Steer(const DogCharacter& dog, const HerdJob& job) {
  HerderKeys keys;
  // One press per bark: the button goes up for a frame in between.
  const bool pressed = barkHeld_;
  barkHeld_ = false;
  if (job.bark && !pressed && dog.barkTimer <= 0) {
    keys.bark = true;
    barkHeld_ = true;
    stuckFrames_ = 0;
    return keys;
  }
  const float speed = seen_ ? Length(Vec2{dog.x - lastX_, dog.y - lastY_}) : 0.0f;
  const float toGo = Length(Vec2{job.x - dog.x, job.y - dog.y});
  if (toGo <= job.stopWithin + speed * speed / (2 * kBraking)) {
    Stuck(dog, false);
    return keys;
  }
  const Vec2 aim = grid_.DogWaypoint(dog.x, dog.y, job.x, job.y);
  const float dx = aim.x - dog.x, dy = aim.y - dog.y;
  const float d = Length(Vec2{dx, dy});
  if (d < 1) return keys;
  // The nearest of the eight directions: a component counts from 22.5 degrees.
  const float limit = 0.38f * d;
  keys.right = dx > limit;
  keys.left = dx < -limit;
  keys.down = dy > limit;
  keys.up = dy < -limit;
  if (detourFrames_ > 0) {
    --detourFrames_;
    detour_.bark = false;
    return detour_;
  }
  if (Stuck(dog, dog.barkTimer <= 0)) {
    // Held against something the grid does not know (a wolf, a bandit): a
    // quarter turn for a while.
    detour_ = HerderKeys();
    detour_.down = keys.right;
    detour_.left = keys.down;
    detour_.up = keys.left;
    detour_.right = keys.up;
    detourFrames_ = kDetourFrames;
    stuckFrames_ = 0;
    return detour_;
  }
  return keys;
}

void Herder::WatchBarks(const HerdView& view, const HerdJob& job, const HerderKeys& keys) {
  const DogCharacter& dog = *view.dog;
  for (auto it = barks_.begin(); it != barks_.end();) {
    if (view.clock - it->clock < kBarkEffectTicks) {
      ++it;
      continue;
    }
    float moved = 0;
    for (const auto& [sheep, at] : it->reached) {
      for (const HerdSheep& h : view.sheep) {
        if (h.sheep == sheep) moved = std::fmax(moved, Length(Vec2{h.x - at.x, h.y - at.y}));
      }
    }
    if (!it->reached.empty() && moved < kNoMove) futile_.emplace_back(it->at, view.clock + kFutileTicks);
    it = barks_.erase(it);
  }
  futile_.erase(std::remove_if(futile_.begin(), futile_.end(), [&](const auto& f) { return f.second < view.clock; }),
                futile_.end());
  // Standing at a spot to drive from without barking for long: the spot is
  // no good either.
  const bool driving = std::string(job.what) == "drive";
  if (driving && !keys.bark && Length(Vec2{job.x - dog.x, job.y - dog.y}) < job.stopWithin + kAtSpotSlack) {
    if (++idleAtSpot_ > kIdleAtSpotFrames) {
      futile_.emplace_back(Vec2{job.x, job.y}, view.clock + kFutileTicks);
      idleAtSpot_ = 0;
    }
  } else {
    idleAtSpot_ = 0;
  }
  if (keys.bark && driving) {
    Bark bark{Vec2{dog.x, dog.y}, view.clock, {}};
    for (const HerdSheep& h : view.sheep) {
      if (!h.penned && !h.running() && Length(Vec2{h.x - dog.x, h.y - dog.y}) < dog.barkRadius) {
        bark.reached.emplace_back(h.sheep, Vec2{h.x, h.y});
      }
    }
    barks_.push_back(bark);
  }
}

HerderKeys Herder::Decide(const Map& map) {
  HerdView view = LookAt(map);
  if (!view.dog) return HerderKeys();
  const DogCharacter& dog = *view.dog;
  grid_.Update(map, view);

  HerdJob job = threats_.Pick(view, grid_);
  const bool hurry = job.active && job.hurry;
  grid_.PlanDog(dog.x, dog.y, KeepOff(view, hurry), hurry);
  if (!job.active) {
    Vec2 guard;
    float guardRadius = 0;
    bool strict = false;
    const bool guarding = threats_.Guard(view, guard, guardRadius, &strict);
    std::vector<Vec2> futile;
    for (const auto& f : futile_) futile.push_back(f.first);
    driver_.SetFutile(futile);
    job = driver_.Pick(view, grid_, guarding ? &guard : nullptr, guardRadius, strict);
    // No bark to drive the sheep that sends one in under the eagle.
    if (job.bark && ThreatWatch::SendsUnderEagle(view, Vec2{dog.x, dog.y})) job.bark = false;
  }
  // A tree or fence on the dog's own way is barked down on the way.
  if (job.active && !job.hurry) {
    if (const Character* obstacle = grid_.BarkableOnDogWay(job.x, job.y)) {
      job = driver_.Fell(*obstacle, view, grid_, "way");
    }
  }
  last_ = job;
  HerderKeys keys;
  if (job.active) keys = Steer(dog, job);
  WatchBarks(view, job, keys);
  lastX_ = dog.x;
  lastY_ = dog.y;
  seen_ = true;
  return keys;
}
