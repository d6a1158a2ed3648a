// Bandits: reaching for a sheep away from the side edges, taking it in the
// last ticks of the grab and running for the nearer side, carrying it off the
// screen, striking the dog, the barks that make it drop the sheep and at the
// fifth send it off for good, the edge band barks no longer reach, walking
// toward the nearest sheep, steering, letting go of a sheep that something
// else took, and drawing by the way it wants to go.
#include "level/bandit_character.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// The bandit's box: half-width 19, half-height 21, centred (10, 8) off its
// position.
constexpr int kHalfWidth = 19;

// Fixture for one bandit on a loaded level: its helpers put the bandit into a chosen state with no
// motion, so that one Tick shows only what the state machine does in that state.
class BanditTest : public LevelTest {
 protected:
  // Fails the test if the level does not load. Returns null if the level has no bandit, so callers
  // ASSERT on the result before using it.
  BanditCharacter* LoadBandit(const std::string& elements) {
    EXPECT_EQ(LoadLevel(elements), 1);
    BanditCharacter* b = First<BanditCharacter>();
    if (b) {
      // The edge cases below are worked from a half-width of 19 (38 = 2 * 19, 35 = 19 + 16);
      // checking it here makes a changed box fail in this one place first.
      EXPECT_EQ(b->halfWidth, kHalfWidth);
    }
    return b;
  }
  DogCharacter* Dog() { return First<DogCharacter>(); }


  // Zeroes motion and acceleration and clears blocked, so any speed, heading or acceleration seen
  // after the next Tick was set by that Tick.
  static void Still(BanditCharacter* b, int state, float timer, float x = 400, float y = 400) {
    b->x = x;
    b->y = y;
    b->state = state;
    b->stateTimer = timer;
    b->SetMotion(0, 0);
    b->SetAccel(0, 0);
    b->blocked = 0;
  }
  // A bandit at (x, 400) at the end of its grab takes the sheep beside it.
  void TakeAt(BanditCharacter* b, SheepCharacter* s, float x) {
    // A timer of 19.5 is already inside the grab's last 20 ticks, so one Tick takes the sheep
    // placed 10 pixels right of and below the bandit.
    Still(b, kBanditStateGrabbing, 19.5f, x, 400);
    StillSheep(s, x + 10, 410);
    Tick(b);
  }

  // Clears the screen first so that FrameCalls holds only this draw; the first recorded call is
  // dropped and the calls made by Draw are returned.
  std::vector<Call> Drawn(Character* c) {
    backend->ClearScreen();
    c->Draw();
    return std::vector<Call>(backend->FrameCalls().begin() + 1, backend->FrameCalls().end());
  }
};


