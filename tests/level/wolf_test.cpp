// Wolves: grabbing a sheep and carrying it off through the bottom edge, the
// bark that saves it, stuns the wolf and at the fifth hit sends it off for
// good, the states and places barks do not reach, turning in at a side edge,
// hunting the nearest sheep, steering around what lies ahead, letting go of
// a sheep that something else took, and drawing.
#include "level/wolf_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/animation_ids.h"
#include "level/dog_character.h"
#include "level/particle.h"
#include "level/predator.h"
#include "level/sheep_character.h"
#include "level/sound_ids.h"
#include "level_fixture.h"

namespace {

using Call = HeadlessBackend::DrawCall;

// Bottom edge of the playfield. A fleeing or carrying wolf must pass below this line by twice its
// half-height of 12 before it is removed.
constexpr float kBottom = kPlayfieldTop + kPlayfieldHeight;

// The first seed after which `draws` holds (0 for none).
int SeedWhere(const std::function<bool()>& draws) {
  // Each seed is set before the predicate runs, so the predicate sees exactly the draws a wolf
  // would see after SeedRandom(seed). Seeds 1 to 19999 are tried in order, and 0 means none of
  // them worked.
  for (int seed = 1; seed < 20000; ++seed) {
    SeedRandom(seed);
    if (draws()) return seed;
  }
  return 0;
}

class WolfTest : public LevelTest {
 protected:
  // The level must load as exactly one level. The wolf may still be null, so every caller asserts
  // on it before using it.
  WolfCharacter* LoadWolf(const std::string& elements) {
    EXPECT_EQ(LoadLevel(elements), 1);
    return First<WolfCharacter>();
  }
  DogCharacter* Dog() { return First<DogCharacter>(); }


  // At rest at (x, y) in `state` with `timer` ticks to go, facing right.
  static void Still(WolfCharacter* w, int state, float timer, float x = 400, float y = 400) {
    // Motion, acceleration and blocked are cleared so the next tick starts from rest. Direction
    // and targetDirection keep whatever they held, and cases that depend on them set them after
    // this call.
    w->x = x;
    w->y = y;
    w->state = state;
    w->stateTimer = timer;
    w->SetMotion(0, 0);
    w->SetAccel(0, 0);
    w->blocked = 0;
  }
  // A resting wolf at (400, 400) takes the sheep placed in its jaws.
  void GrabAt400(WolfCharacter* w, SheepCharacter* s) {
    // The timer of 100 keeps the resting state from running out during the tick. The sheep at
    // (420, 405) lies inside the jaws' reach, so this one tick makes the grab.
    Still(w, kWolfStateResting, 100);
    StillSheep(s, 420, 405);
    Tick(w);
  }

  std::vector<Call> Drawn(Character* c) {
    // The screen is cleared first and the first call of the frame is dropped, so the result holds
    // only what Draw issued.
    backend->ClearScreen();
    c->Draw();
    return std::vector<Call>(backend->FrameCalls().begin() + 1, backend->FrameCalls().end());
  }
};


TEST_F(WolfTest, TouchingAFreeSheepItTakesItInItsJawsAndRunsDown) {
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(500, 420, 405) + kFarDog);
  ASSERT_NE(w, nullptr);
  SheepCharacter* s = Sheep().at(0);
  // The sheep starts on the top layer so the test can show that the grab puts it back on the
  // normal layer.
  s->drawLayer = kLayerTop;  // as in the middle of a jump
  GrabAt400(w, s);
  EXPECT_EQ(w->state, kWolfStateCarrying);
  EXPECT_EQ(w->carriedSheep, s);
  EXPECT_EQ(s->drawLayer, kLayerNormal) << "drawn by its feet line again";
  EXPECT_EQ(w->direction, 90);
  EXPECT_EQ(w->targetDirection, 90);
  EXPECT_EQ(AnimOf(w), kWolfRunning);
  EXPECT_FLOAT_EQ(w->acceleration, 0.25f);
  EXPECT_FLOAT_EQ(w->maxSpeed, 14);
  EXPECT_EQ(s->state, kSheepStateCarried);
  EXPECT_EQ(s->group, kGroupCarriedSheep);
  EXPECT_EQ(AnimOf(s), 509) << "the breed's carried animation";
  // The sheep hangs 29 ahead and 15 below the wolf: 400 + 29 = 429 and 400 + 15 = 415. Facing
  // left, the same offset gives 400 - 29 = 371.
  EXPECT_FLOAT_EQ(s->x, 429) << "ahead of a wolf facing right (90 counts as right)";
  EXPECT_FLOAT_EQ(s->y, 415);

