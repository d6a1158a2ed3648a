#include "app/herd_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "level/bar_character.h"
#include "level/character.h"
#include "level/conditions.h"
#include "level/dog_character.h"
#include "level/fence_character.h"
#include "level/map.h"
#include "level/patch_characters.h"
#include "level/sheep_character.h"
#include "platform/services.h"

namespace {

constexpr float kDiagonal = 1.41421356f;
// Extra pixels of way, per cell, through a fence or a tree still standing:
// a fence takes seven barks, a tree three.
constexpr float kFencePenalty = 90;
constexpr float kTreePenalty = 35;
// Sheep steer their look-ahead point off any scenery centre nearer than this.
constexpr float kSheepShyReach = 64;
constexpr float kSheepShyCost = 0.12f;
// How slow ground is for sheep running from a bark and for the dog: the
// ratio of the usual top speed to what a patch holds them to.
constexpr float kSheepInSwamp = 3.0f;
constexpr float kSheepInGrass = 1.9f;
constexpr float kDogInPatch = 1.25f;
// Pixels kept clear around scenery, so that a cell counted free really is.
constexpr int kClearance = 2;
// A running sheep jumps a bar from nearer its centre than this (and less
// than this much above or below it); the way across counts for sheep on
// rows a little nearer.
constexpr float kJumpReach = 96;
constexpr float kJumpLevel = 28;
constexpr float kJumpRows = 22;
constexpr float kJumpCost = 30;
// A sheep steers by a point this far ahead, pushed off scenery centres and
// other sheep nearer than these.
constexpr float kSteerLookAhead = 32;
constexpr float kSteerSceneryPush = 64;
constexpr float kSteerSheepPush = 32;
// Steps of a guessed run, and how early in its run a sheep can still jump.
constexpr float kRunStep = 5;
constexpr float kJumpWindow = 30;
// A place where the dog cannot get behind a sheep, within this angle
// (radians) of straight behind, makes the way through it this much longer
// per cell.
constexpr float kBehindTurn = 0.8f;
constexpr float kTrapCost = 150;
// A sheep wedged where the grid, which keeps clear of everything, has no
// room is taken to stand in the nearest cell that has, this many cells off
// at most.
constexpr int kSheepReachCells = 6;
// A straight run is checked this far either side of its line.
constexpr float kLineSlack = 5;
// A way through penned sheep costs this much more per cell: barks push them
// deeper into their pen.
constexpr float kPennedCost = 60;
// Penned sheep are placed to this many pixels in telling whether they moved.
constexpr int kPennedStep = 5;

}  // namespace

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 Unit(Vec2 v) {
  const float l = Length(v);
  if (l < 1e-4f) return Vec2{};
  return Vec2{v.x / l, v.y / l};
}

int HerdGrid::CellAt(float x, float y) const {
  if (x < 0 || y < kTop) return -1;
  const int i = static_cast<int>(x) / kCell, j = (static_cast<int>(y) - kTop) / kCell;
  if (i >= kCols || j >= kRows) return -1;
  return j * kCols + i;
}

Vec2 HerdGrid::Centre(int cell) const {
  return Vec2{static_cast<float>((cell % kCols) * kCell + kCell / 2),
              static_cast<float>(kTop + (cell / kCols) * kCell + kCell / 2)};
}

bool HerdGrid::DogCanStand(float x, float y) const {
  const int c = CellAt(x, y);
  return c >= 0 && !dogBlock_.empty() && dogBlock_[c] == 0;
}

bool HerdGrid::SheepCanStand(float x, float y) const {
  const int c = CellAt(x, y);
  return c >= 0 && !sheepBlock_.empty() && sheepBlock_[c] == 0;
}

bool HerdGrid::SheepCanStandOnGround(float x, float y) const {
  const int c = CellAt(x, y);
  return c >= 0 && !sheepGround_.empty() && sheepGround_[c] == 0;
}