// Cases put the bandit just either side of 38 pixels from each side edge (38 and 762 do not start
// a grab, 38.5 and 761.5 do). They also check that a fleeing sheep can still be reached and a
// carried or taken one cannot.
TEST_F(BanditTest, ItReachesForAFreeSheepOnlyAwayFromTheSideEdges) {
  struct Case {
    float x;
    int sheepState;
    bool reaches;
  };
  // Twice its half-width, 38 pixels, from either side edge it never starts.
  const Case cases[] = {
      {38, kSheepStateStanding, false},  {38.5f, kSheepStateStanding, true}, {400, kSheepStateStanding, true},
      {761.5f, kSheepStateStanding, true}, {762, kSheepStateStanding, false}, {400, kSheepStateFleeing, true},
      {400, kSheepStateCarried, false},  {400, kSheepStateTaken, false},
  };
  // One bandit (id 700) and one sheep (id 100) just beside it, found again through First and
  // Sheep().
  BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + kFarDog);
  ASSERT_NE(b, nullptr);
  SheepCharacter* s = Sheep().at(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at x " << c.x << " sheep state " << c.sheepState);
    // Walking with a timer of 1000: when no grab starts, the timer only drops by one, to 999.
    // targetDirection starts at 180 so that a direction of 0 afterward shows the bandit turned
    // toward the sheep.
    Still(b, kBanditStateWalking, 1000, c.x);
    b->targetDirection = 180;
    StillSheep(s, c.x + 10, 410, c.sheepState);
    // Stopped first, so the check below sees only a sound started by this Tick.
    AudioList::StopSound(kBanditGrabSound);
    Tick(b);
    if (!c.reaches) {
      EXPECT_EQ(b->state, kBanditStateWalking);
      EXPECT_FLOAT_EQ(b->stateTimer, 999);
      EXPECT_EQ(AudioList::IsSoundPlaying(kBanditGrabSound), 0);
      continue;
    }
    EXPECT_EQ(b->state, kBanditStateGrabbing);
    EXPECT_EQ(AnimOf(b), kBanditGrabbing);
    // The grab starts with a fresh 60-tick timer; the next test shows the sheep being taken only
    // once 41 of those ticks have run.
    EXPECT_FLOAT_EQ(b->stateTimer, 60);
    EXPECT_EQ(b->direction, 0) << "toward the sheep";
    EXPECT_EQ(AudioList::IsSoundPlaying(kBanditGrabSound), 1);
    EXPECT_FLOAT_EQ(b->acceleration, -0.5f);
  }
}

// At x 400 the two sides are equally far (400 pixels each) and the bandit runs left (180); at 401
// the right side is nearer and it runs right (0). With no sheep in reach, the grab runs its full
// 60 ticks and the bandit then stands for 100.
TEST_F(BanditTest, TheGrabTakesTheSheepInItsLast20TicksAndRunsForTheNearerSide) {
  struct Case {
    float x;
    bool sheepThere;
    int runs;  // -1: no sheep taken
  };
  const Case cases[] = {{400, true, 180}, {401, true, 0}, {400, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at x " << c.x << (c.sheepThere ? "" : " with no sheep"));
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + kFarDog);
    ASSERT_NE(b, nullptr);
    SheepCharacter* s = Sheep().at(0);
    Still(b, kBanditStateGrabbing, 60, c.x);
    StillSheep(s, c.sheepThere ? c.x + 10 : 600, 410);
    // Ticks 1 to 40 leave the timer above 20, so nothing is taken yet.
    for (int t = 1; t <= 40; ++t) {
      Tick(b);
      ASSERT_EQ(b->state, kBanditStateGrabbing) << "tick " << t;
      ASSERT_EQ(s->state, kSheepStateStanding);
    }
    // Tick 41 brings the timer from 60 to 19, into the last 20 ticks, where the sheep is taken.
    Tick(b);
    if (c.runs < 0) {
      for (int t = 42; t < 60; ++t) Tick(b);
      EXPECT_EQ(b->state, kBanditStateGrabbing);
      Tick(b);
      EXPECT_EQ(b->state, kBanditStateStanding);
      EXPECT_FLOAT_EQ(b->stateTimer, 100);
      continue;
    }
    EXPECT_EQ(b->state, kBanditStateCarrying);
    EXPECT_EQ(b->carriedSheep, s);
    EXPECT_EQ(AnimOf(b), kBanditCarrying);
    EXPECT_EQ(b->targetDirection, c.runs);
    EXPECT_EQ(b->direction, c.runs);
    EXPECT_FLOAT_EQ(b->acceleration, 0.2f);
    EXPECT_FLOAT_EQ(b->maxSpeed, 8);
    EXPECT_EQ(s->state, kSheepStateTaken);
    EXPECT_EQ(s->group, kGroupCarriedSheep);
    EXPECT_FLOAT_EQ(s->speed, 0);
    EXPECT_FLOAT_EQ(s->acceleration, 0);

    // On its back, behind it.
    Tick(b);
    // The sheep rides 20 pixels behind: left of the bandit when it runs right, right of it when it
    // runs left.
    EXPECT_FLOAT_EQ(s->x, c.runs == 0 ? b->x - 20 : b->x + 20);
    EXPECT_FLOAT_EQ(s->y, b->y);
  }
}

