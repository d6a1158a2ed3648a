// Level conditions: the area condition's edges, overlaps, surplus and
// sparkles, the number and time conditions, and the progress each reports
// (also where the needed number or the time limit is 0).
#include "level/conditions.h"

#include <gtest/gtest.h>

#include "level/level_fixture.h"

namespace {
// Put appends a character of a kind at a point. Areas builds an area condition needing `number` of
// that kind.
class Conditions : public LevelTest {
 protected:
  Character* Put(int kind, float x, float y) {
    auto c = std::make_unique<Character>();
    c->kindId = kind;
    c->x = x;
    c->y = y;
    return map->characters.Append(std::move(c));
  }
  static AreaCondition Areas(int kind, int number, std::vector<Area> areas) {
    AreaCondition a;
    a.kindId = kind;
    a.number = number;
    a.areas = std::move(areas);
    return a;
  }
};

// Half-open on the right and bottom, so x 400 and y 350 fall outside.
const Area kPen{300, 300, 100, 50};  // x 300..399, y 300..349 inside
}  // namespace

TEST_F(Conditions, AreaEdgesCountOnTheLeftAndTopOnly) {
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{300, 300, true},     {399.9f, 349.9f, true}, {400, 320, false}, {350, 350, false},
               {299.99f, 320, false}, {350, 299.99f, false}};
  // Each point is tested on a cleared list. A point inside makes Evaluate return 1 with progress 1
  // of 1. It also sets inGoalArea and points goalAreas at the condition's own area list. A point
  // outside gets 0 and null.
  for (const Case& c : cases) {
    map->characters.Clear();
    Character* sheep = Put(100, c.x, c.y);
    AreaCondition pen = Areas(100, 1, {kPen});
    float progress = -1;
    EXPECT_EQ(pen.Evaluate(progress), c.inside ? 1 : 0) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(progress, c.inside ? 1 : 0);
    EXPECT_EQ(sheep->inGoalArea, c.inside ? 1 : 0);
    EXPECT_EQ(sheep->goalAreas, c.inside ? &pen.areas : nullptr);
  }
}

// The character lies in both rectangles but counts once, so 1 of 2 gives progress 0.5 and the
// condition is not met.
TEST_F(Conditions, ACharacterInTwoOverlappingAreasCountsOnce) {
  Put(100, 350, 320);
  AreaCondition pens = Areas(100, 2, {kPen, Area{320, 310, 100, 100}});
  float progress = 0;
  EXPECT_EQ(pens.Evaluate(progress), 0);
  EXPECT_FLOAT_EQ(progress, 0.5f);
}

