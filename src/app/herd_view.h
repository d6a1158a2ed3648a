// What the built-in herder sees of a level in one frame, as a player sees it:
// where the dog, the sheep, the predators, the trees and fences, the fallen
// power-ups and the pens are, what each one visibly does, and which sheep a
// pen already holds.
#pragma once

#include <functional>
#include <vector>

#include "core/geometry.h"

class Map;
class Character;
class DogCharacter;
class SheepCharacter;
class WolfCharacter;
class BanditCharacter;
class EagleCharacter;
class AreaCondition;

// The dog's running pace in pixels per tick at the slowest upgrade, and how
// far inside its bark's reach it barks at what moves.
constexpr float kDogPace = 1.9f;
constexpr float kBarkReachMargin = 8;
constexpr float kHerdPi = 3.14159265f;

// A pen: the areas of a condition that wants sheep of one kind.
struct HerdGoal {
  const AreaCondition* condition = nullptr;
  int kind = 0;
  int number = 0;
  int inside = 0;  // sheep of its kind in its areas now
  // More sheep than it needs stand in it, so none of them is held there.
  bool surplus() const { return inside > number; }
  // Still wants sheep.
  bool open() const { return inside < number; }
};

struct HerdSheep {
  const SheepCharacter* sheep = nullptr;
  float x = 0, y = 0;
  int kind = 0;
  int state = 0;
  // Stands in a pen of its kind that holds it (no surplus): it cannot leave.
  bool penned = false;
  // The pen it is brought to (an index into `goals`), -1 for none.
  int goal = -1;
  // Brought along only because it is there: its pen is already promised
  // enough sheep.
  bool spare = false;
  // Still running from a bark (or jumping): a bark does not reach it now.
  bool running() const;
};

struct HerdView {
  const DogCharacter* dog = nullptr;
  std::vector<HerdSheep> sheep;  // on the ground: not carried off or taken
  std::vector<const WolfCharacter*> wolves;
  std::vector<const BanditCharacter*> bandits;
  std::vector<const EagleCharacter*> eagles;
  std::vector<const Character*> powerups;
  // Trees and fences that barks still wear down.
  std::vector<const Character*> barkables;
  std::vector<HerdGoal> goals;
  float clock = 0;  // the level's time in ticks, as its clock shows it
};

HerdView LookAt(const Map& map);

// What the dog is to do this frame: run to a spot and, when `bark` is set,
// bark as soon as it can.
struct HerdJob {
  const char* what = "";  // for traces
  bool active = false;
  float x = 0, y = 0;
  float stopWithin = 6;  // close enough to the spot
  bool bark = false;
  // Runs straight at the spot, not round the sheep (saving one is urgent).
  bool hurry = false;
};

// Gives the sheep that are not penned their pens: by the distance that
// `distance(sheepIndex, goalIndex)` gives (negative: no way there), nearest
// pairs first, until each pen is promised as many as it still lacks.  The
// rest go to their nearest pen of their kind as spares.
void AssignGoals(HerdView& view, const std::function<float(int, int)>& distance);

bool InsideArea(const Area& a, float x, float y);
bool InsideGoal(const HerdGoal& goal, float x, float y);