  // Facing left, the sheep hangs on the left.
  w->direction = 180;
  // Setting targetDirection as well keeps steering from turning the wolf back. Zero speed keeps
  // the wolf at 400, so the sheep's place shows the offset alone.
  w->targetDirection = 180;
  w->speed = 0;
  Tick(w);
  EXPECT_FLOAT_EQ(s->x, 371);
  EXPECT_FLOAT_EQ(s->y, 415);
  EXPECT_EQ(AudioList::IsSoundPlaying(kCarriedOffSound), 1);
}

TEST_F(WolfTest, ASheepAlreadyCarriedOrBeingTakenIsNeverGrabbed) {
  struct Case {
    int state;
    int group;
    float x;
    bool grabbed;
  };
  // The jaws reach 12 pixels beyond the wolf's box: its right edge is at
  // 424, the jaws' at 436; the sheep's box starts 11 pixels left of it.
  const Case cases[] = {
      {kSheepStateStanding, kGroupSheep, 420, true},   {kSheepStateFleeing, kGroupSheep, 420, true},
      {kSheepStateCarried, kGroupSheep, 420, false},   {kSheepStateTaken, kGroupSheep, 420, false},
      {kSheepStateCarried, kGroupCarriedSheep, 420, false}, {kSheepStateStanding, kGroupSheep, 447, true},
      {kSheepStateStanding, kGroupSheep, 448, false},
  };
  // One wolf and one sheep serve every case, and both are reset before each tick. At x = 447 the
  // sheep's box starts at 436, right on the jaws' edge, so it is grabbed. At 448 the box starts at
  // 437, one pixel out of reach.
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(100, 420, 405) + kFarDog);
  ASSERT_NE(w, nullptr);
  SheepCharacter* s = Sheep().at(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sheep state " << c.state << " group " << c.group << " at x " << c.x);
    // The wolf roams with no sheep in its jaws, so each case tests only the sheep's state, group
    // and place.
    Still(w, kWolfStateRoaming, 100);
    w->carriedSheep = nullptr;
    StillSheep(s, c.x, 405, c.state);
    // Group is set after StillSheep so a case can pair any state with any group. Every case with a
    // carried or taken state stays ungrabbed.
    s->group = c.group;
    Tick(w);
    EXPECT_EQ(w->state, c.grabbed ? kWolfStateCarrying : kWolfStateRoaming);
    EXPECT_EQ(s->state, c.grabbed ? kSheepStateCarried : c.state);
  }
}