namespace {
int NearestFree(const HerdGrid& grid, const std::vector<unsigned char>& block, float x, float y, int reach) {
  if (block.empty()) return -1;
  const int ci = std::clamp(static_cast<int>(x) / HerdGrid::kCell, 0, HerdGrid::kCols - 1);
  const int cj = std::clamp((static_cast<int>(y) - HerdGrid::kTop) / HerdGrid::kCell, 0, HerdGrid::kRows - 1);
  if (block[cj * HerdGrid::kCols + ci] == 0 && grid.CellAt(x, y) >= 0) return cj * HerdGrid::kCols + ci;
  int best = -1;
  float bestD = HerdGrid::kFar;
  for (int j = cj - reach; j <= cj + reach; ++j) {
    for (int i = ci - reach; i <= ci + reach; ++i) {
      if (i < 0 || j < 0 || i >= HerdGrid::kCols || j >= HerdGrid::kRows) continue;
      const int c = j * HerdGrid::kCols + i;
      if (block[c] != 0) continue;
      const Vec2 m = grid.Centre(c);
      const float d = (m.x - x) * (m.x - x) + (m.y - y) * (m.y - y);
      if (d < bestD) {
        bestD = d;
        best = c;
      }
    }
  }
  return best;
}
}  // namespace

int HerdGrid::NearestDogCell(float x, float y, int reach) const { return NearestFree(*this, dogBlock_, x, y, reach); }

int HerdGrid::NearestSheepCell(float x, float y, int reach) const {
  return NearestFree(*this, sheepBlock_, x, y, reach);
}

int HerdGrid::NearestSheepGroundCell(float x, float y, int reach) const {
  return NearestFree(*this, sheepGround_, x, y, reach);
}

