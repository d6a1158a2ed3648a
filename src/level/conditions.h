// What a level file schedules and how it is won or lost: timed events that
// bring characters in later, and the conditions (enough characters of a kind
// in goal areas, too few of a kind left, time running out), each of which
// reports a progress fraction for the "Clear" percentage.
#pragma once

#include <memory>
#include <vector>

#include "core/geometry.h"
#include "level/character.h"

class GameEvent {
 public:
  int time = 0;  // the map's elapsed ticks at which the event fires
  virtual ~GameEvent() = default;
  virtual void Fire() {}
};

// Appends its character to the level when it fires.
class CharacterGameEvent : public GameEvent {
 public:
  std::unique_ptr<Character> character;
  void Fire() override;
};

class Condition {
 public:
  virtual ~Condition() = default;
  // 1 when the condition holds; the progress fraction goes to progressOut.
  // The base writes 100 and holds; every condition a level file builds
  // replaces it.
  virtual int Evaluate(float& progressOut);
  virtual void Update(float dt) { (void)dt; }
};

// Condition kinds by the "id" of a "win" or "lose" element.
constexpr int kAreaConditionId = 1;
constexpr int kNumberConditionId = 2;
constexpr int kTimeConditionId = 3;

// Enough characters of a kind stand in the goal areas.  Evaluating marks the
// characters it counts (which pens sheep), and a visible condition sends up
// sparkles from its areas.
class AreaCondition : public Condition {
 public:
  std::vector<Area> areas;
  int kindId = 0;
  int number = 0;
  float sparkleTimer = 0;
  int visible = 1;

  // Needing none holds at once and reports full progress.
  int Evaluate(float& progressOut) override;
  void Update(float dt) override;
};

// Fewer than `number` characters of a kind are left on the level.
class NumberConstraintCondition : public Condition {
 public:
  int kindId = 0;
  int number = 0;
  // With `number` 0 it never holds and reports no progress.
  int Evaluate(float& progressOut) override;
};

// The level has run for `limit` ticks.
class TimeCondition : public Condition {
 public:
  float elapsed = 0;
  float limit = 0;
  // A limit of 0 holds at once and reports full progress.
  int Evaluate(float& progressOut) override;
  void Update(float dt) override;
};
