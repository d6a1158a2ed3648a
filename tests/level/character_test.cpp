// The character base: the move and its refusals (playfield with the sheep's
// enlarged margins, other characters with the two axes decided apart), speed
// and acceleration, the health bar, the mirrored frame, and the draw order;
// and the character list's passes, in which removal and appending never
// invalidate the walk.
#include "level/character.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/level_fixture.h"
#include "level/scenery_character.h"

namespace {
using Call = HeadlessBackend::DrawCall;

class CharacterBase : public LevelTest {
 protected:
  // Appends a plain character with the given centre, half sizes, group and collide mask, and
  // returns the pointer the list hands back. The mask decides which groups block the mover, so the
  // default of 255 has all eight bits set.
  Character* Add(float x, float y, int hw, int hh, int group = kGroupScenery, int mask = 255) {
    auto c = std::make_unique<Character>();
    c->x = x;
    c->y = y;
    c->halfWidth = hw;
    c->halfHeight = hh;
    c->group = group;
    c->collideMask = mask;
    return map->characters.Append(std::move(c));
  }
  // Clears the headless screen and draws one character. It returns the frame's calls from the
  // second one on, and the tests below count only those as that character's calls.
  std::vector<Call> Drawn(Character& c) {
    backend->ClearScreen();
    c.Draw();
    return std::vector<Call>(backend->FrameCalls().begin() + 1, backend->FrameCalls().end());
  }
};

}  // namespace

// With no speed set, two ticks leave the centre where it was, take the bar timer from 5 to 3 and
// add 2 to the animation's elapsed time. Four more ticks would take the timer to -1, but it stops
// at 0. With maxHitPoints 0 the timer is not counted down at all.
TEST_F(CharacterBase, AtRestOnlyTheAnimationAndTheBarTimerMove) {
  Character* c = Add(400, 400, 10, 10);
  c->maxHitPoints = 3;
  c->hpBarTimer = 5;
  c->SetAnimation(300);
  c->Update(2);
  EXPECT_FLOAT_EQ(c->x, 400);
  EXPECT_FLOAT_EQ(c->y, 400);
  EXPECT_FLOAT_EQ(c->hpBarTimer, 3);
  EXPECT_FLOAT_EQ(c->animation->elapsed, 2);
  c->Update(4);
  EXPECT_FLOAT_EQ(c->hpBarTimer, 0) << "the timer stops at 0";
  c->maxHitPoints = 0;
  c->hpBarTimer = 5;
  c->Update(1);
  EXPECT_FLOAT_EQ(c->hpBarTimer, 5) << "no bar, no countdown";
}

// Mask 0 keeps anything from blocking the move. Speed 10 is one pixel a tick, so x goes from 400
// to 401. Then at speed 0 with acceleration 2 and a cap of 5, the first tick moves 0 and only then
// sets speed 2. The next two ticks move 2 * 0.2 = 0.4 pixel and raise speed to 2 + 4 = 6, which is
// capped at 5. Acceleration -4 over 2 ticks would give 5 - 8 = -3, which is clamped to 0.
TEST_F(CharacterBase, SpeedIsTenthsOfAPixelPerTickAndAccelerationComesAfterTheMove) {
  Character* c = Add(400, 400, 10, 10, kGroupScenery, 0);
  c->SetMotion(0, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 401);
  c->SetMotion(90, 0);
  c->SetAccel(2, 5);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->y, 400) << "at rest it first gains speed";
  EXPECT_FLOAT_EQ(c->speed, 2);
  c->Update(2);
  EXPECT_FLOAT_EQ(c->y, 400.4f);
  EXPECT_FLOAT_EQ(c->speed, 5) << "capped at maxSpeed";
  c->SetAccel(-4, 5);
  c->Update(2);
  EXPECT_FLOAT_EQ(c->speed, 0) << "never below 0";
}

