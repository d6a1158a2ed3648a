#include "app/herder.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/geometry.h"
#include "level/character_list.h"
#include "level/conditions.h"
#include "level/dog_character.h"
#include "level/fence_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"

namespace {

// How far behind a sheep (seen from its pen) the dog stands to bark it on.
constexpr float kBehind = 58;
// Closer than this the dog startles a sheep, so it goes round instead.
constexpr float kKeepClear = 64;
// Frames between barks: a bark lasts about that long.
constexpr int kBarkPause = 70;
// Frames without getting anywhere after which the dog counts as stuck.
constexpr int kStuckFrames = 60;
// Frames of a sidestep round what holds the dog up.
constexpr int kDetourFrames = 40;
// Where sheep can stand: six half sizes inside the playfield.
constexpr float kSheepLeft = 80, kSheepRight = 720, kSheepTop = 250, kSheepBottom = 538;

struct Point {
  float x = 0, y = 0;
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

bool Inside(const Area& a, float x, float y) {
  return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
}

// The middle of an area, kept where a sheep can stand.
Point Middle(const Area& a) {
  Point p{a.x + a.width / 2.0f, a.y + a.height / 2.0f};
  p.x = std::fmin(std::fmax(p.x, kSheepLeft), kSheepRight);
  p.y = std::fmin(std::fmax(p.y, kSheepTop), kSheepBottom);
  return p;
}

// Whether the segment from a to b passes through the box grown by `grow`.
bool SegmentHits(Point a, Point b, const Area& box, float grow) {
  const float left = box.x - grow, right = box.x + box.width + grow;
  const float top = box.y - grow, bottom = box.y + box.height + grow;
  for (int i = 0; i <= 24; ++i) {
    const float t = i / 24.0f;
    const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
    if (x > left && x < right && y > top && y < bottom) return true;
  }
  return false;
}

// Where a sheep should be driven to reach the middle of `area`: the middle
// itself when the way is clear of scenery, else a point before the pen's
// most open side.
Point DriveTarget(const Map& map, const Area& area, Point from) {
  const Point middle = Middle(area);
  std::vector<Area> scenery;
  for (Character* c : map.characters) {
    if (c->group == kGroupScenery) scenery.push_back(c->Box());
  }
  bool clear = true;
  for (const Area& b : scenery) clear = clear && !SegmentHits(from, middle, b, 10);
  if (clear) return middle;
  // The four sides: a strip 40 pixels deep outside each, and the point 50
  // pixels out from its middle.
  constexpr float kDepth = 40, kOut = 50;
  struct Side {
    Area strip;
    Point out;
  } sides[4] = {
      {{area.x - 40, area.y, 40, area.height}, {area.x - kOut, middle.y}},
      {{area.x + area.width, area.y, 40, area.height}, {area.x + area.width + kOut, middle.y}},
      {{area.x, area.y - 40, area.width, 40}, {middle.x, area.y - kOut}},
      {{area.x, area.y + area.height, area.width, 40}, {middle.x, area.y + area.height + kOut}},
  };
  (void)kDepth;
  Point best = middle;
  float bestScore = std::numeric_limits<float>::max();
  for (const Side& side : sides) {
    // A side beyond where sheep can stand is closed.
    if (side.out.x < kSheepLeft || side.out.x > kSheepRight || side.out.y < kSheepTop ||
        side.out.y > kSheepBottom) {
      continue;
    }
    float blocked = 0;
    for (const Area& b : scenery) {
      if (RectsOverlap(side.strip.x, side.strip.y, side.strip.width, side.strip.height, b.x, b.y,
                       b.width, b.height)) {
        blocked += 1;
      }
    }
    // Among equally open sides, the nearer one.
    const float score = blocked * 1000 + Length(side.out.x - from.x, side.out.y - from.y);
    if (score < bestScore) {
      bestScore = score;
      best = side.out;
    }
  }
  return best;
}

struct Goal {
  const AreaCondition* condition;
  int inside = 0;  // sheep of its kind in its areas now
};

// Trees and fences this close to a pen stand in its way.
constexpr int kGateReach = 60;

// A standing tree or fence by a pen that still wants sheep: the dog barks it
// down before it drives any sheep there.  The nearest to the dog, or none.
const Character* GateObstacle(const Map& map, const std::vector<Goal>& goals, const DogCharacter& dog) {
  const Character* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Character* c : map.characters) {
    if (!dynamic_cast<const TreeCharacter*>(c) && !dynamic_cast<const FenceCharacter*>(c)) continue;
    if (c->hitPoints <= 0) continue;
    const Area box = c->Box();
    bool inTheWay = false;
    for (const Goal& g : goals) {
      if (g.inside >= g.condition->number) continue;
      for (const Area& a : g.condition->areas) {
        inTheWay = inTheWay || RectsOverlap(a.x - kGateReach, a.y - kGateReach, a.width + 2 * kGateReach,
                                            a.height + 2 * kGateReach, box.x, box.y, box.width,
                                            box.height);
      }
    }
    const float d = Length(c->x - dog.x, c->y - dog.y);
    if (inTheWay && d < best) {
      best = d;
      nearest = c;
    }
  }
  return nearest;
}

}  // namespace