TEST_F(WolfTest, ABarkScoresFiftyOrFiveHundredWithTheSheepSetFreeWhereItHung) {
  for (bool carrying : {false, true}) {
    SCOPED_TRACE(carrying ? "carrying" : "not carrying");
    WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(100, 420, 405) + kFarDog);
    ASSERT_NE(w, nullptr);
    SheepCharacter* s = Sheep().at(0);
    if (carrying) {
      GrabAt400(w, s);
      ASSERT_EQ(w->state, kWolfStateCarrying);
    } else {
      Still(w, kWolfStateRoaming, 100);
      // When not carrying, the sheep is placed far off so it cannot be grabbed on the barked tick.
      StillSheep(s, 600, 300);
    }
    // The place where the sheep hung is recorded so the test can show later that the freed sheep
    // stays there.
    const float hungX = s->x, hungY = s->y;
    // The sheep keeps the activity time it had when it was taken.
    s->stateTimer = 37;
    Profile::ResetLevelScore();
    ParticleList::Clear();
    // The bark comes from 60 pixels left of the wolf at (400, 400), which is inside the bark's
    // reach.
    BarkFrom(Dog(), 340, 400);
    Tick(w);

    // Hitting a wolf with a sheep scores 500; hitting one without a sheep scores 50.
    EXPECT_EQ(Profile::GetLevelScore(), carrying ? 500 : 50);
    EXPECT_EQ(AudioList::IsSoundPlaying(kWolfHitSound), 1);
    EXPECT_EQ(AudioList::IsSoundPlaying(kSheepSavedSound), carrying ? 1 : 0);
    const auto& particles = ParticleList::Particles();
    // The score text is always the first particle. A second particle, the save bonus, appears only
    // when a sheep is freed.
    ASSERT_EQ(particles.size(), carrying ? 2u : 1u);
    const auto* points = dynamic_cast<const TextParticle*>(particles[0].get());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->text, carrying ? "500" : "50");
    // The score text starts 8 above the wolf's y of 400.
    EXPECT_FLOAT_EQ(points->y, 392);
    if (carrying) {
      const auto* bonus = dynamic_cast<const TextParticle*>(particles[1].get());
      ASSERT_NE(bonus, nullptr);
      EXPECT_EQ(bonus->text, "Sheep save bonus!");
      EXPECT_EQ(bonus->fontId, 2);
      EXPECT_FLOAT_EQ(bonus->x, 400);
      EXPECT_FLOAT_EQ(bonus->y, 400);
    }

    EXPECT_EQ(w->state, kWolfStateStunned);
    EXPECT_EQ(AnimOf(w), kWolfStunned);
    // The stun lasts 79 ticks. The tick that stunned the wolf already counts, so 78 remain.
    EXPECT_FLOAT_EQ(w->stateTimer, 78) << "the 79 ticks of its animation, counting this frame";
    // The negative acceleration makes the stunned wolf slide to a stop instead of halting at once.
    EXPECT_FLOAT_EQ(w->acceleration, -0.5f);
    // A wolf starts with 5 hit points, so one hit leaves 4.
    EXPECT_EQ(w->hitPoints, 4);
    EXPECT_FLOAT_EQ(w->hpBarTimer, 200);
    EXPECT_EQ(w->carriedSheep, nullptr);
    if (!carrying) continue;
    EXPECT_EQ(s->state, kSheepStateStanding);
    EXPECT_EQ(s->group, kGroupSheep);
    EXPECT_EQ(AnimOf(s), kSheepStanding);
    EXPECT_FLOAT_EQ(s->stateTimer, 37);
    // The stunned wolf moves off (it slides to a stop) without it.
    w->SetMotion(90, 5);
    Tick(w);
    EXPECT_FLOAT_EQ(s->x, hungX);
    EXPECT_FLOAT_EQ(s->y, hungY);
  }
}