void HerdGrid::Update(const Map& map, const HerdView& view) {
  // What the ground depends on: every piece of scenery and patch, and the
  // sizes of the dog and the sheep.
  std::vector<float> signature;
  // The smallest breed's size: a way one breed can take is a way.
  int sheepHalfW = 12, sheepHalfH = 10;
  bool sized = false;
  for (const HerdSheep& h : view.sheep) {
    sheepHalfW = sized ? std::min(sheepHalfW, h.sheep->halfWidth) : h.sheep->halfWidth;
    sheepHalfH = sized ? std::min(sheepHalfH, h.sheep->halfHeight) : h.sheep->halfHeight;
    sized = true;
  }
  signature.push_back(static_cast<float>(sheepHalfW));
  signature.push_back(static_cast<float>(sheepHalfH));
  if (view.dog) {
    signature.push_back(static_cast<float>(view.dog->halfWidth));
    signature.push_back(static_cast<float>(view.dog->halfHeight));
  }
  for (Character* c : map.characters) {
    const bool patch = dynamic_cast<const GrassCharacter*>(c) || dynamic_cast<const SwampCharacter*>(c);
    if (c->group != kGroupScenery && !patch) continue;
    signature.insert(signature.end(), {static_cast<float>(c->kindId), c->x, c->y, static_cast<float>(c->hitPoints)});
  }
  // Penned sheep stand in the way of the others.
  std::vector<int> penned;
  for (const HerdSheep& h : view.sheep) {
    if (!h.penned) continue;
    penned.push_back(static_cast<int>(h.x) / kPennedStep);
    penned.push_back(static_cast<int>(h.y) / kPennedStep);
  }
  if (signature == signature_ && !dogBlock_.empty()) {
    if (penned != penned_) MarkPenned(view, penned);
    return;
  }
  signature_ = signature;

  sheepHalfW_ = sheepHalfW;
  sheepHalfH_ = sheepHalfH;
  const int dogHalfW = view.dog ? view.dog->halfWidth : 20, dogHalfH = view.dog ? view.dog->halfHeight : 11;
  const int dogOffX = view.dog ? view.dog->boxOffsetX : 0, dogOffY = view.dog ? view.dog->boxOffsetY : 0;
  dogBlock_.assign(kCells, 0);
  sheepGround_.assign(kCells, 0);
  dogBarkable_.assign(kCells, -1);
  sheepBarkable_.assign(kCells, -1);
  dogCost_.assign(kCells, 1.0f);
  sheepCost_.assign(kCells, 1.0f);
  sheepShy_.assign(kCells, 0.0f);
  barkables_ = view.barkables;
  jumps_.clear();
  bars_.clear();
  scenery_.clear();

  const float sheepLeft = static_cast<float>(kPlayfieldLeft + kSheepEdgeMargin * sheepHalfW);
  const float sheepRight = static_cast<float>(kPlayfieldLeft + kPlayfieldWidth - kSheepEdgeMargin * sheepHalfW);
  const float sheepTop = static_cast<float>(kPlayfieldTop + kSheepEdgeMargin * sheepHalfH);
  const float sheepBottom = static_cast<float>(kPlayfieldTop + kPlayfieldHeight - kSheepEdgeMargin * sheepHalfH);
  for (int c = 0; c < kCells; ++c) {
    const Vec2 m = Centre(c);
    if (m.x < dogHalfW + 1 || m.x > kPlayfieldWidth - dogHalfW - 1 || m.y < kPlayfieldTop + dogHalfH + 1 ||
        m.y > kPlayfieldTop + kPlayfieldHeight - dogHalfH - 1) {
      dogBlock_[c] = 1;
    }
    if (m.x < sheepLeft + 1 || m.x > sheepRight - 1 || m.y < sheepTop + 1 || m.y > sheepBottom - 1) sheepGround_[c] = 1;
  }

  // Marks the cells whose centre would put a box of half size (hw, hh),
  // offset by (ox, oy), over `box`.
  auto mark = [&](const Area& box, int hw, int hh, int ox, int oy, int barkable, std::vector<unsigned char>& block,
                  std::vector<int>& owner) {
    const float left = static_cast<float>(box.x - hw - ox - kClearance);
    const float right = static_cast<float>(box.x + box.width + hw - ox + kClearance);
    const float top = static_cast<float>(box.y - hh - oy - kClearance);
    const float bottom = static_cast<float>(box.y + box.height + hh - oy + kClearance);
    for (int c = 0; c < kCells; ++c) {
      const Vec2 m = Centre(c);
      if (m.x <= left || m.x >= right || m.y <= top || m.y >= bottom) continue;
      if (barkable < 0) {
        block[c] = 1;
      } else if (block[c] == 0) {
        block[c] = 2;
        owner[c] = barkable;
      }
    }
  };

  for (Character* c : map.characters) {
    if (dynamic_cast<const GrassCharacter*>(c) || dynamic_cast<const SwampCharacter*>(c)) {
      const Character* patch = c;
      // A patch holds back whoever has its centre in the box that starts at
      // the patch's centre and is its half size.
      const bool swamp = dynamic_cast<const SwampCharacter*>(c) != nullptr;
      for (int cell = 0; cell < kCells; ++cell) {
        const Vec2 m = Centre(cell);
        const bool sheepIn = m.x > patch->x - sheepHalfW && m.x < patch->x + patch->halfWidth &&
                             m.y > patch->y - sheepHalfH && m.y < patch->y + patch->halfHeight;
        const bool dogIn = m.x > patch->x - dogHalfW && m.x < patch->x + patch->halfWidth &&
                           m.y > patch->y - dogHalfH && m.y < patch->y + patch->halfHeight;
        if (sheepIn) sheepCost_[cell] = std::max(sheepCost_[cell], swamp ? kSheepInSwamp : kSheepInGrass);
        if (dogIn) dogCost_[cell] = std::max(dogCost_[cell], kDogInPatch);
      }
      continue;
    }
    if (c->group != kGroupScenery) continue;
    int barkable = -1;
    for (size_t i = 0; i < barkables_.size(); ++i) {
      if (barkables_[i] == c) barkable = static_cast<int>(i);
    }
    const Area box = c->Box();
    scenery_.push_back(Vec2{static_cast<float>(TruncToInt(c->x)), static_cast<float>(TruncToInt(c->y))});
    mark(box, dogHalfW, dogHalfH, dogOffX, dogOffY, barkable, dogBlock_, dogBarkable_);
    mark(box, sheepHalfW, sheepHalfH, 0, 0, barkable, sheepGround_, sheepBarkable_);
    for (int cell = 0; cell < kCells; ++cell) {
      const Vec2 m = Centre(cell);
      const float d = Length(Vec2{m.x - c->x, m.y - c->y});
      if (d < kSheepShyReach) sheepShy_[cell] += (kSheepShyReach - d) * kSheepShyCost;
    }
  }

  // Bars: a sheep running from a bark near one, level with it, jumps it.
  for (Character* c : map.characters) {
    if (!dynamic_cast<const BarCharacter*>(c)) continue;
    bars_.push_back(Vec2{c->x, c->y});
    const Area box = c->Box();
    for (int j = 0; j < kRows; ++j) {
      const float cy = static_cast<float>(kTop + j * kCell + kCell / 2);
      if (std::fabs(cy - c->y) >= kJumpRows) continue;
      int from = -1, to = -1;
      for (int i = (box.x - 1) / kCell; i >= 0 && i > (box.x - 1) / kCell - 5; --i) {
        const int cell = j * kCols + i;
        if (sheepGround_[cell] == 0) {
          from = cell;
          break;
        }
      }
      for (int i = (box.x + box.width) / kCell + 1; i < kCols && i < (box.x + box.width) / kCell + 6; ++i) {
        const int cell = j * kCols + i;
        if (sheepGround_[cell] == 0) {
          to = cell;
          break;
        }
      }
      if (from < 0 || to < 0) continue;
      if (c->x - Centre(from).x > kJumpReach - 6 || Centre(to).x - c->x > kJumpReach - 6) continue;
      const float cost = Centre(to).x - Centre(from).x + kJumpCost;
      jumps_.push_back({from, to, cost});
      jumps_.push_back({to, from, cost});
    }
  }
  MarkPenned(view, penned);
}