// With the dog 40 pixels to the right the bandit turns to 0; with the dog 25 pixels to the left it
// turns to 180. The dog is struck on the 20th tick after the swing starts, when the timer reaches
// 39.
TEST_F(BanditTest, ItStrikesTheDogInTheLast40TicksOfTheSwingButNotAStunnedDog) {
  struct Case {
    float dx;
    int faces;
  };
  const Case cases[] = {{40, 0}, {-25, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dog at dx " << c.dx);
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + kFarDog);
    ASSERT_NE(b, nullptr);
    DogCharacter* dog = Dog();
    Still(b, kBanditStateWalking, 1000);
    b->targetDirection = b->direction = 90;
    dog->x = 400 + c.dx;
    dog->y = 400;
    dog->SetMotion(45, 3);
    dog->state = kDogStateRunning;
    // This Tick both starts the swing at 60 and counts it down once, which gives the 59 checked
    // below.
    Tick(b);
    ASSERT_EQ(b->state, kBanditStateStriking);
    EXPECT_EQ(AnimOf(b), kBanditStriking);
    EXPECT_FLOAT_EQ(b->stateTimer, 59);
    EXPECT_EQ(b->direction, c.faces);
    EXPECT_EQ(b->targetDirection, c.faces) << "drawn swinging toward the dog";
    EXPECT_EQ(AudioList::IsSoundPlaying(kBanditStrikeSound), 1);

    for (int t = 1; t < 20; ++t) {
      Tick(b);
      ASSERT_EQ(dog->state, kDogStateRunning) << "tick " << t << ", timer " << b->stateTimer;
    }
    Tick(b);
    ASSERT_FLOAT_EQ(b->stateTimer, 39);
    EXPECT_EQ(dog->state, kDogStateStunned);
    EXPECT_FLOAT_EQ(dog->stateTimer, 60);
    EXPECT_FLOAT_EQ(dog->speed, 3);
    EXPECT_FLOAT_EQ(dog->acceleration, 1);
    EXPECT_FLOAT_EQ(dog->maxSpeed, 16);
    EXPECT_EQ(AnimOf(dog), kDogKnockedAway);
    const int away = c.faces;  // the dog lies straight to that side
    // Wraps the angle difference into the range -180 to 179. For example, direction 350 against 0
    // gives (350 + 540) % 360 - 180 = -10.
    const int off = ((dog->direction - away) + 540) % 360 - 180;
    EXPECT_LE(std::abs(off), 20) << "knocked away, give or take 20 degrees: " << dog->direction;
    EXPECT_GE(dog->direction, 0);
    EXPECT_LT(dog->direction, 360);

    // Still stunned, it is not struck again.
    dog->stateTimer = 30;
    dog->direction = 123;
    for (int t = 21; t < 59; ++t) Tick(b);
    EXPECT_FLOAT_EQ(dog->stateTimer, 30);
    EXPECT_EQ(dog->direction, 123);
    EXPECT_EQ(b->state, kBanditStateStriking);
    // Once its 59 ticks are done the swing gives way to a 30-tick pause, and after that the bandit
    // stands for 100.
    Tick(b);
    EXPECT_EQ(b->state, kBanditStatePausing);
    EXPECT_FLOAT_EQ(b->stateTimer, 30);
    for (int t = 0; t < 30; ++t) Tick(b);
    EXPECT_EQ(b->state, kBanditStateStanding);
    EXPECT_FLOAT_EQ(b->stateTimer, 100);
  }
}

