// Marks on a level that read without colour: a rope-like outline of light and
// dark dashes round every pen, a turning ring of light and dark beads under
// every danger (a wolf on the prowl, a bandit after a sheep, a sheep seized by
// the eagle), which throbs while a sheep is being taken, and then a bobbing
// warning badge above the taker (over the eagle carrying a sheep, the badge
// alone).  They only draw: nothing of the level changes.
#pragma once

#include <vector>

#include "core/geometry.h"
#include "level/character.h"

class Map;

// How dangerous a character is for the flock right now.
constexpr int kDangerNone = 0;
constexpr int kDangerProwling = 1;  // a wolf that may run at a sheep
constexpr int kDangerTaking = 2;    // a sheep is being seized or carried off
int DangerOf(const Character& c);

// The pens: the areas of the level's visible win conditions, each once.
std::vector<Area> PenAreas(const Map& map);

// The outline's band and the width of its dashes, in pixels.
constexpr int kPenRopeWidth = 6;
constexpr int kPenDashLength = 10;

// A character that is dangerous, or in danger, now.
struct Danger {
  const Character* who;
  int level;    // kDangerProwling or kDangerTaking
  bool flying;  // the eagle: its point on the ground is only its shadow
};
// The level's dangers, in list order: found once a frame for the rings and
// the badges.
std::vector<Danger> DangersOf(const Map& map);

// `time` in ticks moves the rings and badges; the global tint dims them with
// the scene.  The outlines and rings lie on the ground, under the characters;
// the badges go over them.
void DrawPenOutlines(const Map& map);
void DrawDangerMarks(const std::vector<Danger>& dangers, float time);
void DrawDangerBadges(const std::vector<Danger>& dangers, float time);