void HerdGrid::MarkPenned(const HerdView& view, const std::vector<int>& penned) {
  penned_ = penned;
  sheepFields_.clear();
  ++version_;
  sheepBlock_ = sheepGround_;
  sheepPenned_.assign(kCells, 0.0f);
  for (const HerdSheep& h : view.sheep) {
    if (!h.penned) continue;
    const float reachX = static_cast<float>(h.sheep->halfWidth + sheepHalfW_);
    const float reachY = static_cast<float>(h.sheep->halfHeight + sheepHalfH_);
    for (int c = 0; c < kCells; ++c) {
      const Vec2 m = Centre(c);
      if (std::fabs(m.x - h.x) < reachX && std::fabs(m.y - h.y) < reachY) {
        sheepBlock_[c] = 1;
        sheepPenned_[c] = kPennedCost;
      }
    }
  }
}

void HerdGrid::Spread(std::vector<float>& dist, std::vector<int>* from, const std::vector<int>& sources,
                      bool forSheep, const std::vector<float>* extra, bool around) const {
  dist.assign(kCells, kFar);
  if (from) from->assign(kCells, -1);
  const std::vector<unsigned char>& block = forSheep ? sheepGround_ : dogBlock_;
  const std::vector<int>& owner = forSheep ? sheepBarkable_ : dogBarkable_;
  const std::vector<float>& factor = forSheep ? sheepCost_ : dogCost_;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  for (int s : sources) {
    if (s < 0) continue;
    dist[s] = 0;
    open.push({0.0f, s});
  }
  auto enter = [&](int c, float step) {
    float cost = step * factor[c];
    if (forSheep) cost += (sheepShy_[c] + sheepPenned_[c]) * step / kCell;
    if (extra) cost += (*extra)[c] * step / kCell;
    if (block[c] == 2) {
      const bool fence = dynamic_cast<const FenceCharacter*>(barkables_[owner[c]]) != nullptr;
      cost += (fence ? kFencePenalty : kTreePenalty) * step / kCell;
    }
    return cost;
  };
  static constexpr int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!open.empty()) {
    const auto [d, c] = open.top();
    open.pop();
    if (d > dist[c]) continue;
    const int i = c % kCols, j = c / kCols;
    for (int k = 0; k < 8; ++k) {
      const int ni = i + kDi[k], nj = j + kDj[k];
      if (ni < 0 || nj < 0 || ni >= kCols || nj >= kRows) continue;
      const int n = nj * kCols + ni;
      if (block[n] == 1 || (around && block[n] == 2)) continue;
      if (k >= 4 && (block[j * kCols + ni] == 1 || block[nj * kCols + i] == 1)) continue;
      const float nd = d + enter(n, k >= 4 ? kCell * kDiagonal : static_cast<float>(kCell));
      if (nd < dist[n]) {
        dist[n] = nd;
        if (from) (*from)[n] = c;
        open.push({nd, n});
      }
    }
    if (!forSheep) continue;
    for (const Jump& jump : jumps_) {
      if (jump.from != c) continue;
      const float nd = d + jump.cost;
      if (nd < dist[jump.to]) {
        dist[jump.to] = nd;
        open.push({nd, jump.to});
      }
    }
  }
}