TEST_F(BanditTest, BarkingAtABanditThatCarriesNothingDoesNothing) {
  const int states[] = {kBanditStateStanding, kBanditStateWalking, kBanditStateStriking,
                        kBanditStateGrabbing, kBanditStatePausing, kBanditStateFleeing};
  BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + kFarDog);
  ASSERT_NE(b, nullptr);
  for (int state : states) {
    SCOPED_TRACE(testing::Message() << "state " << state);
    Still(b, state, 1000);
    Profile::ResetLevelScore();
    ParticleList::Clear();
    // Within the bark's radius, out of reach of the bandit's arms.
    BarkFrom(Dog(), 470, 400);
    Tick(b);
    // Every state is checked: with no sheep on its back, a bark leaves the state, the five hit
    // points, the score and the particles all as they were.
    EXPECT_EQ(b->state, state);
    EXPECT_EQ(b->hitPoints, 5);
    EXPECT_EQ(Profile::GetLevelScore(), 0);
    EXPECT_TRUE(ParticleList::Particles().empty());
  }
}

// From x 300 the left edge is nearer, so it flees to 180; from 500 the right edge is nearer, so it
// flees to 0. Each of the five rounds takes the sheep again and barks it free.
TEST_F(BanditTest, HitFiveTimesWhileCarryingItFleesToTheNearerSideAndIsGone) {
  struct Case {
    float x;
    int flees;
  };
  const Case cases[] = {{300, 180}, {500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from x " << c.x);
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + kFarDog);
    ASSERT_NE(b, nullptr);
    SheepCharacter* s = Sheep().at(0);
    DogCharacter* dog = Dog();
    Profile::ResetLevelScore();
    for (int hit = 1; hit <= 5; ++hit) {
      SCOPED_TRACE(testing::Message() << "bark " << hit);
      // Reset each round so that every round's bark starts with the dog's bark timer at 0.
      dog->barkTimer = 0;
      TakeAt(b, s, c.x);
      ASSERT_EQ(b->state, kBanditStateCarrying);
      ParticleList::Clear();
      AudioList::StopSound(kSheepSavedSound);
      // The bark comes from 70 pixels above the bandit.
      BarkFrom(dog, c.x, 330);
      Tick(b);
      EXPECT_EQ(b->carriedSheep, nullptr);
      EXPECT_EQ(s->state, kSheepStateStanding);
      EXPECT_EQ(s->group, kGroupSheep);
      EXPECT_EQ(AnimOf(s), kSheepStanding);
      EXPECT_FLOAT_EQ(s->x, c.flees == 0 ? c.x - 20 : c.x + 20) << "dropped off its back";
      EXPECT_FLOAT_EQ(s->y, 400);
      // Each freed sheep adds 500 to the score, so after five hits the total is 2500, the value
      // the loop below must keep.
      EXPECT_EQ(Profile::GetLevelScore(), 500 * hit);
      EXPECT_EQ(AudioList::IsSoundPlaying(kSheepSavedSound), 1);
      ASSERT_EQ(ParticleList::Particles().size(), 1u);
      const auto* bonus = dynamic_cast<const TextParticle*>(ParticleList::Particles()[0].get());
      ASSERT_NE(bonus, nullptr);
      EXPECT_EQ(bonus->text, "Sheep save bonus!");
      EXPECT_EQ(b->hitPoints, 5 - hit);
      EXPECT_FLOAT_EQ(b->hpBarTimer, 200);
      if (hit < 5) {
        EXPECT_EQ(b->state, kBanditStatePausing);
        EXPECT_FLOAT_EQ(b->stateTimer, 100);
        EXPECT_EQ(AnimOf(b), kBanditStanding);
      }
    }
    // The fifth hit leaves no hit points, and the bandit flees instead of pausing.
    ASSERT_EQ(b->state, kBanditStateFleeing);
    // The freed sheep goes, so that the barks that follow the bandit score
    // nothing for scaring it.
    map->characters.Remove(s);
    EXPECT_EQ(AnimOf(b), kBanditWalking);
    EXPECT_EQ(b->targetDirection, c.flees);
    EXPECT_FLOAT_EQ(b->acceleration, 0.2f);
    EXPECT_FLOAT_EQ(b->maxSpeed, 12);

    float lastX = b->x;
    int frames = 0;
    // The 2000-frame cap ends the loop if the bandit never leaves. lastX keeps its position from
    // the last frame before it was removed.
    while (map->characters.Contains(b) && frames < 2000) {
      lastX = b->x;
      BarkFrom(dog, b->x, 330);
      Step();
      ++frames;
    }
    EXPECT_FALSE(map->characters.Contains(b)) << "still there after " << frames << " frames";
    // It is removed only once it is more than twice its half-width (38 pixels) past the edge it
    // runs for.
    if (c.flees == 180) {
      EXPECT_LT(lastX, -2 * kHalfWidth);
    } else {
      EXPECT_GT(lastX, 800 + 2 * kHalfWidth);
    }
    EXPECT_EQ(Profile::GetLevelScore(), 2500) << "not hit again on the way";
  }
}