// The playfield is x 0..800, y 188..600; a sheep keeps six half sizes away.
TEST_F(CharacterBase, PlayfieldMarginsForSheepAndOthers) {
  struct Case {
    int group;
    float x, y;
    int direction;
    bool moves;
  } cases[] = {
      {kGroupSheep, 61, 400, 180, true},    // 61 - 0.5 = 60.5 > 6 * 10
      {kGroupSheep, 60.2f, 400, 180, false},
      {kGroupSheep, 739.4f, 400, 0, true},
      {kGroupSheep, 739.6f, 400, 0, false},
      {kGroupSheep, 400, 248.6f, 270, true},  // top 188 + 6 * 10
      {kGroupSheep, 400, 248.2f, 270, false},
      {kGroupSheep, 400, 540.2f, 90, false},
      {kGroupDog, 10.6f, 400, 180, true},
      {kGroupDog, 10.2f, 400, 180, false},
      {kGroupDog, 400, 198.4f, 270, false},
      {kGroupDog, 400, 589.4f, 90, true},
  };
  // Each case runs alone on a cleared list. Speed 5 for one tick is half a pixel. For a sheep of
  // half size 10 the edges are 60 and 740 across and 248 at the top. So 60.2 - 0.5 = 59.7 is
  // refused, and 739.6 + 0.5 = 740.1 is refused. Others keep only their half size, so a dog's
  // limits are 10, 198 and 590. That makes 10.2 - 0.5 = 9.7 refused and 589.4 + 0.5 = 589.9
  // allowed.
  for (const Case& k : cases) {
    map->characters.Clear();
    Character* c = Add(k.x, k.y, 10, 10, k.group, kMaskPlayfield);
    c->SetMotion(k.direction, 5);
    c->Update(1);
    // The move counts as refused when neither coordinate changed, and blocked must be 1 exactly
    // then.
    const bool moved = c->x != k.x || c->y != k.y;
    EXPECT_EQ(moved, k.moves) << "group " << k.group << " at " << k.x << "," << k.y;
    EXPECT_EQ(c->blocked, k.moves ? 0 : 1);
  }
}

// Mask 254 lacks bit 1, so x 5 - 1 = 4 is allowed even though the box already reaches past the
// left edge. The eagle's mask lets no group block it, so the overlapping scenery does not stop its
// one-pixel step down. Its x stays 5 because direction 90 has no x part.
TEST_F(CharacterBase, OnlyMaskBitOneKeepsACharacterOnThePlayfield) {
  Character* c = Add(5, 400, 10, 10, kGroupNone, 254);
  c->SetMotion(180, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 4) << "without bit 1 it leaves the playfield";
  Character* eagle = Add(5, 300, 24, 24, kGroupNone, kMaskPlayfield);
  Add(4, 300, 10, 10);  // scenery right in the way
  eagle->SetMotion(90, 10);
  eagle->Update(1);
  EXPECT_FLOAT_EQ(eagle->y, 301) << "mask 1: no character blocks it";
  EXPECT_FLOAT_EQ(eagle->x, 5);
}

// The mover's right edge is 419.5, and at 45 degrees each axis gets about 0.7071 pixel. That would
// put the edge at 420.2 inside the wall, so only the x part is dropped. Blocked becomes 1, but the
// speed survives.
TEST_F(CharacterBase, SlidesAlongAWallAndStopsOnlyWhenBothAxesAreRefused) {
  // A wall to the right: boxes x 420..460.
  Add(440, 400, 20, 100);
  Character* c = Add(409.5f, 400, 10, 10, kGroupDog, 255);
  c->SetMotion(45, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 409.5f) << "the x part runs into the wall";
  EXPECT_NEAR(c->y, 400.7071f, 1e-4) << "the y part is kept";
  EXPECT_EQ(c->blocked, 1);
  EXPECT_GT(c->speed, 0);
  // Into a corner: a second wall below.
  Add(400, 430, 100, 10);
  // The second wall spans y 420..440, and the bottom edge of 419.5 would also enter it. With both
  // parts refused, the speed drops to 0.
  c->x = 409.5f;
  c->y = 409.5f;
  c->SetMotion(45, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->speed, 0) << "both parts refused";
}