const HerdGrid::Field& HerdGrid::SheepField(int goal, const HerdView& view) {
  const void* key = &view.goals[goal].condition->areas;
  auto found = sheepFields_.find(key);
  if (found != sheepFields_.end()) return found->second;
  std::vector<int> sources;
  // Cells well inside the pen, so that a sheep there is surely counted.
  for (int shrink : {5, 0}) {
    for (int c = 0; c < kCells; ++c) {
      if (sheepGround_[c] == 1) continue;
      const Vec2 m = Centre(c);
      for (const Area& a : view.goals[goal].condition->areas) {
        Area inner{a.x + shrink, a.y + shrink, a.width - 2 * shrink, a.height - 2 * shrink};
        if (InsideArea(inner, m.x, m.y)) {
          sources.push_back(c);
          break;
        }
      }
    }
    if (!sources.empty()) break;
  }
  Field& field = sheepFields_[key];
  Spread(field.dist, nullptr, sources, true, nullptr);
  // Where the dog cannot stand anywhere behind a sheep (seen from its way
  // on), no bark drives it: such places cost the ways through them dearly,
  // and barks that send sheep into them count against them.
  std::vector<float> traps(kCells, 0.0f);
  bool anyTrap = false;
  for (int c = 0; c < kCells; ++c) {
    if (sheepGround_[c] != 0 || field.dist[c] <= 0 || field.dist[c] >= kFar) continue;
    const std::vector<int> next = Descend(field, c, 2);
    if (next.empty()) continue;
    const Vec2 m = Centre(c), to = Centre(next.back());
    const float ahead = std::atan2(to.y - m.y, to.x - m.x);
    bool reachable = false;
    for (float turn : {0.0f, kBehindTurn / 2, -kBehindTurn / 2, kBehindTurn, -kBehindTurn}) {
      for (float back : {30.0f, 45.0f, 60.0f, 80.0f}) {
        reachable = reachable || DogCanStand(m.x - std::cos(ahead + turn) * back, m.y - std::sin(ahead + turn) * back);
      }
    }
    if (!reachable) {
      traps[c] = kTrapCost;
      anyTrap = true;
    }
  }
  if (anyTrap) Spread(field.dist, nullptr, sources, true, &traps);
  return field;
}

std::vector<int> HerdGrid::Descend(const Field& field, int cell, int steps) const {
  std::vector<int> way;
  int c = cell;
  for (int s = 0; s < steps && c >= 0 && field.dist[c] > 0; ++s) {
    int best = -1;
    float bestD = field.dist[c];
    const int i = c % kCols, j = c / kCols;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        const int ni = i + di, nj = j + dj;
        if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= kCols || nj >= kRows) continue;
        const int n = nj * kCols + ni;
        if (field.dist[n] < bestD) {
          bestD = field.dist[n];
          best = n;
        }
      }
    }
    for (const Jump& jump : jumps_) {
      if (jump.from == c && field.dist[jump.to] < bestD) {
        bestD = field.dist[jump.to];
        best = jump.to;
      }
    }
    if (best < 0) break;
    way.push_back(best);
    c = best;
  }
  return way;
}