// The band is 19 + 16 = 35 pixels from either edge: at 35, at 765 and at 20 a bark has no effect,
// while at 35.5 and 764.5 the sheep is dropped and 500 is scored.
TEST_F(BanditTest, ACarryingBanditWithinItsHalfWidthPlus16OfTheScreenEdgeCannotBeBarkedAt) {
  struct Case {
    float x;
    bool drops;
  };
  const Case cases[] = {{35, false}, {35.5f, true}, {764.5f, true}, {765, false}, {20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at x " << c.x);
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + kFarDog);
    ASSERT_NE(b, nullptr);
    SheepCharacter* s = Sheep().at(0);
    TakeAt(b, s, 400);
    ASSERT_EQ(b->state, kBanditStateCarrying);
    b->x = c.x;
    // Speed and acceleration are cleared so this Tick cannot move the bandit across the band's
    // edge before the bark is judged.
    b->speed = 0;
    b->acceleration = 0;
    Profile::ResetLevelScore();
    BarkFrom(Dog(), c.x, 330);
    Tick(b);
    EXPECT_EQ(b->state, c.drops ? kBanditStatePausing : kBanditStateCarrying);
    EXPECT_EQ(Profile::GetLevelScore(), c.drops ? 500 : 0);
    EXPECT_EQ(s->state, c.drops ? kSheepStateStanding : kSheepStateTaken);
  }
}

// Two sheep and a lose condition numbered 2: CheckLose gives 0 while both sheep are on the level
// and 1 once the carried one is gone.
TEST_F(BanditTest, CarryingASheepOffTheSideRemovesBothAndANumberConditionSeesOneFewer) {
  ASSERT_EQ(LoadLevel(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + CharacterAt(100, 600, 250) + kFarDog +
                      "<lose id=\"2\" type=\"100\" number=\"2\"/>\r\n"),
            1);
  BanditCharacter* b = First<BanditCharacter>();
  ASSERT_NE(b, nullptr);
  SheepCharacter* carried = Sheep().at(0);
  SheepCharacter* other = Sheep().at(1);
  TakeAt(b, carried, 300);
  ASSERT_EQ(b->state, kBanditStateCarrying);
  ASSERT_EQ(b->targetDirection, 180);
  // Taking the sheep alone does not count as losing it; only carrying it off the level does.
  EXPECT_EQ(map->CheckLose(), 0);

  int frames = 0;
  float lastX = b->x;
  while (map->characters.Contains(b) && frames < 2000) {
    lastX = b->x;
    Step();
    ++frames;
    if (!map->characters.Contains(b)) break;
    ASSERT_EQ(b->carriedSheep, carried);
    ASSERT_EQ(carried->state, kSheepStateTaken);
    EXPECT_NEAR(carried->x - b->x, 20, 1) << "on its back, before its straight step";
  }
  EXPECT_FALSE(map->characters.Contains(b));
  EXPECT_LT(lastX, -2 * kHalfWidth);
  const std::vector<SheepCharacter*> left = Sheep();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], other);
  // Only the bandit and the sheep it carried are gone; the other sheep is still on the level.
  EXPECT_EQ(map->CheckLose(), 1);
}

