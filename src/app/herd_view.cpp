/*
 * Builds one frame's view of a level and then shares the unpenned sheep out among the pens. LookAt
 * first collects a pen for each area condition that wants sheep. It then sorts the characters by
 * type, counts each pen's sheep of its kind, and marks sheep as penned only after every count is
 * known. AssignGoals later reads those penned flags and the pen counts, and pairs sheep with pens
 * greedily by the distances the caller supplies.
 */
#include "app/herd_view.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "level/bandit_character.h"
#include "level/character_factory.h"
#include "level/conditions.h"
#include "level/dog_character.h"
#include "level/eagle_character.h"
#include "level/fence_character.h"
#include "level/map.h"
#include "level/powerup_character.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"

// Relies on every state from jumping upward meaning the sheep is in motion.
bool HerdSheep::running() const { return state >= kSheepStateJumping; }

// Half-open box: with x 0 and width 10, a point at 9.9 is inside but one at 10 is not.
bool InsideArea(const Area& a, float x, float y) {
  return x >= static_cast<float>(a.x) && x < static_cast<float>(a.x + a.width) && y >= static_cast<float>(a.y) &&
         y < static_cast<float>(a.y + a.height);
}

bool InsideGoal(const HerdGoal& goal, float x, float y) {
  for (const Area& a : goal.condition->areas) {
    if (InsideArea(a, x, y)) return true;
  }
  return false;
}

HerdView LookAt(const Map& map) {
  HerdView view;
  view.clock = map.elapsed;
  for (const auto& condition : map.winConditions) {
    auto* area = dynamic_cast<const AreaCondition*>(condition.get());
    // Conditions that are not area conditions, that have no areas or that want no sheep give no
    // pen.
    if (!area || area->areas.empty() || area->number <= 0) continue;
    HerdGoal goal;
    goal.condition = area;
    goal.kind = area->kindId;
    goal.number = area->number;
    view.goals.push_back(goal);
  }
  for (Character* c : map.characters) {
    if (auto* dog = dynamic_cast<const DogCharacter*>(c)) {
      // Only the first dog in the character list is seen.
      if (!view.dog) view.dog = dog;
    } else if (auto* s = dynamic_cast<const SheepCharacter*>(c)) {
      // A pen counts every sheep of its kind in it, carried ones too.
      for (HerdGoal& g : view.goals) {
        if (g.kind == s->kindId && InsideGoal(g, s->x, s->y)) ++g.inside;
      }
      // Carried or taken sheep still count toward a pen above, but they are not sheep on the
      // ground.
      if (s->state == kSheepStateCarried || s->state == kSheepStateTaken) continue;
      HerdSheep h;
      h.sheep = s;
      h.x = s->x;
      h.y = s->y;
      h.kind = s->kindId;
      h.state = s->state;
      view.sheep.push_back(h);
    } else if (auto* w = dynamic_cast<const WolfCharacter*>(c)) {
      view.wolves.push_back(w);
    } else if (auto* b = dynamic_cast<const BanditCharacter*>(c)) {
      view.bandits.push_back(b);
    } else if (auto* e = dynamic_cast<const EagleCharacter*>(c)) {
      view.eagles.push_back(e);
    } else if (dynamic_cast<const PowerupCharacter*>(c)) {
      view.powerups.push_back(c);
    } else if (dynamic_cast<const TreeCharacter*>(c) || dynamic_cast<const FenceCharacter*>(c)) {
      // A tree or fence worn to zero hit points is no longer barkable.
      if (c->hitPoints > 0) view.barkables.push_back(c);
    }
  }
  // This runs after the loop because surplus depends on every pen's full count: a pen wanting 3
  // that holds 4 pens none of them.
  for (HerdSheep& h : view.sheep) {
    for (const HerdGoal& g : view.goals) {
      if (g.kind == h.kind && !g.surplus() && InsideGoal(g, h.x, h.y)) h.penned = true;
    }
  }
  return view;
}

void AssignGoals(HerdView& view, const std::function<float(int, int)>& distance) {
  // How many more each pen still lacks beyond the sheep it holds.
  std::vector<int> lacking(view.goals.size());
  for (size_t g = 0; g < view.goals.size(); ++g) {
    int held = 0;
    for (const HerdSheep& h : view.sheep) {
      if (h.penned && h.kind == view.goals[g].kind && InsideGoal(view.goals[g], h.x, h.y)) ++held;
    }
    // A surplus pen holds no penned sheep, so it lacks its whole number: wanting 3 and holding 4
    // gives 3.
    lacking[g] = std::max(0, view.goals[g].number - held);
  }
  std::vector<std::tuple<float, int, int>> pairs;  // distance, sheep, goal
  std::vector<float> nearest(view.sheep.size(), std::numeric_limits<float>::max());
  for (size_t s = 0; s < view.sheep.size(); ++s) {
    if (view.sheep[s].penned) continue;
    for (size_t g = 0; g < view.goals.size(); ++g) {
      if (view.goals[g].kind != view.sheep[s].kind) continue;
      const float d = distance(static_cast<int>(s), static_cast<int>(g));
      // A negative distance means there is no way, so no pair is made.
      if (d < 0) continue;
      pairs.emplace_back(d, static_cast<int>(s), static_cast<int>(g));
      if (d < nearest[s]) {
        nearest[s] = d;
        // The nearest pen, for a sheep that ends up a spare.
        view.sheep[s].goal = static_cast<int>(g);
        // This is the default, which a promise below overrides. A sheep with no pair at all keeps
        // goal -1.
        view.sheep[s].spare = true;
      }
    }
  }
  // Tuples sort by distance first, and ties go to the lower sheep index, then the lower pen index.
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> given(view.sheep.size(), false);
  for (const auto& [d, s, g] : pairs) {
    (void)d;
    // Each sheep is given at most once, and a pen takes no more once it lacks none.
    if (given[s] || lacking[g] <= 0) continue;
    given[s] = true;
    --lacking[g];
    view.sheep[s].goal = g;
    view.sheep[s].spare = false;
  }
}