float HerdGrid::SheepDistance(int goal, const HerdView& view, float x, float y) {
  const Field& field = SheepField(goal, view);
  const int c = NearestSheepGroundCell(x, y, kSheepReachCells);
  if (c < 0 || field.dist[c] >= kFar) return kFar;
  if (InsideGoal(view.goals[goal], x, y)) return 0;
  return field.dist[c];
}

Vec2 HerdGrid::SheepWay(int goal, const HerdView& view, float x, float y) {
  const Field& field = SheepField(goal, view);
  const int c = NearestSheepGroundCell(x, y, kSheepReachCells);
  if (c < 0 || field.dist[c] >= kFar) return Vec2{};
  if (field.dist[c] <= 0) {
    // In a cell of the pen: on toward the middle of the cell, if not yet in.
    if (InsideGoal(view.goals[goal], x, y)) return Vec2{};
    const Vec2 m = Centre(c);
    return Unit(Vec2{m.x - x, m.y - y});
  }
  const std::vector<int> way = Descend(field, c, 5);
  if (way.empty()) return Vec2{};
  const Vec2 m = Centre(way.back());
  return Unit(Vec2{m.x - x, m.y - y});
}

Vec2 HerdGrid::Steered(Vec2 at, float heading, const std::vector<Vec2>* others) const {
  Vec2 t{at.x + kSteerLookAhead * std::cos(heading), at.y + kSteerLookAhead * std::sin(heading)};
  auto push = [&](Vec2 o, float radius) {
    const float d = Length(Vec2{t.x - o.x, t.y - o.y});
    if (d <= 0 || d >= radius) return;
    t.x += (t.x - o.x) / d * (radius - d);
    t.y += (t.y - o.y) / d * (radius - d);
  };
  for (const Vec2& o : scenery_) push(o, kSteerSceneryPush);
  if (others) {
    for (const Vec2& o : *others) push(o, kSteerSheepPush);
  }
  return Unit(Vec2{t.x - at.x, t.y - at.y});
}

float HerdGrid::SheepRunEnd(int goal, const HerdView& view, float x, float y, float heading, float run) {
  const Field& field = SheepField(goal, view);
  auto freeAt = [&](float px, float py) {
    const int c = CellAt(px, py);
    return c >= 0 && sheepBlock_[c] == 0;
  };
  // A sheep pressed against something stands where the grid, which keeps a
  // little clear of everything, has no room: it runs from the nearest place
  // that has.
  if (!freeAt(x, y)) {
    const int start = NearestSheepCell(x, y, kSheepReachCells);
    if (start >= 0) {
      x = Centre(start).x;
      y = Centre(start).y;
    }
  }
  Vec2 way{std::cos(heading), std::sin(heading)};
  for (float gone = 0; gone < run;) {
    if (InsideGoal(view.goals[goal], x, y)) return 0;
    // Early in its run, a sheep near a bar and level with it, heading its
    // way, jumps it and lands as far beyond it (its run ends there).
    if (gone < kJumpWindow) {
      for (const Vec2& bar : bars_) {
        if (Length(Vec2{x - bar.x, y - bar.y}) >= kJumpReach || std::fabs(y - bar.y) >= kJumpLevel) continue;
        if ((x < bar.x && way.x > 0) || (x > bar.x && way.x < 0)) {
          x = 2 * bar.x - x;
          gone = run;
          break;
        }
      }
      if (gone >= run) break;
    }
    way = Steered(Vec2{x, y}, heading, nullptr);
    const float dx = way.x * kRunStep, dy = way.y * kRunStep;
    const int here = CellAt(x, y);
    if (freeAt(x + dx, y + dy)) {
      x += dx;
      y += dy;
    } else if (std::fabs(dx) > 0.5f && freeAt(x + dx, y)) {
      x += dx;
    } else if (std::fabs(dy) > 0.5f && freeAt(x, y + dy)) {
      y += dy;
    } else {
      break;
    }
    gone += kRunStep * (here >= 0 ? sheepCost_[here] : 1.0f);
  }
  if (InsideGoal(view.goals[goal], x, y)) return 0;
  const int c = NearestSheepGroundCell(x, y, kSheepReachCells);
  return c < 0 ? kFar : field.dist[c];
}