// The standing bandit's decision depends on one RandomInt(1, 100) draw: 80 makes it walk and 81
// keeps it standing. With no sheep it heads right (0) with a timer of 0, and a stand leaves the
// heading at -1 with the timer at 100.
TEST_F(BanditTest, ItWalksTowardTheNearestSheepOrWithNoneHeadsRightAndDecidesAgain) {
  struct Case {
    std::string sheep;
    int draw;  // RandomInt(1, 100)
    int state;
    int heading;  // -1: unchanged
    float timer;
  };
  const Case cases[] = {
      {CharacterAt(100, 500, 500) + CharacterAt(100, 300, 300), 80, kBanditStateWalking, 45, 100},
      {"", 80, kBanditStateWalking, 0, 0},
      {CharacterAt(100, 500, 500), 81, kBanditStateStanding, -1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw << " heading " << c.heading);
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + c.sheep + kFarDog);
    ASSERT_NE(b, nullptr);
    // The draws to skip before the decision draws c.draw.
    SeedRandom(1337);
    // Counts how many draws after seed 1337 come before c.draw. The ASSERT below fails if it does
    // not appear within 10000 draws.
    int skip = 0;
    while (RandomInt(1, 100) != c.draw && skip < 10000) ++skip;
    ASSERT_LT(skip, 10000);
    Still(b, kBanditStateStanding, 0);
    b->targetDirection = -1;
    // Reseeding and burning that same count of draws makes the next draw c.draw, on the premise
    // that the Tick's decision is the first draw it makes.
    SeedRandom(1337);
    for (int i = 0; i < skip; ++i) RandomInt(1, 100);
    Tick(b);
    EXPECT_EQ(b->state, c.state);
    EXPECT_EQ(b->targetDirection, c.heading);
    if (c.heading >= 0) {
      EXPECT_EQ(b->direction, c.heading);
      EXPECT_EQ(AnimOf(b), kBanditWalking);
      EXPECT_FLOAT_EQ(b->acceleration, 0.2f);
      EXPECT_FLOAT_EQ(b->maxSpeed, 12);
    }
    EXPECT_FLOAT_EQ(b->stateTimer, c.timer);
  }
}

// A crate-like obstacle (id 64, sized 1 by 1) turns a walker away from it, and so does a sheep
// when the bandit is carrying. The sheep on its own back is ignored, and so is any sheep while it
// walks. At 100 pixels there is no turn at all.
TEST_F(BanditTest, SteeringTurnsAtMostAQuarterAndPassesSheepUnlessCarrying) {
  struct Case {
    int obstacleId;
    float dx;
    int state;
    bool obstacleIsCarried;
    int direction;
  };
  // Heading right at (400, 400); (200 - d) / 200 of a quarter turn away.
  const Case cases[] = {
      {64, 20, kBanditStateWalking, false, 279},  // -81
      {64, 99, kBanditStateWalking, false, 315},  // -45.45
      {64, 100, kBanditStateWalking, false, 0},
      {100, 20, kBanditStateWalking, false, 0},
      {100, 20, kBanditStateCarrying, false, 279},
      {100, 20, kBanditStateCarrying, true, 0},  // not the sheep on its back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.obstacleId << " at dx " << c.dx << " state " << c.state);
    // Sheep keep their own size; the other obstacle is given an explicit one-pixel size.
    const std::string sized = c.obstacleId == 100 ? "" : "w=\"1\" h=\"1\"";
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(c.obstacleId, 400 + c.dx, 400, sized));
    ASSERT_NE(b, nullptr);
    Still(b, c.state, 100);
    b->targetDirection = 0;
    b->speed = 1;
    // Set directly so that the last case makes the obstacle sheep the carried one, without playing
    // a grab.
    b->carriedSheep = c.obstacleIsCarried ? Sheep().at(0) : nullptr;
    b->SteerAroundObstacles();
    EXPECT_EQ(b->direction, c.direction);
  }
}