// The boxes already overlap (x 380..420 and 390..430). A step that makes the centres farther apart
// passes, and one that makes them closer is refused.
TEST_F(CharacterBase, MovingAwayFromAnOverlappingCharacterIsAllowed) {
  Add(400, 400, 20, 20);
  Character* c = Add(410, 400, 20, 20, kGroupDog, 255);
  c->SetMotion(0, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 411) << "the centres move apart";
  c->SetMotion(180, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 411) << "the centres would come closer";
}

// Identical centres give no direction to compare, and the test expects the step through the other
// box to pass with blocked 0.
TEST_F(CharacterBase, NeverBlockedByACharacterAtExactlyTheSamePosition) {
  Add(400, 400, 20, 20);
  Character* c = Add(400, 400, 20, 20, kGroupDog, 255);
  c->SetMotion(180, 10);
  c->Update(1);
  EXPECT_FLOAT_EQ(c->x, 399);
  EXPECT_EQ(c->blocked, 0);
}

// The sheep's box is x 420..440, and the dog's step would reach 420.5. Mask 251 is 255 without the
// sheep bit, so the dog moves to 410.5.
TEST_F(CharacterBase, GroupsOutsideTheMaskDoNotBlock) {
  Add(430, 400, 10, 10, kGroupSheep);
  Character* dog = Add(409.5f, 400, 10, 10, kGroupDog, 251);  // 251 leaves out sheep
  dog->SetMotion(0, 10);
  dog->Update(1);
  EXPECT_FLOAT_EQ(dog->x, 410.5f);
}

// Without a cap on the step one long frame could carry a character through
// a thin obstacle: only the end position is tested.  The test is of the base
// alone; the level screen keeps its steps short.
TEST_F(CharacterBase, AShortStepCannotPassAThinObstacle) {
  // The obstacle is only x 418..422. At 3 pixels a tick, the dog's right edge (415) would reach it
  // in one step. It must never end up beyond it across 20 ticks.
  Add(420, 400, 2, 50);
  Character* c = Add(405, 400, 10, 10, kGroupDog, 255);
  c->SetMotion(0, 30);
  for (int i = 0; i < 20; ++i) c->Update(1);
  EXPECT_LT(c->x, 420) << "3 pixels a tick are stopped at the obstacle";
}

// Above speed 8, dust of image 1000 lasting 50 appears at the feet, y 400 + half height 10. About
// every other tick of 40 gives it, and sound 9 plays. At exactly 8 nothing appears.
TEST_F(CharacterBase, FastRunnersRaiseDustAndPlayTheFeetSound) {
  Character* c = Add(400, 400, 10, 10, kGroupDog, 0);
  c->SetMotion(0, 12);
  for (int i = 0; i < 40; ++i) c->Update(1);
  EXPECT_GT(ParticleList::Particles().size(), 5u);
  EXPECT_LT(ParticleList::Particles().size(), 35u) << "about one frame in two";
  for (const auto& p : ParticleList::Particles()) {
    EXPECT_EQ(p->imageId, 1000);
    EXPECT_EQ(p->duration, 50);
    EXPECT_FLOAT_EQ(p->y, 410) << "at the feet";
  }
  EXPECT_EQ(AudioList::IsSoundPlaying(9), 1);
  ParticleList::Clear();
  c->SetMotion(0, 8);
  for (int i = 0; i < 40; ++i) c->Update(1);
  EXPECT_TRUE(ParticleList::Particles().empty()) << "8 is not faster than 8";
}

