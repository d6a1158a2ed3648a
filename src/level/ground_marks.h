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

// `time` in ticks moves the rings and badges; the global tint dims them with
// the scene.  The outlines and rings lie on the ground, under the characters;
// the badges go over them.
void DrawPenOutlines(const Map& map);
void DrawDangerMarks(const Map& map, float time);
void DrawDangerBadges(const Map& map, float time);