// Four of the kind are inside where 3 are needed. The condition holds with progress capped at 1,
// and each of the four gets goalSurplus 1. Another kind in the pen, or the same kind outside, is
// not marked.
TEST_F(Conditions, OnlyTheCountedKindCountsAndMoreThanNeededAreSurplus) {
  std::vector<Character*> in;
  for (int i = 0; i < 4; ++i) in.push_back(Put(100, 310.0f + 10 * i, 320));
  Character* other = Put(500, 330, 330);
  Character* outside = Put(100, 600, 500);
  AreaCondition pen = Areas(100, 3, {kPen});
  float progress = 0;
  EXPECT_EQ(pen.Evaluate(progress), 1);
  EXPECT_FLOAT_EQ(progress, 1) << "4 of 3 is full progress";
  for (Character* c : in) {
    EXPECT_EQ(c->inGoalArea, 1);
    EXPECT_EQ(c->goalSurplus, 1) << "so none of them is penned";
  }
  EXPECT_EQ(other->inGoalArea, 0);
  EXPECT_EQ(outside->goalSurplus, 0);

  map->characters.Remove(in[3]);
  // The flags are cleared by hand, so the check sees only what the next Evaluate sets. With
  // exactly 3 inside, none is surplus.
  for (Character* c : map->characters) c->goalSurplus = 0;
  EXPECT_EQ(pen.Evaluate(progress), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(in[static_cast<size_t>(i)]->goalSurplus, 0) << "exactly 3: all penned";
}

// Needing 0 always holds with progress 1, whether there are no areas or a character of the kind is
// already inside.
TEST_F(Conditions, NeedingNoneHoldsWithFullProgressEvenWithoutAreas) {
  AreaCondition none = Areas(100, 0, {});
  float progress = -1;
  EXPECT_EQ(none.Evaluate(progress), 1);
  EXPECT_FLOAT_EQ(progress, 1);
  Put(100, 350, 320);
  AreaCondition emptyPen = Areas(100, 0, {kPen});
  EXPECT_EQ(emptyPen.Evaluate(progress), 1);
  EXPECT_FLOAT_EQ(progress, 1) << "a surplus over nothing is still done";
}

TEST_F(Conditions, NumberConditionHoldsOnceFewerAreLeft) {
  NumberConstraintCondition five;
  five.kindId = 100;
  five.number = 5;
  for (int i = 0; i < 6; ++i) Put(100, 300, 300);
  Put(500, 300, 300);
  struct Step {
    int left;
    int holds;
    float progress;
  } steps[] = {{6, 0, 1}, {5, 0, 1}, {4, 1, 0.8f}, {1, 1, 0.2f}, {0, 1, 0}};
  // The loop removes the last character of kind 100 until `left` remain, and kind 500 is never
  // counted. The condition holds only below 5. Progress is left / 5 capped at 1: 6 gives 1, 4
  // gives 0.8, 1 gives 0.2.
  for (const Step& s : steps) {
    while (true) {
      int count = 0;
      Character* last = nullptr;
      for (Character* c : map->characters) {
        if (c->kindId == 100) {
          ++count;
          last = c;
        }
      }
      if (count <= s.left) break;
      map->characters.Remove(last);
    }
    float progress = -1;
    EXPECT_EQ(five.Evaluate(progress), s.holds) << s.left << " left";
    EXPECT_FLOAT_EQ(progress, s.progress) << s.left << " left";
  }
  // With a number of 0, no count is below it, so it never holds and reports progress 0.
  NumberConstraintCondition zero;
  zero.kindId = 100;
  zero.number = 0;
  float progress = -1;
  EXPECT_EQ(zero.Evaluate(progress), 0) << "fewer than none is never true";
  EXPECT_FLOAT_EQ(progress, 0);
}

// Ticks add up on each Update. 1500 of 6000 is progress 0.25, and 5999 still fails. The condition
// holds from 6000, with progress capped at 1. A default TimeCondition holds at once.
TEST_F(Conditions, TimeConditionCountsItsOwnTicks) {
  TimeCondition minute;
  minute.limit = 6000;
  float progress = -1;
  minute.Update(1500);
  EXPECT_EQ(minute.Evaluate(progress), 0);
  EXPECT_FLOAT_EQ(progress, 0.25f);
  minute.Update(4499);
  EXPECT_EQ(minute.Evaluate(progress), 0);
  minute.Update(1);
  EXPECT_EQ(minute.Evaluate(progress), 1) << "from the frame 6000 ticks are counted";
  EXPECT_FLOAT_EQ(progress, 1);
  minute.Update(500);
  minute.Evaluate(progress);
  EXPECT_FLOAT_EQ(progress, 1) << "no more than 1";
  TimeCondition none;
  EXPECT_EQ(none.Evaluate(progress), 1);
  EXPECT_FLOAT_EQ(progress, 1) << "no time at all is up at once";
}

// The sparkle clock fires only when the carried ticks exceed 2.5. So 4 gives one sparkle and
// leaves 1.5, and adding 1 makes exactly 2.5, which gives none. Adding 10 makes 12.5, which fires
// four times. Every sparkle rises (270) for 150, inside one of the areas. It is image 1000 at
// speed 1.4 about one time in ten, otherwise 1002 at 1.5.
TEST_F(Conditions, AVisibleAreaConditionSparklesEveryTwoAndAHalfTicks) {
  AreaCondition pen = Areas(100, 1, {kPen, Area{600, 400, 10, 10}});
  pen.Update(4);
  EXPECT_EQ(ParticleList::Particles().size(), 1u) << "4 ticks: one sparkle, 1.5 ticks carried over";
  pen.Update(1);
  EXPECT_EQ(ParticleList::Particles().size(), 1u) << "2.5 exactly waits for more";
  pen.Update(10);
  EXPECT_EQ(ParticleList::Particles().size(), 5u) << "several in one long frame";
  for (int i = 0; i < 200; ++i) pen.Update(2.5f);
  int small = 0;
  for (const auto& p : ParticleList::Particles()) {
    const bool inFirst = p->x >= 300 && p->x < 400 && p->y >= 300 && p->y < 350;
    const bool inSecond = p->x >= 600 && p->x < 610 && p->y >= 400 && p->y < 410;
    EXPECT_TRUE(inFirst || inSecond) << p->x << "," << p->y;
    EXPECT_FLOAT_EQ(p->direction, 270);
    EXPECT_EQ(p->duration, 150);
    if (p->imageId == 1000) {
      ++small;
      EXPECT_FLOAT_EQ(p->speed, 1.4f);
    } else {
      EXPECT_EQ(p->imageId, 1002);
      EXPECT_FLOAT_EQ(p->speed, 1.5f);
    }
  }
  EXPECT_GT(small, 0);
  EXPECT_LT(small, 60) << "about one in ten";
}

// A hidden condition and one without areas give no sparkles, yet counting still works.
TEST_F(Conditions, InvisibleOrAreaLessConditionsSendNoSparklesButStillCount) {
  AreaCondition hidden = Areas(100, 1, {kPen});
  hidden.visible = 0;
  AreaCondition bare = Areas(100, 1, {});
  hidden.Update(50);
  bare.Update(50);
  EXPECT_TRUE(ParticleList::Particles().empty());
  Put(100, 350, 320);
  float progress = 0;
  EXPECT_EQ(hidden.Evaluate(progress), 1);
}

// Firing twice appends the event's character only once.
TEST_F(Conditions, ACharacterEventAppendsItsCharacterOnce) {
  CharacterGameEvent event;
  event.character = std::make_unique<Character>();
  Character* c = event.character.get();
  event.Fire();
  event.Fire();
  EXPECT_EQ(map->characters.Count(), 1u);
  EXPECT_TRUE(map->characters.Contains(c));
}