// With half sizes 10 and 12 the frame starts at 400 - 16 = 384 and 400 - 24 = 376, 32 wide. The
// fill sits 2 in across and 1 down. Its width is 3 * 28 / 5 = 16.8, taken as 16, and it is drawn
// red. At 0 hit points the fill is 0 wide, and with the timer at 0 nothing is drawn.
TEST_F(CharacterBase, HealthBarOfZeroHitPointsIsOnlyTheFrame) {
  Character* c = Add(400, 400, 10, 12);
  c->maxHitPoints = 5;
  c->hitPoints = 0;
  c->hpBarTimer = 10;
  std::vector<Call> calls = Drawn(*c);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Call::kRect);
  EXPECT_FLOAT_EQ(calls[0].x, 384);
  EXPECT_FLOAT_EQ(calls[0].y, 376);
  EXPECT_FLOAT_EQ(calls[0].w, 32);
  EXPECT_FLOAT_EQ(calls[1].w, 0);
  c->hitPoints = 3;
  calls = Drawn(*c);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[1].x, 386);
  EXPECT_FLOAT_EQ(calls[1].y, 377);
  EXPECT_FLOAT_EQ(calls[1].w, 16) << "3 * 28 / 5";
  EXPECT_EQ(calls[1].state.r, 255);
  c->hpBarTimer = 0;
  EXPECT_TRUE(Drawn(*c).empty());
}

// Only directions strictly between 90 and 270 (91, 180, 269) give a negative scaleX. 90 and 270
// are not mirrored. The two shadow drops are compared as fractions of the image heights of 300 and
// 704, which must differ.
TEST_F(CharacterBase, FacingLeftMirrorsTheFrameAndBanditsStandOnANearShadow) {
  Character* c = Add(400, 400, 10, 10);
  c->SetAnimation(300);
  for (int d : {0, 90, 91, 180, 269, 270}) {
    c->direction = d;
    std::vector<Call> calls = Drawn(*c);
    ASSERT_EQ(calls.size(), 2u) << "shadow and frame";
    const bool mirrored = calls[1].state.scaleX < 0;
    EXPECT_EQ(mirrored, d > 90 && d < 270) << d;
  }
  c->direction = 0;
  const float dogShadowY = Drawn(*c)[0].y;
  c->SetAnimation(700);
  const float banditShadowY = Drawn(*c)[0].y;
  const float dogDrop = dogShadowY - 400, banditDrop = banditShadowY - 400;
  EXPECT_GT(dogDrop, 0);
  EXPECT_GT(banditDrop, 0);
  EXPECT_NE(dogDrop / ImageHeightOf(ImageList::FindImage(300)->image.get()),
            banditDrop / ImageHeightOf(ImageList::FindImage(704)->image.get()));
}

// Half height 1 makes each feet line y + 1, so the order by y stands. The expected order draws
// layer 1 first (y 100, 500), then layer 0 (250, 250, 300, 300), then layer 2 (200, 599). Equal y
// values keep the order in which they were added.
TEST_F(CharacterBase, DrawOrderByLayerThenFeetLineWithTiesInListOrder) {
  struct Spec {
    int layer;
    float y;
  } specs[] = {{0, 300}, {2, 200}, {0, 250}, {1, 500}, {0, 300}, {1, 100}, {0, 250}, {2, 599}};
  std::vector<Character*> made;
  for (const Spec& s : specs) {
    Character* c = Add(100, s.y, 1, 1);
    c->drawLayer = s.layer;
    made.push_back(c);
  }
  map->characters.SortForDrawing();
  std::vector<Character*> order(map->characters.begin(), map->characters.end());
  const std::vector<Character*> expected = {made[5], made[3], made[2], made[6],
                                            made[0], made[4], made[1], made[7]};
  EXPECT_EQ(order, expected);
  // Agrees with the pairwise comparison wherever that one is consistent.
  for (Character* a : order) {
    for (Character* b : order) {
      if (a == b) continue;
      const int ab = a->DrawOrderCompare(*b), ba = b->DrawOrderCompare(*a);
      // When both calls return the same value the pair gives no order and is skipped. Every other
      // pair must agree with DrawOrderBefore.
      if (ab == ba) continue;  // the comparison's own inconsistent pairs
      EXPECT_EQ(DrawOrderBefore(*a, *b), ab < 0);
    }
  }
  // The second sort must keep ties in place, so an already sorted list comes out unchanged.
  map->characters.SortForDrawing();
  std::vector<Character*> again(map->characters.begin(), map->characters.end());
  EXPECT_EQ(again, expected) << "sorting a sorted list changes nothing";
}