TEST_F(WolfTest, TheFifthBarkSendsItOffThroughTheBottomForGood) {
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + kFarDog);
  ASSERT_NE(w, nullptr);
  DogCharacter* dog = Dog();
  // The long resting timer keeps the wolf from leaving the resting state on its own between barks.
  Still(w, kWolfStateResting, 1000);
  for (int hit = 1; hit <= 5; ++hit) {
    SCOPED_TRACE(testing::Message() << "bark " << hit);
    BarkFrom(dog, 340, w->y);
    Tick(w);
    ASSERT_EQ(w->state, kWolfStateStunned);
    ASSERT_EQ(w->hitPoints, 5 - hit);
    ASSERT_EQ(Profile::GetLevelScore(), 50 * hit);
    // Barks all through the stun and the recovery do nothing.
    for (int t = 1; t < 78; ++t) {
      BarkFrom(dog, 340, w->y);
      Tick(w);
      ASSERT_EQ(w->state, kWolfStateStunned) << "tick " << t;
    }
    // The 79th tick ends the stun. After the first four hits the wolf recovers, standing; after
    // the fifth it flees.
    BarkFrom(dog, 340, w->y);
    Tick(w);
    if (hit == 5) break;
    ASSERT_EQ(w->state, kWolfStateRecovering);
    ASSERT_EQ(AnimOf(w), kWolfStanding);
    // A bark comes on each of 99 recovering ticks. The dog is then silenced so the tick that
    // returns the wolf to resting is not followed by a hit on a resting wolf.
    for (int t = 1; t < 100; ++t) {
      BarkFrom(dog, 340, w->y);
      Tick(w);
      ASSERT_EQ(w->state, kWolfStateRecovering) << "tick " << t;
    }
    dog->barkTimer = 0;
    Tick(w);
    ASSERT_EQ(w->state, kWolfStateResting);
    ASSERT_EQ(w->hitPoints, 5 - hit);
    ASSERT_EQ(Profile::GetLevelScore(), 50 * hit);
    // The wolf is reset to rest so each round of the loop starts from the same state.
    Still(w, kWolfStateResting, 1000);
  }
  ASSERT_EQ(w->state, kWolfStateFleeing);
  EXPECT_EQ(w->hitPoints, 0);
  EXPECT_EQ(w->direction, 90);
  EXPECT_EQ(w->targetDirection, 90);
  EXPECT_FLOAT_EQ(w->acceleration, 0.25f);
  EXPECT_FLOAT_EQ(w->maxSpeed, 14);
  EXPECT_EQ(AnimOf(w), kWolfRunning);

  // It runs down, barked at all the way, and leaves below the bottom edge.
  float lowest = w->y;
  float topSpeed = 0;
  int frames = 0;
  while (map->characters.Contains(w) && frames < 1000) {
    lowest = w->y;
    topSpeed = std::max(topSpeed, w->speed);
    // The bark follows 60 pixels to the left of the wolf, clamped at y = 580, so a bark would
    // reach it every frame if fleeing did not make it immune.
    BarkFrom(dog, w->x - 60, std::min(w->y, 580.0f));
    Step();
    ++frames;
  }
  EXPECT_FALSE(map->characters.Contains(w)) << "still there after " << frames << " frames";
  EXPECT_GT(lowest, kBottom + 2 * 12) << "removed once below the bottom by twice its half-height";
  EXPECT_LT(lowest, kBottom + 2 * 12 + 3);
  EXPECT_FLOAT_EQ(topSpeed, 14);
  // The score is 5 × 50 = 250, so no bark during the run scored.
  EXPECT_EQ(Profile::GetLevelScore(), 250) << "never hit again on the way";
}

TEST_F(WolfTest, BarksReachItOnlyBelowState18AndAboveTheBottomLine) {
  // The wolf's half-height is 12: barks reach it above y = 600 - 12 + 2.
  struct Case {
    int state;
    float y;
    bool hit;
  };
  // The reach limit is 600 - 12 + 2 = 590: a wolf at 589.5 is hit and one at 590 is not. Stunned,
  // recovering and fleeing wolves are never hit.
  const Case cases[] = {
      {kWolfStateResting, 400, true},    {kWolfStateRoaming, 400, true},    {kWolfStateTurning, 400, true},
      {kWolfStateCalling, 400, true},    {kWolfStateStunned, 400, false},   {kWolfStateRecovering, 400, false},
      {kWolfStateFleeing, 400, false},   {kWolfStateResting, 589.5f, true}, {kWolfStateResting, 590, false},
      {kWolfStateRoaming, 595, false},
  };
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + kFarDog);
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " at y " << c.y);
    Still(w, c.state, 1000, 400, c.y);
    // Three hit points let a hit show as 3 → 2 without sending the wolf off.
    w->hitPoints = 3;
    Profile::ResetLevelScore();
    // The bark comes 50 pixels straight above the wolf.
    BarkFrom(Dog(), 400, c.y - 50);
    Tick(w);
    EXPECT_EQ(Profile::GetLevelScore(), c.hit ? 50 : 0);
    EXPECT_EQ(w->hitPoints, c.hit ? 2 : 3);
    EXPECT_EQ(w->state, c.hit ? kWolfStateStunned : c.state);
  }
  // Out of the bark's radius nothing happens either.
  Still(w, kWolfStateResting, 1000);
  Profile::ResetLevelScore();
  // This bark is 100 pixels to the left, outside the bark's reach.
  BarkFrom(Dog(), 300, 400);
  Tick(w);
  EXPECT_EQ(Profile::GetLevelScore(), 0);
  EXPECT_EQ(w->state, kWolfStateResting);
}

