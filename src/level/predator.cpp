/*
 * Helpers shared by creatures that chase or carry sheep. SteerAround bends a wanted heading away
 * from nearby characters ahead of it, and MoveStraight steps along a heading. NearestSheep, AsDog
 * and AsFreeSheep find and classify characters in LevelCharacters. HoldSheep, StillHeld and
 * DropSheep move a sheep into and out of a carried state by changing both its state and its group,
 * so the group-based searches skip a held sheep. TurnInAtSideEdge sends a blocked character back
 * from the playfield's side edges.
 */
#include "level/predator.h"

#include "level/animation_ids.h"
#include "level/character_list.h"
#include "level/dog_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "platform/services.h"

namespace {
// An obstacle straight ahead turns the heading by up to this (times the
// strength).
constexpr int kQuarterTurn = 90;
}  // namespace

int SteerAround(const Character& self, const Character* carried, int targetDirection, bool avoidSheep,
                SteerStrength strength) {
  // Each obstacle turns the heading as it stands, so later obstacles are judged against an already
  // turned heading and list order matters. The character itself, the carried one and group-none
  // characters never count, and sheep count only with avoidSheep.
  int heading = targetDirection;
  for (Character* c : LevelCharacters()) {
    if (c == &self || c == carried || c->group == kGroupNone) continue;
    if (c->group == kGroupSheep && !avoidSheep) continue;
    const float d = DistanceBetween(self.x, self.y, c->x, c->y);
    if (!(d > 0 && d < kSteerReach)) continue;
    const int a = HeadingToward(self.x, self.y, c->x, c->y);
    int rel = heading - a;
    // This brings rel into -180..180. Example: heading 350 and bearing 10 give 340, which becomes
    // -20.
    if (rel > 180) {
      rel -= 360;
    } else if (rel < -180) {
      rel += 360;
    }
    if (rel <= -kQuarterTurn || rel >= kQuarterTurn) continue;  // not ahead
    // This pushes the heading away from the obstacle, more the closer it is to dead ahead.
    // Example: heading 0 and bearing 30 give rel -30 and turn -60. A strength of 0.5 then gives
    // -30 before Wrap360.
    const int turn = rel > 0 ? kQuarterTurn - rel : -kQuarterTurn - rel;
    heading = Wrap360(TruncToInt(static_cast<float>(heading) + strength(d) * static_cast<float>(turn)));
  }
  return heading;
}

void MoveStraight(Character& c, int heading, float dt) {
  // This uses the particles' rule: speed is in pixels per 10 ticks.
  const float step = c.speed * dt / 10;
  c.x += CosDeg(static_cast<float>(heading)) * step;
  c.y += SinDeg(static_cast<float>(heading)) * step;
}

Character* NearestSheep(float x, float y) {
  Character* nearest = nullptr;
  float best = 0;
  for (Character* c : LevelCharacters()) {
    if (c->group != kGroupSheep) continue;
    const float d = DistanceBetween(x, y, c->x, c->y);
    // The strict < keeps the first of equally near sheep. With no sheep the result is null.
    if (!nearest || d < best) {
      nearest = c;
      best = d;
    }
  }
  return nearest;
}

int HeadingTo(float x, float y, const Character& target) { return HeadingToward(x, y, target.x, target.y); }

DogCharacter* AsDog(Character* c) {
  // Checking the group first limits the cast to the dog group. Another class in that group gives
  // null.
  if (c->group != kGroupDog) return nullptr;
  return dynamic_cast<DogCharacter*>(c);
}

SheepCharacter* AsFreeSheep(Character* c) {
  if (c->group != kGroupSheep) return nullptr;
  auto* sheep = dynamic_cast<SheepCharacter*>(c);
  if (!sheep || sheep->state == kSheepStateCarried || sheep->state == kSheepStateTaken) return nullptr;
  return sheep;
}

bool BoxOverlaps(const Character& c, int left, int top, int width, int height) {
  const Area b = c.Box();
  return RectsOverlap(left, top, width, height, b.x, b.y, b.width, b.height) != 0;
}

SheepCharacter* StillHeld(SheepCharacter* sheep, int heldState) {
  if (!sheep) return nullptr;
  for (Character* c : LevelCharacters()) {
    // The pointer is only compared, never read, until a match turns up in the list. A sheep that
    // has left the level therefore gives null safely.
    auto* s = dynamic_cast<SheepCharacter*>(c);
    if (s != sheep) continue;
    return s->state == heldState && s->group == kGroupCarriedSheep ? s : nullptr;
  }
  return nullptr;
}

void HoldSheep(SheepCharacter& sheep, int heldState) {
  sheep.state = heldState;
  // Moving the sheep out of kGroupSheep hides it from NearestSheep and AsFreeSheep.
  sheep.group = kGroupCarriedSheep;
  // Snatched in mid-jump, it would otherwise stay on the top layer for good.
  sheep.drawLayer = kLayerNormal;
  sheep.speed = 0;
  sheep.acceleration = 0;
}

void DropSheep(SheepCharacter& sheep) {
  // Speed stays at the 0 that HoldSheep set.
  sheep.state = kSheepStateStanding;
  sheep.SetAnimation(sheep.KindAnimationId(kSheepStanding));
  sheep.group = kGroupSheep;
}

bool TurnInAtSideEdge(Character& self, int& targetDirection, float dt) {
  // Any blocked character loses its flag, but only one beyond a side edge is turned: right (0)
  // past the left edge, left (180) past the right edge.
  if (!self.blocked) return false;
  self.blocked = 0;
  if (self.x < kPlayfieldLeft + self.halfWidth) {
    targetDirection = self.direction = 0;
  } else if (self.x > kPlayfieldLeft + kPlayfieldWidth - self.halfWidth) {
    targetDirection = self.direction = 180;
  } else {
    return false;
  }
  // Its own moves may not cross the edge it stands beyond.
  MoveStraight(self, self.direction, dt);
  return true;
}
