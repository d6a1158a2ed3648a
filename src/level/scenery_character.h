// Plain scenery: a picture on the level (a rock, a bush, a house) that only
// blocks and is drawn; and what the scenery kinds share: the tinted drawing,
// and the barks that cost trees and fences their hit points.
#pragma once

#include "level/character.h"

// A picture that blocks.
class SceneryCharacter : public Character {
 public:
  int imageId = 0;
  void Draw() override;
};

// Draws an image centred on (x, y) in the global tint, the way every kind of
// scenery is drawn.
void DrawSceneryImage(int imageId, float x, float y);

// A barking dog (group 8) has its centre closer to the character's centre
// than its bark radius.
bool IsBarkedAt(const Character& c);

// Ticks a tree's or fence's health bar stays up after a bark.
constexpr float kBarkHealthBarTicks = 200;

// The bark handling trees and fences share: the health bar runs down, and a
// bark costs one hit point with a burst of dust, however many frames it lasts
// (`barkLatch` holds until a frame without a bark).  Nothing happens at 0 hit
// points.  True when a hit point was lost.
bool TakeBark(Character& c, int& barkLatch, float dt);

// The dust a bark knocks out of a tree or fence, at (x, y).
void AddBarkDust(float x, float y);