TEST_F(WolfTest, AWolfBeyondASideEdgeTurnsInwardStepsInAndRoams) {
  struct Case {
    float x;
    int facing;  // the way it slides before it is turned
    int inward;
  };
  // The wolf's half-width is 23: its own moves may not take it nearer.
  const Case cases[] = {{-10, 180, 0}, {10, 90, 0}, {795, 0, 180}, {812, 270, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at x " << c.x);
    WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + kFarDog);
    ASSERT_NE(w, nullptr);
    // Standing still, no move is refused and it stays where it is.
    Still(w, kWolfStateResting, 1000, c.x, 400);
    w->direction = c.facing;
    // With zero speed there is no move to refuse, so the wolf neither turns nor moves.
    Tick(w);
    EXPECT_EQ(w->state, kWolfStateResting);
    EXPECT_EQ(w->direction, c.facing);
    EXPECT_FLOAT_EQ(w->x, c.x);

    // At speed 5 toward or along the edge, the move is refused. The wolf turns inward and starts
    // roaming at once, and the same tick carries it inward.
    w->SetMotion(c.facing, 5);
    Tick(w);
    EXPECT_EQ(w->state, kWolfStateRoaming);
    EXPECT_EQ(w->direction, c.inward);
    EXPECT_EQ(w->targetDirection, c.inward);
    EXPECT_EQ(AnimOf(w), kWolfRunning);
    EXPECT_FLOAT_EQ(w->stateTimer, 99);
    EXPECT_FLOAT_EQ(w->acceleration, 0.2f);
    EXPECT_FLOAT_EQ(w->maxSpeed, 12);
    EXPECT_EQ(w->blocked, 0);
    // This is measured in the inward direction, so it is positive on both sides.
    const float stepped = c.inward == 0 ? w->x - c.x : c.x - w->x;
    EXPECT_GT(stepped, 0) << "stepped in though its own move was refused";

    // After 60 frames the wolf is fully inside and still running.
    for (int t = 0; t < 60; ++t) Step();
    EXPECT_GE(w->x, 23);
    EXPECT_LE(w->x, 800 - 23);
    EXPECT_EQ(w->state, kWolfStateRoaming);
    EXPECT_GT(w->speed, 5) << "it runs on inside the playfield";
  }
}

TEST_F(WolfTest, AHuntHeadsForTheNearestSheepAndWithNoneHeadsRightAndDecidesAgain) {
  // A roaming decision that hunts, then a call on the next frame.
  const int seed = SeedWhere([] {
    const int r = RandomInt(0, 7);
    const int q = RandomInt(1, 100);
    return r >= 3 && q > 20 && RandomInt(0, 7) == 1;
  });
  ASSERT_NE(seed, 0);
  struct Case {
    std::string sheep;
    int state;
    int heading;
    float timer;       // after the decision
    float savedTimer;  // put aside for the turn
  };
  // With no sheep the wolf heads right with a timer of 0. A sheep 100 right and 100 down gives 45.
  // With two sheep, the one at (330, 470), about 99 away, is nearer than the one 300 away, giving
  // 135 through a turn that puts the 200 hunt ticks aside.
  const Case cases[] = {
      {"", kWolfStateRoaming, 0, 0, 0},
      {CharacterAt(100, 500, 500), kWolfStateRoaming, 45, 200, 0},
      {CharacterAt(100, 700, 400) + CharacterAt(100, 330, 470), kWolfStateTurning, 135, 40, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading);
    WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + c.sheep + kFarDog);
    ASSERT_NE(w, nullptr);
    // A timer of 0 makes this tick decide.
    Still(w, kWolfStateResting, 0);
    w->savedTimer = 0;
    // The seed is set right before the tick so the decision uses the draws found above.
    SeedRandom(seed);
    Tick(w);
    EXPECT_EQ(w->state, c.state);
    EXPECT_EQ(w->targetDirection, c.heading);
    EXPECT_EQ(w->direction, c.heading);
    EXPECT_FLOAT_EQ(w->stateTimer, c.timer);
    EXPECT_FLOAT_EQ(w->savedTimer, c.savedTimer);
    if (c.sheep.empty()) {
      EXPECT_EQ(AnimOf(w), kWolfRunning);
      Tick(w);
      EXPECT_EQ(w->state, kWolfStateCalling) << "the run-out timer lets it decide on the next frame";
      EXPECT_FLOAT_EQ(w->stateTimer, 95);
      EXPECT_EQ(AudioList::IsSoundPlaying(kWolfCallSound), 1);
    }
  }
}