const Character* HerdGrid::BarkableOnSheepWay(int goal, const HerdView& view, float x, float y) {
  const Field& field = SheepField(goal, view);
  const int c = NearestSheepGroundCell(x, y, kSheepReachCells);
  if (c < 0 || field.dist[c] >= kFar) return nullptr;
  for (int cell : Descend(field, c, 120)) {
    if (sheepBlock_[cell] == 2) return barkables_[sheepBarkable_[cell]];
  }
  return nullptr;
}

void HerdGrid::PlanDog(float dogX, float dogY, const std::vector<float>& extra, bool around) {
  dogExtra_ = extra;
  dogSource_ = NearestDogCell(dogX, dogY, 3);
  if (dogSource_ < 0) {
    // Standing where the grid thinks it cannot (right against something):
    // the nearest cell that is only held by a tree or fence, or any.
    dogSource_ = CellAt(dogX, dogY);
  }
  Spread(dogDist_, &dogFrom_, {dogSource_}, false, &dogExtra_, around);
}

float HerdGrid::DogDistance(float x, float y) const {
  const int c = NearestDogCell(x, y, 2);
  if (c < 0 || dogDist_.empty()) return kFar;
  return dogDist_[c];
}

bool HerdGrid::DogLineClear(Vec2 a, Vec2 b, float extraLimit) const {
  const float l = Length(Vec2{b.x - a.x, b.y - a.y});
  const int n = static_cast<int>(l / 4) + 1;
  for (int k = 1; k <= n; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(n);
    const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
    // The cells round the point, not only its own: a point off its cell's
    // centre may put the dog's box over what the next cell holds.
    for (float ox : {-kLineSlack, kLineSlack}) {
      for (float oy : {-kLineSlack, kLineSlack}) {
        const int c = CellAt(x + ox, y + oy);
        if (c < 0 || dogBlock_[c] != 0) return false;
        if (!dogExtra_.empty() && dogExtra_[c] > extraLimit + 0.5f) return false;
      }
    }
  }
  return true;
}

Vec2 HerdGrid::DogWaypoint(float dogX, float dogY, float x, float y) const {
  const Vec2 dog{dogX, dogY}, goal{x, y};
  const int t = NearestDogCell(x, y, 3);
  if (t < 0 || dogDist_.empty() || dogDist_[t] >= kFar) return goal;
  std::vector<int> way;
  for (int c = t; c >= 0 && c != dogSource_; c = dogFrom_[c]) way.push_back(c);
  std::reverse(way.begin(), way.end());
  if (way.empty()) return goal;
  // The farthest point of the way (within a dozen cells) that a straight
  // run reaches without cutting through what the way goes round.
  float extraLimit = dogSource_ >= 0 && !dogExtra_.empty() ? dogExtra_[dogSource_] : 0;
  Vec2 aim = Centre(way.front());
  const size_t reach = std::min<size_t>(way.size(), 12);
  for (size_t k = 0; k < reach; ++k) {
    if (!dogExtra_.empty()) extraLimit = std::max(extraLimit, dogExtra_[way[k]]);
    const bool last = k + 1 == way.size();
    const Vec2 point = last && DogCanStand(x, y) ? goal : Centre(way[k]);
    if (DogLineClear(dog, point, extraLimit)) aim = point;
  }
  return aim;
}

const Character* HerdGrid::BarkableOnDogWay(float x, float y) const {
  const int t = NearestDogCell(x, y, 3);
  if (t < 0 || dogDist_.empty() || dogDist_[t] >= kFar) return nullptr;
  const Character* found = nullptr;
  for (int c = t; c >= 0 && c != dogSource_; c = dogFrom_[c]) {
    if (dogBlock_[c] == 2) found = barkables_[dogBarkable_[c]];
  }
  return found;
}