HerderKeys Herder::RunTo(const DogCharacter& dog, float tx, float ty, float stopWithin) const {
  HerderKeys keys;
  const float dx = tx - dog.x, dy = ty - dog.y;
  const float d = Length(dx, dy);
  if (d < stopWithin) return keys;
  // The nearest of the eight directions: a component counts from 22.5 degrees.
  const float limit = 0.38f * d;
  keys.right = dx > limit;
  keys.left = dx < -limit;
  keys.down = dy > limit;
  keys.up = dy < -limit;
  return keys;
}

bool Herder::TrackStuck(const DogCharacter& dog, const HerderKeys& keys) {
  const bool running = keys.left || keys.right || keys.up || keys.down;
  if (running && Length(dog.x - stuckX_, dog.y - stuckY_) < 4) {
    ++stuckFrames_;
  } else {
    stuckFrames_ = 0;
    stuckX_ = dog.x;
    stuckY_ = dog.y;
  }
  return stuckFrames_ > kStuckFrames;
}

HerderKeys Herder::Decide(const Map& map) {
  HerderKeys keys;
  const DogCharacter* dog = nullptr;
  std::vector<const SheepCharacter*> sheep;
  for (Character* c : map.characters) {
    if (auto* d = dynamic_cast<const DogCharacter*>(c)) {
      if (!dog) dog = d;
    } else if (auto* s = dynamic_cast<const SheepCharacter*>(c)) {
      if (s->state < kSheepStateJumping) sheep.push_back(s);
    }
  }
  if (barkCooldown_ > 0) --barkCooldown_;
  if (!dog) return keys;

  std::vector<Goal> goals;
  for (const auto& condition : map.winConditions) {
    if (auto* area = dynamic_cast<const AreaCondition*>(condition.get())) {
      if (area->areas.empty()) continue;
      Goal g{area};
      for (const SheepCharacter* s : sheep) {
        if (s->kindId != area->kindId) continue;
        for (const Area& a : area->areas) {
          if (Inside(a, s->x, s->y)) {
            ++g.inside;
            break;
          }
        }
      }
      goals.push_back(g);
    }
  }

  const bool pressed = barkHeld_;
  barkHeld_ = false;

  // Clearing the way into a pen comes first: up to the obstacle from the
  // dog's side, then a bark at a time until it falls.
  if (const Character* obstacle = GateObstacle(map, goals, *dog)) {
    float ox = dog->x - obstacle->x, oy = dog->y - obstacle->y;
    const float ol = Length(ox, oy);
    if (ol > 1) {
      ox /= ol;
      oy /= ol;
    }
    const float reach = static_cast<float>(dog->barkRadius) * 0.6f;
    keys = RunTo(*dog, obstacle->x + ox * reach, obstacle->y + oy * reach, 10);
    // Held against something on the way: a quarter turn for a while.
    if (detourFrames_ > 0) {
      --detourFrames_;
      keys = detour_;
    } else if (TrackStuck(*dog, keys)) {
      detour_ = HerderKeys();
      detour_.down = keys.right;
      detour_.left = keys.down;
      detour_.up = keys.left;
      detour_.right = keys.up;
      detourFrames_ = kDetourFrames;
      stuckFrames_ = 0;
      keys = detour_;
    }
    if (ol < static_cast<float>(dog->barkRadius) * 0.8f && barkCooldown_ == 0 && !pressed) {
      keys = HerderKeys();
      keys.bark = true;
      barkHeld_ = true;
      barkCooldown_ = kBarkPause;
    }
    return keys;
  }

  // The stray sheep nearest to a pen that still wants its kind.
  const SheepCharacter* target = nullptr;
  Point pen;
  float best = std::numeric_limits<float>::max();
  for (const SheepCharacter* s : sheep) {
    bool penned = false;
    for (const Goal& g : goals) {
      if (g.condition->kindId != s->kindId) continue;
      for (const Area& a : g.condition->areas) penned = penned || Inside(a, s->x, s->y);
    }
    if (penned) continue;
    for (const Goal& g : goals) {
      if (g.condition->kindId != s->kindId || g.inside >= g.condition->number) continue;
      for (const Area& a : g.condition->areas) {
        const Point m = Middle(a);
        const float d = Length(m.x - s->x, m.y - s->y);
        if (d < best) {
          best = d;
          target = s;
          pen = m;
        }
      }
    }
  }

  if (!target) return keys;

  // Behind the sheep, on the far side from where it should go.
  for (const Goal& g : goals) {
    if (g.condition->kindId != target->kindId) continue;
    for (const Area& a : g.condition->areas) {
      const Point m = Middle(a);
      if (m.x == pen.x && m.y == pen.y) pen = DriveTarget(map, a, Point{target->x, target->y});
    }
  }
  float ux = target->x - pen.x, uy = target->y - pen.y;
  const float ul = Length(ux, uy);
  if (ul < 1) return keys;
  ux /= ul;
  uy /= ul;
  Point behind{target->x + ux * kBehind, target->y + uy * kBehind};
  // Behind a sheep at the edge is off the dog's playfield: stand beside it.
  behind.x = std::fmin(std::fmax(behind.x, 32.0f), 768.0f);
  behind.y = std::fmin(std::fmax(behind.y, 212.0f), 576.0f);

  // Going round: when the way to the spot behind passes close by the sheep,
  // aim first for a point to the side of it, on the dog's side.
  Point aim = behind;
  const float sx = target->x - dog->x, sy = target->y - dog->y;
  const float toSheep = Length(sx, sy);
  const float dogAhead = (dog->x - target->x) * ux + (dog->y - target->y) * uy;
  if (dogAhead < kBehind * 0.6f && toSheep < kBehind * 2.2f) {
    // Perpendicular to the drive line, on the dog's side.
    const float side = (dog->x - target->x) * -uy + (dog->y - target->y) * ux;
    const float sign = side >= 0 ? 1.0f : -1.0f;
    aim.x = target->x + (-uy * sign) * kKeepClear * 1.2f + ux * kBehind * 0.5f;
    aim.y = target->y + (ux * sign) * kKeepClear * 1.2f + uy * kBehind * 0.5f;
  }
  keys = RunTo(*dog, aim.x, aim.y, 10);

  // Held toward the spot but going nowhere (scenery in the way): a bark from
  // where it stands still moves the sheep on.
  const bool stuck = TrackStuck(*dog, keys);

  // At the spot and lined up: bark (one press, then the button is let go).
  const float atSpot = Length(dog->x - behind.x, dog->y - behind.y);
  if ((atSpot < 16 || stuck) && barkCooldown_ == 0 && !pressed && toSheep < dog->barkRadius) {
    stuckFrames_ = 0;
    keys = HerderKeys();
    keys.bark = true;
    barkHeld_ = true;
    barkCooldown_ = kBarkPause;
  }
  return keys;
}