TEST_F(WolfTest, SteeringBendsAwayFromWhatLiesAheadAndPassesSheepUnlessCarrying) {
  struct Case {
    int obstacleId;
    float dx, dy;
    int state;
    int direction;
  };
  // Heading right at (400, 400); (100 - d) / 80 of a quarter turn away.
  const Case cases[] = {
      {64, 20, 0, kWolfStateRoaming, 270},   // straight ahead, 20 away: -90
      {64, 60, 0, kWolfStateRoaming, 315},   // 60 away: -45
      {64, 99, 0, kWolfStateRoaming, 359},   // at the edge of its reach: -1.125
      {64, 100, 0, kWolfStateRoaming, 0},    // out of reach
      {64, 40, 40, kWolfStateRoaming, 336},  // ahead on the right, 56.6 away: -24.4
      {64, -40, 0, kWolfStateRoaming, 0},    // behind
      {64, 0, 40, kWolfStateRoaming, 0},     // at the side
      {100, 20, 0, kWolfStateRoaming, 0},    // a sheep is passed while hunting
      {100, 20, 0, kWolfStateCarrying, 270}, // and avoided while carrying
      {6001, 20, 0, kWolfStateRoaming, 0},   // grass blocks nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.obstacleId << " at " << c.dx << ", " << c.dy << " state "
                                    << c.state);
    // Sheep load without a size, while every other obstacle is given a 1 × 1 box.
    const std::string sized = c.obstacleId == 100 ? "" : "w=\"1\" h=\"1\"";
    WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(c.obstacleId, 400 + c.dx, 400 + c.dy, sized));
    ASSERT_NE(w, nullptr);
    Still(w, c.state, 100);
    // A target direction of 0 and a speed of 1 give the wolf both a heading and motion, which
    // steering needs before it bends.
    w->targetDirection = 0;
    w->speed = 1;
    w->SteerAroundObstacles();
    EXPECT_EQ(w->direction, c.direction);
  }
  // Standing, or with nothing to steer for, it keeps its direction.
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(64, 420, 401, "w=\"1\" h=\"1\""));
  Still(w, kWolfStateRoaming, 100);
  w->direction = 10;
  // Zero speed from Still leaves the direction alone. A targetDirection of -1 then shows that
  // having no target leaves it alone too.
  w->targetDirection = 0;
  w->SteerAroundObstacles();
  EXPECT_EQ(w->direction, 10);
  w->speed = 1;
  w->targetDirection = -1;
  w->SteerAroundObstacles();
  EXPECT_EQ(w->direction, 10);
}

TEST_F(WolfTest, CarryingASheepOffThroughTheBottomRemovesBoth) {
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(100, 420, 405) + CharacterAt(100, 100, 250) + kFarDog);
  ASSERT_NE(w, nullptr);
  SheepCharacter* carried = Sheep().at(0);
  SheepCharacter* other = Sheep().at(1);
  GrabAt400(w, carried);
  ASSERT_EQ(w->state, kWolfStateCarrying);
  ASSERT_EQ(Sheep().size(), 2u);

  int frames = 0;
  while (map->characters.Contains(w) && frames < 1000) {
    Step();
    ++frames;
    // The loop stops as soon as the wolf is gone, because the carried sheep goes with it and must
    // not be read.
    if (!map->characters.Contains(w)) break;
    ASSERT_EQ(w->carriedSheep, carried);
    ASSERT_EQ(carried->state, kSheepStateCarried);
    // Heading down (90), the sheep hangs on the right at +29. y is allowed 1.5 of slack because
    // the sheep is placed before the wolf takes its step.
    EXPECT_NEAR(carried->x - w->x, 29, 0.01);
    EXPECT_NEAR(carried->y - w->y, 15, 1.5) << "placed before the wolf's straight step";
  }
  EXPECT_FALSE(map->characters.Contains(w));
  const std::vector<SheepCharacter*> left = Sheep();
  ASSERT_EQ(left.size(), 1u) << "the carried sheep is lost with the wolf";
  EXPECT_EQ(left[0], other);
}

