// What wolves and bandits share: steering around what lies ahead, moving
// straight across the playfield's edge, finding the nearest sheep, and
// holding, placing and letting go of a carried sheep.
#pragma once

#include "core/geometry.h"
#include "level/character.h"

class SheepCharacter;
class DogCharacter;

// A carried or taken sheep belongs to this group, which no mask and no
// search for sheep (group 4) takes in.
constexpr int kGroupCarriedSheep = 256;

// Heading toward the right-hand side of the playfield.
constexpr int kHeadingRight = 0;
// Braking to a stop: speed lost a tick.
constexpr float kPredatorBrake = -0.5f;
// Ticks the health bar shows after a hit.
constexpr float kHitBarTicks = 200;

// Obstacles farther than this (centre to centre) do not bend a heading.
constexpr float kSteerReach = 100.0f;

// How strongly an obstacle at distance d (0 < d < kSteerReach) bends the
// heading: the share of the full quarter turn away from it.
using SteerStrength = float (*)(float d);

// The heading that `targetDirection` becomes once every character ahead of
// `self` within kSteerReach has pushed it aside, nearer ones more.  Skipped:
// `self`, its `carried` sheep, group 0 and, unless `avoidSheep`, sheep.
int SteerAround(const Character& self, const Character* carried, int targetDirection, bool avoidSheep,
                SteerStrength strength);

// Moves `c` along `heading` at its speed for dt ticks with no collision test,
// so that it can cross the edges that its own moves may not.
void MoveStraight(Character& c, int heading, float dt);

// A refused move (the `blocked` flag, which this clears) with `self` beyond a
// side edge of the playfield, or nearer to it than its half-width: turns it
// inward (`targetDirection` and `direction`), steps it in once along that
// heading without collision tests, and returns true.  Otherwise false.
bool TurnInAtSideEdge(Character& self, int& targetDirection, float dt);

// The sheep (group 4) nearest to (x, y), the first one on a tie; none when
// the level has none.
Character* NearestSheep(float x, float y);
// The whole-degree heading (0..359) from (x, y) toward `target`.
int HeadingTo(float x, float y, const Character& target);

// The dog behind a group-8 character, or none.
DogCharacter* AsDog(Character* c);
// A sheep that may be grabbed: group 4 and neither carried (32) nor being
// taken (33).
SheepCharacter* AsFreeSheep(Character* c);

// The character's box overlaps the rectangle.
bool BoxOverlaps(const Character& c, int left, int top, int width, int height);

// `sheep` while it is still on the level and still held (in `heldState` and
// the carried group); none once something else has removed or freed it.  The
// pointer is only compared until it is found in the list, so a sheep that
// is already gone is never touched.
SheepCharacter* StillHeld(SheepCharacter* sheep, int heldState);

// Takes the sheep up: `heldState`, out of the sheep group, at rest, on the
// normal draw layer.
void HoldSheep(SheepCharacter& sheep, int heldState);
// Lets the sheep go: standing and back in the sheep group.  Its activity
// timer is left as it was.
void DropSheep(SheepCharacter& sheep);