// Either way the bandit drops its hold, with carriedSheep cleared, and goes into the pause shown
// by the standing animation.
TEST_F(BanditTest, ASheepSomethingElseTookOrFreedIsLetGo) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "taken off the level" : "set free");
    BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400) + CharacterAt(100, 410, 410) + kFarDog);
    ASSERT_NE(b, nullptr);
    SheepCharacter* s = Sheep().at(0);
    TakeAt(b, s, 400);
    ASSERT_EQ(b->carriedSheep, s);
    if (removed) {
      // s is cleared because the object is gone and must not be read again.
      map->characters.Remove(s);  // outside a pass: destroyed at once
      s = nullptr;
    } else {
      s->state = kSheepStateStanding;
      s->group = kGroupSheep;
      // Moved away so the checks below show that the bandit no longer places the freed sheep on
      // its back.
      StillSheep(s, 600, 300);
    }
    Tick(b);
    EXPECT_EQ(b->carriedSheep, nullptr);
    EXPECT_EQ(b->state, kBanditStatePausing);
    EXPECT_EQ(AnimOf(b), kBanditStanding);
    if (s) {
      EXPECT_FLOAT_EQ(s->x, 600) << "no longer carried about";
      EXPECT_FLOAT_EQ(s->y, 300);
    }
  }
}

// A target of 180 or 91 draws it mirrored (scaleX -1), and a target of 0 or 270 draws it
// unmirrored. With no target (-1), its direction decides. Draw must leave direction as it was.
TEST_F(BanditTest, ItIsDrawnFacingWhereItWantsToGo) {
  struct Case {
    int direction;
    int targetDirection;
    float scaleX;
  };
  const Case cases[] = {{0, 180, -1}, {180, 0, 1}, {91, 0, 1}, {0, 91, -1}, {180, 270, 1},
                        {180, -1, -1}, {0, -1, 1}};
  BanditCharacter* b = LoadBandit(CharacterAt(700, 400, 400));
  ASSERT_NE(b, nullptr);
  b->SetAnimation(kBanditWalking);
  // The walking image is read once; its shadow and its body are both expected among the calls for
  // that image.
  const int image = b->animation->CurrentImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " target " << c.targetDirection);
    b->direction = c.direction;
    b->targetDirection = c.targetDirection;
    Drawn(b);
    const std::vector<Call> calls = DrawsOf(image);
    ASSERT_EQ(calls.size(), 2u) << "shadow and body";
    for (const Call& call : calls) EXPECT_FLOAT_EQ(call.state.scaleX, c.scaleX);
    EXPECT_EQ(b->direction, c.direction) << "the target is borrowed only for drawing";
  }

  // Walking left, it swings at a dog on its right facing the dog.
  ASSERT_EQ(LoadLevel(CharacterAt(700, 400, 400) + CharacterAt(300, 440, 400)), 1);
  // The second level replaces the first, so b must be fetched again. The character at 440 is what
  // the bandit swings at, 40 pixels to its right.
  b = First<BanditCharacter>();
  Still(b, kBanditStateWalking, 1000);
  b->targetDirection = b->direction = 180;
  Tick(b);
  ASSERT_EQ(b->state, kBanditStateStriking);
  Drawn(b);
  const std::vector<Call> calls = DrawsOf(b->animation->CurrentImage());
  ASSERT_EQ(calls.size(), 2u);
  // Walking left, it swings right toward its target, and is drawn unmirrored even though it was
  // walking left.
  EXPECT_FLOAT_EQ(calls.back().state.scaleX, 1);
}

}  // namespace