TEST_F(WolfTest, ASheepLostWithTheWolfCountsAsTakenForANumberCondition) {
  // The wolf starts at y = 560, near the bottom, so it grabs the sheep and leaves well within 500
  // frames.
  ASSERT_EQ(LoadLevel(CharacterAt(200, 400, 560) + CharacterAt(100, 420, 565) + CharacterAt(100, 100, 250) + kFarDog +
                      "<lose id=\"2\" type=\"100\" number=\"2\"/>\r\n"),
            1);
  WolfCharacter* w = First<WolfCharacter>();
  ASSERT_NE(w, nullptr);
  Still(w, kWolfStateResting, 100, 400, 560);
  StillSheep(Sheep().at(0), 420, 565);
  // While the sheep is still only carried, the lose condition does not hold.
  EXPECT_EQ(map->CheckLose(), 0);
  for (int frames = 0; frames < 500 && map->characters.Contains(w); ++frames) Step();
  ASSERT_FALSE(map->characters.Contains(w));
  EXPECT_EQ(map->CheckLose(), 1);
}

TEST_F(WolfTest, ASheepSomethingElseTookOrFreedIsLetGo) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "taken off the level" : "set free");
    WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400) + CharacterAt(100, 420, 405) + kFarDog);
    ASSERT_NE(w, nullptr);
    SheepCharacter* s = Sheep().at(0);
    GrabAt400(w, s);
    ASSERT_EQ(w->carriedSheep, s);
    if (removed) {
      // The sheep pointer is cleared because the removed sheep no longer exists.
      map->characters.Remove(s);  // outside a pass: destroyed at once
      s = nullptr;
    } else {
      // Here the sheep is freed by state and group and moved away, without leaving the level.
      s->state = kSheepStateStanding;
      s->group = kGroupSheep;
      StillSheep(s, 600, 300);
    }
    Tick(w);
    EXPECT_EQ(w->carriedSheep, nullptr);
    EXPECT_NE(w->state, kWolfStateCarrying);
    if (s) {
      EXPECT_FLOAT_EQ(s->x, 600) << "no longer placed in the jaws";
      EXPECT_FLOAT_EQ(s->y, 300);
    }
    // A bark now scores as for a wolf without a sheep.
    Profile::ResetLevelScore();
    BarkFrom(Dog(), 340, w->y);
    Tick(w);
    // The bark scores 50, not 500, because the wolf no longer holds a sheep.
    EXPECT_EQ(Profile::GetLevelScore(), 50);
  }
}

TEST_F(WolfTest, ItIsDrawnMirroredOnlyWhileHeadingStrictlyLeftOfUpAndDown) {
  struct Case {
    int direction;
    float scaleX;
  };
  // Directions 91 through 269 draw mirrored; straight down (90) and straight up (270) do not.
  const Case cases[] = {{0, 1}, {90, 1}, {91, -1}, {180, -1}, {269, -1}, {270, 1}, {359, 1}};
  WolfCharacter* w = LoadWolf(CharacterAt(200, 400, 400));
  ASSERT_NE(w, nullptr);
  w->SetAnimation(kWolfRunning);
  const int image = w->animation->CurrentImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    w->direction = c.direction;
    Drawn(w);
    const std::vector<Call> calls = DrawsOf(image);
    // The shadow and the body both use the running frame's image, and both must carry the same
    // horizontal scale.
    ASSERT_EQ(calls.size(), 2u) << "shadow and body";
    for (const Call& call : calls) EXPECT_FLOAT_EQ(call.state.scaleX, c.scaleX);
  }
}

}  // namespace