// ---- The list's passes -----------------------------------------------------

namespace {
// Records its updates; on its turn it may remove another character, itself,
// or append a new one.
class Probe : public Character {
 public:
  // Logs its tag on every update of a pass. An append made here gets the tag plus 100.
  explicit Probe(std::vector<int>* log, int tag) : log_(log), tag_(tag) {}
  void Update(float) override {
    log_->push_back(tag_);
    // This is not cleared, so each later update asks again for a removal the list has already
    // done.
    if (removeOnUpdate) LevelCharacters().Remove(removeOnUpdate);
    if (appendOnUpdate) {
      // Cleared first, so each request produces one append only.
      appendOnUpdate = false;
      LevelCharacters().Append(std::make_unique<Probe>(log_, tag_ + 100));
    }
  }
  Character* removeOnUpdate = nullptr;
  bool appendOnUpdate = false;

 private:
  std::vector<int>* log_;
  int tag_;
};
}  // namespace

// Probes 0..3 are updated in order, and one of them removes the given probe on its turn. A probe
// already updated, or the remover itself, still appears in the log. A later one that is removed is
// skipped, for example 1 removing 2 logs 0, 1, 3.
TEST_F(CharacterBase, RemovalDuringAPassSkipsTheRemovedAndGoesOnWithTheRest) {
  struct Case {
    const char* what;
    int remover, removed;
    std::vector<int> updated;
  } cases[] = {
      {"itself", 1, 1, {0, 1, 2, 3}},
      {"an earlier one", 2, 0, {0, 1, 2, 3}},
      {"a later one", 1, 2, {0, 1, 3}},
      {"the last one", 0, 3, {0, 1, 2}},
  };
  for (const Case& k : cases) {
    map->characters.Clear();
    std::vector<int> log;
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i) {
      probes.push_back(static_cast<Probe*>(map->characters.Append(std::make_unique<Probe>(&log, i))));
    }
    probes[static_cast<size_t>(k.remover)]->removeOnUpdate = probes[static_cast<size_t>(k.removed)];
    map->characters.UpdateAll(1);
    EXPECT_EQ(log, k.updated) << k.what;
    // Right after the pass the removed probe is already gone from Count and Contains. The second
    // pass shows three updates.
    EXPECT_EQ(map->characters.Count(), 3u) << k.what;
    EXPECT_FALSE(map->characters.Contains(probes[static_cast<size_t>(k.removed)])) << k.what;
    log.clear();
    map->characters.UpdateAll(1);
    EXPECT_EQ(log.size(), 3u) << k.what << ": swept out after the pass";
  }
}

// Probe 0 appends a probe tagged 100 during the pass, after 65 more appends have been made
// beforehand. The pass must update all 2 + 64 + 1 = 67. The one appended during the pass comes
// last.
TEST_F(CharacterBase, CharactersAppendedDuringAPassAreUpdatedInIt) {
  std::vector<int> log;
  auto* first = static_cast<Probe*>(map->characters.Append(std::make_unique<Probe>(&log, 0)));
  map->characters.Append(std::make_unique<Probe>(&log, 1));
  first->appendOnUpdate = true;
  // Enough appends to make the list's storage move.
  for (int i = 0; i < 64; ++i) map->characters.Append(std::make_unique<Probe>(&log, 2));
  map->characters.UpdateAll(1);
  ASSERT_EQ(log.size(), 67u);
  EXPECT_EQ(log.back(), 100);
}

// Outside a pass the removal takes effect at once. Removing a second time, or removing null,
// changes nothing.
TEST_F(CharacterBase, RemovingOutsideAPassTakesTheCharacterOutAtOnce) {
  Character* a = Add(1, 200, 1, 1);
  Character* b = Add(2, 200, 1, 1);
  map->characters.Remove(a);
  map->characters.Remove(a);  // twice, or an unknown one: nothing happens
  map->characters.Remove(nullptr);
  std::vector<Character*> left(map->characters.begin(), map->characters.end());
  EXPECT_EQ(left, std::vector<Character*>{b});
}
