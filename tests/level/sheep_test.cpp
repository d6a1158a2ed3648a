// Sheep: the activity draw and turning round, the breeds' paces, fleeing from
// a bark and the points for it, trotting away from the dog, wolves and
// bandits, steering by the look-ahead point, penning in a goal area, being
// pushed back in from the playfield's edge, bumping, jumping and drawing.
#include "level/sheep_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/audio_list.h"
#include "data/image_list.h"
#include "level/animation_ids.h"
#include "level/dog_character.h"
#include "level/particle.h"
#include "level/sound_ids.h"
#include "platform/services.h"
#include "level_fixture.h"

namespace {

using Call = HeadlessBackend::DrawCall;

// Left means strictly between 90 and 270 degrees, so straight down (90) and straight up (270) both
// count as the right side.
bool HeadsLeft(int d) { return d > 90 && d < 270; }

class SheepTest : public LevelTest {
 protected:
  // Loads the level and gives every character the Update(0) that the level
  // screen gives at the start; the first sheep.
  SheepCharacter* LoadSheep(const std::string& elements) {
    EXPECT_EQ(LoadLevel(elements), 1);
    for (Character* c : map->characters) c->Update(0);
    return First<SheepCharacter>();
  }
  // Returns the first character of that kindId in level order, or nullptr.
  Character* FindKind(int kindId) {
    for (Character* c : map->characters) {
      if (c->kindId == kindId) return c;
    }
    return nullptr;
  }
  DogCharacter* Dog() { return First<DogCharacter>(); }

  // At rest at (x, y) in `state` with `timer` ticks to go.
  static void Still(SheepCharacter* s, int state = kSheepStateStanding, float timer = 1000, float x = 400,
                    float y = 400) {
    // SetMotion and SetAccel with zeros stop the sheep, and blocked is cleared so a block left by
    // an earlier case does not carry over.
    s->x = x;
    s->y = y;
    s->state = state;
    s->stateTimer = timer;
    s->SetMotion(0, 0);
    s->SetAccel(0, 0);
    s->heading = 0;
    s->blocked = 0;
  }
  // Walking steadily toward `heading` with a long walk ahead.
  static void Walk(SheepCharacter* s, int heading, float speed) {
    s->state = kSheepStateWalking;
    s->stateTimer = 1000;
    s->heading = heading;
    s->SetMotion(heading, speed);
    // Acceleration 0 with the cap equal to the speed holds the walk at a steady pace.
    s->SetAccel(0, speed);
    s->SetAnimation(s->KindAnimationId(kSheepWalking));
  }
    // A seed after which the activity draw of `kind` gives a walk whose
  // heading is on the left side or not.
  static int SeedForWalk(int activityMax, bool leftHeading) {
    // Replays the draws in the order the sheep makes them: an activity in 0..activityMax, then a
    // heading in 0..359. Draws of 4 and up are walks. Returns 0 when no seed under 10000 fits.
    for (int seed = 1; seed < 10000; ++seed) {
      SeedRandom(seed);
      const int r = RandomInt(0, activityMax);
      const int h = RandomInt(0, 359);
      if (r >= 4 && HeadsLeft(h) == leftHeading) return seed;
    }
    return 0;
  }

  std::vector<Call> Drawn(Character* c) {
    backend->ClearScreen();
    c->Draw();
    return std::vector<Call>(backend->FrameCalls().begin() + 1, backend->FrameCalls().end());
  }
};


TEST_F(SheepTest, TheActivityDrawByBreed) {
  struct Case {
    int kind;
    int activityMax;
    int walkMin, walkMax;
    float walkAcceleration, walkSpeed;
    int turnTicks;
  };
  // activityMax sets the odds. With 10, grazing, standing and the two idles each come up 1 time in
  // 11, about 0.091. Walks and turns share the other 7 in 11, about 0.636.
  const Case cases[] = {
      {100, 10, 150, 300, 0.2f, 3.0f, 40},
      {500, 12, 100, 180, 0.2f, 5.0f, 35},
      {800, 9, 100, 300, 0.15f, 1.5f, 45},
  };
  constexpr int kDraws = 1100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    ASSERT_EQ(LoadLevel(CharacterAt(c.kind, 400, 400)), 1);
    SheepCharacter* s = First<SheepCharacter>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, c.kind);
    EXPECT_EQ(s->animation, nullptr);
    // The level's start-up Update(0) was skipped here, so this first Update is the one that gives
    // the sheep an animation and a timer.
    s->Update(0);
    EXPECT_NE(s->animation, nullptr) << "the first update chooses the first activity";
    EXPECT_GT(s->stateTimer, 0);

    std::map<int, int> counts;
    int shortestWalk = 1000, longestWalk = 0;
    for (int i = 0; i < kDraws; ++i) {
      // Standing with no time left forces a fresh draw on each Update(0).
      Still(s, kSheepStateStanding, 0);
      s->Update(0);
      ++counts[s->state];
      // Each breed's animation ids sit kind - 100 above breed 100's, so subtracting that gives the
      // shared id; kind 500's are 400 higher.
      const int base = AnimOf(s) - (c.kind - 100);
      switch (s->state) {
        case kSheepStateGrazing:
          ASSERT_EQ(base, kSheepGrazing);
          ASSERT_FLOAT_EQ(s->stateTimer, 185);
          ASSERT_FLOAT_EQ(s->acceleration, -0.5f);
          break;
        case kSheepStateStanding:
          ASSERT_EQ(base, kSheepStanding);
          ASSERT_GE(s->stateTimer, 70);
          ASSERT_LE(s->stateTimer, 130);
          ASSERT_FLOAT_EQ(s->acceleration, -0.5f);
          break;
        case kSheepStateIdleOne:
          ASSERT_EQ(base, kSheepIdleOne);
          ASSERT_FLOAT_EQ(s->stateTimer, 240);
          break;
        case kSheepStateIdleThree:
          ASSERT_EQ(base, kSheepIdleThree);
          ASSERT_FLOAT_EQ(s->stateTimer, 125);
          break;
        case kSheepStateWalking:
          ASSERT_EQ(base, kSheepWalking);
          // The sheep faces right here, so a right-side heading is walked at once and a left-side
          // one goes through Turning first.
          ASSERT_FALSE(HeadsLeft(s->heading)) << "a sheep facing right walks off to the right";
          ASSERT_EQ(s->direction, s->heading);
          ASSERT_FLOAT_EQ(s->acceleration, c.walkAcceleration);
          ASSERT_FLOAT_EQ(s->maxSpeed, c.walkSpeed);
          shortestWalk = std::min(shortestWalk, static_cast<int>(s->stateTimer));
          longestWalk = std::max(longestWalk, static_cast<int>(s->stateTimer));
          break;
        case kSheepStateTurning:
          ASSERT_TRUE(base == kSheepTurning || base == kSheepTurningOther);
          ASSERT_TRUE(HeadsLeft(s->heading));
          ASSERT_EQ(s->direction, s->heading);
          ASSERT_FLOAT_EQ(s->stateTimer, static_cast<float>(c.turnTicks));
          ASSERT_FLOAT_EQ(s->acceleration, -0.5f);
          break;
        default:
          FAIL() << "state " << s->state;
      }
    }
    const double each = 1.0 / (c.activityMax + 1);
    for (int state : {kSheepStateGrazing, kSheepStateStanding, kSheepStateIdleOne, kSheepStateIdleThree}) {
      EXPECT_NEAR(counts[state] / static_cast<double>(kDraws), each, 0.03) << "state " << state;
    }
    const double walks =
        (counts[kSheepStateWalking] + counts[kSheepStateTurning]) / static_cast<double>(kDraws);
    EXPECT_NEAR(walks, 1 - 4 * each, 0.045);
    EXPECT_GE(shortestWalk, c.walkMin);
    EXPECT_LE(longestWalk, c.walkMax);
    // The walk lengths seen must span over 80% of the breed's range, for example more than 120 of
    // kind 100's 150 ticks, so the draw covers the range and does not cluster.
    EXPECT_GT(longestWalk - shortestWalk, (c.walkMax - c.walkMin) * 8 / 10);
  }
}

TEST_F(SheepTest, AHeadingOnTheOtherSideIsTakenOnlyAfterTurningRound) {
  struct Case {
    int facing;
    bool leftHeading;
    bool turns;
  };
  const Case cases[] = {{0, true, true}, {0, false, false}, {180, false, true}, {180, true, false}};
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400));
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(
        testing::Message() << "facing " << c.facing
                           << (c.leftHeading ? " drawing a left heading" : " drawing a right heading"));
    const int seed = SeedForWalk(10, c.leftHeading);
    ASSERT_NE(seed, 0);
    SeedRandom(seed);
    // Replays the sheep's draws to predict its heading and its turn animation. A draw over 30 in
    // 0..100 picks kSheepTurning, otherwise kSheepTurningOther.
    RandomInt(0, 10);
    const int h = RandomInt(0, 359);
    const int turnAnim = RandomInt(0, 100) > 30 ? kSheepTurning : kSheepTurningOther;

    Still(s, kSheepStateStanding, 0);
    s->direction = c.facing;
    SeedRandom(seed);
    // Reseeding makes the sheep's own draws repeat the ones just made.
    s->Update(0);
    EXPECT_EQ(s->heading, h);
    // Heading and direction both take the drawn value at once, even while the turn animation
    // plays.
    EXPECT_EQ(s->direction, h);
    if (!c.turns) {
      EXPECT_EQ(s->state, kSheepStateWalking);
      EXPECT_EQ(AnimOf(s), kSheepWalking);
      continue;
    }
    EXPECT_EQ(s->state, kSheepStateTurning);
    EXPECT_EQ(AnimOf(s), turnAnim);
    for (int t = 1; t < 40; ++t) Step();
    EXPECT_EQ(s->state, kSheepStateTurning) << "the turn lasts its animation's 40 ticks";
    Step();
    EXPECT_EQ(s->state, kSheepStateWalking);
    EXPECT_EQ(AnimOf(s), kSheepWalking);
    EXPECT_EQ(s->heading, h);
    // After the turn the walk uses breed 100's pace of 0.2 up to 3 and a walk length of 150 to 300
    // ticks.
    EXPECT_FLOAT_EQ(s->acceleration, 0.2f);
    EXPECT_FLOAT_EQ(s->maxSpeed, 3);
    EXPECT_GE(s->stateTimer, 150);
    EXPECT_LE(s->stateTimer, 300);
  }
}

TEST_F(SheepTest, TrottingAndFleeingPacesByBreed) {
  struct Case {
    int kind;
    float trotAcceleration, trotSpeed;
    float fleeAcceleration, fleeSpeed;
  };
  const Case cases[] = {
      {100, 0.7f, 9, 0.9f, 15},
      {500, 0.8f, 10, 1.0f, 15.4f},
      {800, 0.6f, 7, 0.8f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    SheepCharacter* s = LoadSheep(CharacterAt(c.kind, 400, 400) + kFarDog);
    ASSERT_NE(s, nullptr);
    DogCharacter* dog = Dog();
    ASSERT_NE(dog, nullptr);

    Still(s);
    // The dog 30 pixels to the right startles the standing sheep into a trot heading roughly left,
    // between 160 and 200.
    dog->x = 430;
    dog->y = 400;
    s->Update(1);
    EXPECT_EQ(s->state, kSheepStateStartled);
    EXPECT_EQ(AnimOf(s), s->KindAnimationId(kSheepRunning));
    EXPECT_FLOAT_EQ(s->stateTimer, 19) << "20 ticks, one gone";
    EXPECT_GE(s->heading, 160) << "away from the dog on its right";
    EXPECT_LE(s->heading, 200);
    EXPECT_FLOAT_EQ(s->speed, 1);
    EXPECT_FLOAT_EQ(s->acceleration, c.trotAcceleration);
    EXPECT_FLOAT_EQ(s->maxSpeed, c.trotSpeed);

    Still(s);
    // With a positive bark timer and the dog 30 pixels off, inside its 100-pixel radius, the sheep
    // flees instead, for 70 to 100 ticks.
    dog->barkTimer = 44;
    s->Update(1);
    EXPECT_EQ(s->state, kSheepStateFleeing);
    EXPECT_EQ(AnimOf(s), s->KindAnimationId(kSheepRunning));
    EXPECT_GE(s->stateTimer, 70);
    EXPECT_LE(s->stateTimer, 100);
    EXPECT_GE(s->heading, 160);
    EXPECT_LE(s->heading, 200);
    EXPECT_FLOAT_EQ(s->acceleration, c.fleeAcceleration);
    EXPECT_FLOAT_EQ(s->maxSpeed, c.fleeSpeed);
  }
}

TEST_F(SheepTest, ABarkScaresASheepBelowState16WithinItsRadiusForPoints) {
  struct Case {
    int state;
    int distance;
    int points;  // 0: not scared
  };
  // Every state up to Startled is scared for 10 points, and Seized for 500 plus the save bonus.
  // Jumping, Fleeing, Carried and Taken are not scared. At exactly 100 pixels, the radius itself,
  // nothing happens.
  const Case cases[] = {
      {kSheepStateStanding, 99, 10}, {kSheepStateStanding, 100, 0},  {kSheepStateIdleOne, 60, 10},
      {kSheepStateGrazing, 60, 10},  {kSheepStateIdleThree, 60, 10}, {kSheepStateWalking, 60, 10},
      {kSheepStateTurning, 60, 10},  {kSheepStateStartled, 60, 10},  {kSheepStateSeized, 60, 500},
      {kSheepStateJumping, 60, 0},   {kSheepStateFleeing, 60, 0},    {kSheepStateCarried, 60, 0},
      {kSheepStateTaken, 60, 0},
  };
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400) + kFarDog);
  ASSERT_NE(s, nullptr);
  DogCharacter* dog = Dog();
  ASSERT_NE(dog, nullptr);
  ASSERT_EQ(dog->barkRadius, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.distance << " pixels");
    Still(s, c.state, 50);
    s->jumpBaseY = 400;
    s->jumpDuration = 100;
    dog->x = static_cast<float>(400 + c.distance);
    dog->y = 400;
    dog->barkTimer = 44;
    // Score, particles and both sounds are reset so each case sees only its own effects.
    Profile::ResetLevelScore();
    ParticleList::Clear();
    AudioList::StopSound(kSheepScaredSound);
    AudioList::StopSound(kSheepSavedSound);

    s->Update(1);
    const auto& particles = ParticleList::Particles();
    if (c.points == 0) {
      EXPECT_EQ(s->state, c.state);
      EXPECT_EQ(Profile::GetLevelScore(), 0);
      EXPECT_TRUE(particles.empty());
      EXPECT_EQ(AudioList::IsSoundPlaying(kSheepScaredSound), 0);
      continue;
    }
    EXPECT_EQ(s->state, kSheepStateFleeing);
    EXPECT_EQ(Profile::GetLevelScore(), c.points);
    EXPECT_EQ(AudioList::IsSoundPlaying(kSheepScaredSound), 1);
    const bool saved = c.points == 500;
    ASSERT_EQ(particles.size(), saved ? 2u : 1u);
    const auto* score = dynamic_cast<const TextParticle*>(particles[0].get());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text, std::to_string(c.points));
    EXPECT_EQ(score->fontId, 3);
    EXPECT_EQ(score->important, 1);
    EXPECT_EQ(score->alphaMode, kAlphaFadeOut);
    EXPECT_FLOAT_EQ(score->alpha1, 1);
    EXPECT_EQ(score->scaleMode, kScaleConstant);
    EXPECT_FLOAT_EQ(score->scale1, 1);
    EXPECT_EQ(score->duration, 150);
    EXPECT_FLOAT_EQ(score->x, 400);
    // The score text starts 8 pixels above the sheep and rises (direction 270) at 3.5 pixels a
    // tick, slowing by 0.003 each tick.
    EXPECT_FLOAT_EQ(score->y, 392);
    EXPECT_FLOAT_EQ(score->direction, 270);
    EXPECT_FLOAT_EQ(score->speed, 3.5f);
    EXPECT_FLOAT_EQ(score->acceleration, -0.003f);
    EXPECT_EQ(AudioList::IsSoundPlaying(kSheepSavedSound), saved ? 1 : 0);
    if (!saved) continue;
    const auto* bonus = dynamic_cast<const TextParticle*>(particles[1].get());
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->text, "Sheep save bonus!");
    EXPECT_EQ(bonus->fontId, 2);
    EXPECT_EQ(bonus->important, 1);
    EXPECT_EQ(bonus->alphaMode, kAlphaFadeOut);
    EXPECT_FLOAT_EQ(bonus->alpha1, 1);
    EXPECT_EQ(bonus->scaleMode, kScaleGrow);
    EXPECT_EQ(bonus->scale0, 0);
    EXPECT_FLOAT_EQ(bonus->scale1, 3);
    EXPECT_EQ(bonus->duration, 200);
    EXPECT_FLOAT_EQ(bonus->x, 400);
    EXPECT_FLOAT_EQ(bonus->y, 400);
    EXPECT_FLOAT_EQ(bonus->direction, 270);
    EXPECT_FLOAT_EQ(bonus->speed, 2);
    EXPECT_FLOAT_EQ(bonus->acceleration, -0.004f);
  }
}

TEST_F(SheepTest, TheDogAWolfOrABanditCloserThan48PixelsStartlesIt) {
  struct Offset {
    float dx, dy;
    bool startles;
  };
  // The sheep reads the other's position truncated: 47.9 is 47.
  const Offset offsets[] = {{47, 0, true},  {47.9f, 0, true}, {48, 0, false},
                            {33, 34, true}, {34, 34, false},  {0, -47, true}};
  for (int id : {300, 200, 700}) {
    SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400) + CharacterAt(id, 700, 250));
    ASSERT_NE(s, nullptr);
    Character* other = FindKind(id);
    ASSERT_NE(other, nullptr);
    for (const Offset& o : offsets) {
      SCOPED_TRACE(testing::Message() << "id " << id << " at " << o.dx << ", " << o.dy);
      Still(s, kSheepStateStanding, 50);
      other->x = 400 + o.dx;
      other->y = 400 + o.dy;
      s->Update(1);
      if (o.startles) {
        EXPECT_EQ(s->state, kSheepStateStartled);
        // 19 is a fresh 20-tick startle after one tick. 49 is the old 50 ticks counting down.
        EXPECT_FLOAT_EQ(s->stateTimer, 19);
      } else {
        EXPECT_EQ(s->state, kSheepStateStanding);
        EXPECT_FLOAT_EQ(s->stateTimer, 49);
      }
    }
  }
}

TEST_F(SheepTest, AStartledSheepIsNotStartledAnewButEachWolfHasItsTurn) {
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400) + kFarDog + CharacterAt(200, 700, 500) + CharacterAt(200, 100, 500));
  ASSERT_NE(s, nullptr);
  Character* dog = Dog();
  ASSERT_NE(dog, nullptr);
  Still(s, kSheepStateStartled, 5);
  s->heading = 77;
  dog->x = 430;
  dog->y = 400;
  // A sheep already startled keeps heading 77 with the dog 30 pixels off, and its timer only
  // counts down from 5 to 4.
  s->Update(1);
  EXPECT_EQ(s->heading, 77);
  EXPECT_FLOAT_EQ(s->stateTimer, 4);

  // Moving the dog away leaves only the wolves to act on the sheep.
  dog->x = 700;
  dog->y = 250;
  Character* wolves[2] = {};
  int n = 0;
  for (Character* c : map->characters) {
    if (c->kindId == 200) wolves[n++] = c;
  }
  ASSERT_EQ(n, 2);
  wolves[0]->x = 370;  // on the left
  wolves[0]->y = 400;
  wolves[1]->x = 400;  // above: the later one decides
  wolves[1]->y = 370;
  Still(s, kSheepStateStanding, 50);
  s->Update(1);
  EXPECT_EQ(s->state, kSheepStateStartled);
  EXPECT_GE(s->heading, 70) << "away from the wolf above";
  EXPECT_LE(s->heading, 110);
}

TEST_F(SheepTest, PushPointAwayPutsAPointInsideTheCircleOnItsFarSide) {
  struct Case {
    int ox, oy;
    float px, py, radius;
    float ex, ey;
  };
  // A point strictly inside the circle moves onto it, along the line from the centre, at an angle
  // cut to whole degrees. A point on or outside the circle, or exactly at its centre, stays where
  // it is.
  const Case cases[] = {
      {0, 0, 10, 0, 64, 64, 0},
      {0, 0, 0, -10, 64, 0, -64},
      {10, 20, 40, 60, 64, 48.4254f, 71.1809f},  // the angle is truncated to 53 degrees
      {0, 0, -3, 4, 32, -18.8702f, 25.8435f},
      {0, 0, 64, 0, 64, 64, 0},      // on the circle
      {0, 0, 0, 0, 64, 0, 0},        // at the centre: no way to go
      {0, 0, 100, -3, 64, 100, -3},  // outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.px << ", " << c.py << ") around (" << c.ox << ", " << c.oy
                                    << ") radius " << c.radius);
    float px = c.px, py = c.py;
    // PushPointAway is static and writes the moved point back through px and py.
    SheepCharacter::PushPointAway(c.ox, c.oy, px, py, c.radius);
    EXPECT_NEAR(px, c.ex, 1e-3f);
    EXPECT_NEAR(py, c.ey, 1e-3f);
  }
}

TEST_F(SheepTest, SteeringBendsTheDirectionAroundSceneryAndOtherSheepOnly) {
  struct Case {
    int id;
    int x, y;
    int direction;
  };
  // Only scenery and other sheep bend the path: a rock 40 pixels right and below turns direction 0
  // to 321, and a sheep 20 below turns it to 341. A rock 120 below, grass and the dog leave it at
  // 0.
  const Case cases[] = {
      {65, 440, 440, 321},   // a rock pushes the look-ahead point 64 pixels out
      {100, 440, 420, 341},  // another sheep 32
      {65, 440, 520, 0},     // too far
      {6001, 440, 420, 0},   // grass is no obstacle
      {300, 440, 420, 0},    // nor is the dog
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " at " << c.x << ", " << c.y);
    SheepCharacter* s =
        LoadSheep(CharacterAt(100, 400, 400) + CharacterAt(c.id, c.x, c.y, c.id == 6001 || c.id == 65 ? kSized : ""));
    ASSERT_NE(s, nullptr);
    Still(s);
    // Steer changes only the direction of motion, never the heading the sheep means to keep.
    s->Steer(1);
    EXPECT_EQ(s->direction, c.direction);
    EXPECT_EQ(s->heading, 0);

    if (c.direction == 0) continue;
    Walk(s, 0, 3);
    s->Update(1);
    // A walking sheep's Update steers as well, ending within 3 degrees of what Steer alone gave.
    EXPECT_NEAR(s->direction, c.direction, 3) << "a walking sheep steers";
    EXPECT_EQ(s->heading, 0);
  }
}

TEST_F(SheepTest, ASheepCountedTowardItsGoalCannotWalkOutOfIt) {
  struct Case {
    int type, number;
    bool secondInside;
    bool penned;
  };
  // The sheep is held in only while it is needed. With number 1 and a second counted sheep inside,
  // it may leave. A sheep of a kind the goal does not count is never held.
  const Case cases[] = {
      {100, 1, false, true},
      {100, 1, true, false},  // one more than needed: it may go
      {100, 2, true, true},
      {500, 1, false, false},  // not of the kind the goal counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " number " << c.number
                                    << (c.secondInside ? " with a second sheep inside" : ""));
    // The goal counts sheep of `type` in the square from (300, 300) to (500, 500) and needs
    // `number` of them.
    const std::string goal = "<win id=\"1\" type=\"" + std::to_string(c.type) + "\" number=\"" +
                             std::to_string(c.number) +
                             "\"><area x=\"300\" y=\"300\" w=\"200\" h=\"200\"/></win>\r\n";
    SheepCharacter* s =
        LoadSheep(CharacterAt(100, 495, 400) + (c.secondInside ? CharacterAt(100, 350, 450) : CharacterAt(100, 200, 450)) + goal);
    ASSERT_NE(s, nullptr);
    for (Character* o : map->characters) {
      if (o != s) Still(static_cast<SheepCharacter*>(o), kSheepStateStanding, 1000, o->x, o->y);
    }
    // At 9 pixels a tick the sheep would be far past x = 500 within 20 steps if nothing held it.
    Walk(s, 0, 9);
    float farthest = 0;
    for (int t = 0; t < 20; ++t) {
      Step();
      farthest = std::max(farthest, s->x);
    }
    if (c.penned) {
      EXPECT_LT(farthest, 500);
      EXPECT_GT(farthest, 499) << "it walked up to the area's edge";
    } else {
      EXPECT_GT(s->x, 505);
    }
  }
}

TEST_F(SheepTest, ASheepBlockedAtThePlayfieldsEdgeIsPushedBackIn) {
  // A breed-100 sheep keeps 72 pixels from the sides and 54 from the top and
  // bottom of the playfield (188 to 600).
  struct Case {
    const char* edge;
    float x, y;
    int heading;
    float speed;
    float stepX, stepY;  // each tick
    int newHeading;
  };
  // Starting inside the margin, for example at x = 40, each tick moves the sheep half a pixel back
  // in instead of along its heading. A horizontal heading is turned to point inward; the vertical
  // headings of the top and bottom rows stay as they were.
  const Case cases[] = {
      {"left", 40, 400, 180, 3, 0.5f, 0, 0},
      {"right", 760, 400, 0, 3, -0.5f, 0, 180},
      {"top", 400, 200, 270, 3, 0, 0.5f, 270},
      {"bottom", 400, 580, 90, 3, 0, -0.5f, 90},
      {"left, standing still", 40, 400, 180, 0, 0, 0, 180},
  };
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400));
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    Still(s, kSheepStateStanding, 100, c.x, c.y);
    s->heading = c.heading;
    s->SetMotion(c.heading, c.speed);
    s->SetAccel(0, c.speed);
    const bool moving = c.speed > 0;
    for (int t = 1; t <= 4; ++t) {
      Step();
      SCOPED_TRACE(testing::Message() << "tick " << t);
      EXPECT_NEAR(s->x, c.x + c.stepX * t, 1e-3f);
      EXPECT_NEAR(s->y, c.y + c.stepY * t, 1e-3f);
      if (!moving) continue;
      EXPECT_EQ(s->heading, c.newHeading);
      EXPECT_EQ(s->direction, c.newHeading);
      EXPECT_EQ(s->blocked, 0);
      EXPECT_EQ(s->state, kSheepStateWalking);
      EXPECT_EQ(AnimOf(s), kSheepWalking);
      EXPECT_FLOAT_EQ(s->stateTimer, 0) << "no new activity while it is pushed";
    }
    if (!moving) {
      EXPECT_EQ(s->state, kSheepStateStanding);
      // A still sheep is not pushed; its timer only falls from 100 to 96 over the four ticks.
      EXPECT_FLOAT_EQ(s->stateTimer, 96);
    }
  }
}

TEST_F(SheepTest, BumpingIntoSceneryStopsItAndDrawsANewActivityInTheSameFrame) {
  // The rock is 40 pixels to the right, in the sheep's way.
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400) + CharacterAt(65, 440, 400, kSized));
  ASSERT_NE(s, nullptr);
  Still(s);
  Walk(s, 0, 3);
  // The move into the rock is refused. In the same update blocked is cleared and a new activity of
  // at most 300 ticks starts with a fresh animation.
  s->Update(1);
  EXPECT_FLOAT_EQ(s->x, 400) << "the rock refused the move";
  EXPECT_EQ(s->blocked, 0);
  EXPECT_GT(s->stateTimer, 0);
  EXPECT_LE(s->stateTimer, 300) << "a new activity, not the walk of 1000 ticks";
  ASSERT_TRUE(s->animation);
  EXPECT_EQ(s->animation->elapsed, 0) << "its animation has just been set";

  // A startled sheep trots on against it.
  Still(s, kSheepStateStartled, 20);
  s->heading = 0;
  s->SetMotion(0, 3);
  s->Update(1);
  EXPECT_EQ(s->state, kSheepStateStartled);
  // A startled sheep stays blocked and keeps its trot, its timer falling from 20 to 19.
  EXPECT_EQ(s->blocked, 1);
  EXPECT_FLOAT_EQ(s->stateTimer, 19);
}

TEST_F(SheepTest, AJumpRisesTo48PixelsAndComesDownOnTheLastStepOfItsCurve) {
  SheepCharacter* s = LoadSheep(CharacterAt(100, 300, 400));
  ASSERT_NE(s, nullptr);
  // As a bar sets a jump.
  Still(s, kSheepStateJumping, 0, 300, 400);
  s->drawLayer = kLayerTop;
  s->SetAnimation(s->KindAnimationId(kSheepJumping));
  // The jump lasts as long as the jump animation, 120 ticks for breed 100.
  s->jumpDuration = s->AnimationDuration();
  ASSERT_EQ(s->jumpDuration, 120);
  s->stateTimer = 120;
  s->jumpBaseY = 400;
  // Half a pixel a tick over 120 ticks carries the sheep 60 pixels.
  s->jumpVelocityX = 0.5f;
  float highest = 400;
  for (int t = 1; t < 120; ++t) {
    Step();
    ASSERT_EQ(s->state, kSheepStateJumping) << "tick " << t;
    ASSERT_EQ(s->drawLayer, kLayerTop) << "tick " << t;
    highest = std::min(highest, s->y);
    // At tick 61 the curve is at its top, 48 pixels above jumpBaseY: 400 - 48 = 352.
    if (t == 61) {
      EXPECT_FLOAT_EQ(s->y, 352) << "half way";
    }
  }
  EXPECT_NEAR(highest, 352, 1e-3f);
  Step();
  EXPECT_EQ(s->state, kSheepStateStanding);
  EXPECT_EQ(s->drawLayer, kLayerNormal);
  // The last step of the curve is taken with one tick left of 120.
  EXPECT_FLOAT_EQ(s->y, 400 - SinDeg(1.5f) * 48);
  // x = 300 + 0.5 * 120 = 360.
  EXPECT_FLOAT_EQ(s->x, 360);
  EXPECT_EQ(AnimOf(s), kSheepStanding);
  // On landing the sheep stands for 40 ticks, braking at -1.
  EXPECT_FLOAT_EQ(s->stateTimer, 40);
  EXPECT_FLOAT_EQ(s->acceleration, -1);
}

TEST_F(SheepTest, DrawingFollowsTheState) {
  SheepCharacter* s = LoadSheep(CharacterAt(100, 400, 400));
  ASSERT_NE(s, nullptr);
  TintRed = Interpolation::Create(200);
  TintGreen = Interpolation::Create(150);
  TintBlue = Interpolation::Create(100);
  // Checks that a call drew the animation's current image: the container holding that id, at frame
  // id minus the container's first id.
  auto sprite = [&](const Call& call) {
    const int b = s->animation->CurrentImage();
    ImageContainer* c = ImageList::FindImage(b);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(call.kind, Call::kImage);
    EXPECT_EQ(call.image, c->image.get());
    EXPECT_EQ(call.frame, b - c->firstId);
  };

  struct Case {
    int state;
    int animBase;
    int direction, heading;
    size_t calls;  // the sprite last, after its shadow if it has one
    float scaleX;
  };
  // A taken sheep draws nothing, and a carried one only its sprite; the rest draw a shadow, then
  // the sprite. Walking, startled and fleeing sheep flip by heading; standing, turning and carried
  // ones flip by direction. A scaleX of -1 means flipped.
  const Case cases[] = {
      {kSheepStateTaken, kSheepWalking, 0, 0, 0, 0},      {kSheepStateCarried, kSheepCarried, 0, 180, 1, 1},
      {kSheepStateCarried, kSheepCarried, 90, 0, 1, -1},  // 90 faces left here
      {kSheepStateWalking, kSheepWalking, 0, 180, 2, -1}, {kSheepStateStartled, kSheepRunning, 0, 180, 2, -1},
      {kSheepStateFleeing, kSheepRunning, 180, 0, 2, 1},  {kSheepStateStanding, kSheepStanding, 0, 180, 2, 1},
      {kSheepStateTurning, kSheepTurning, 180, 0, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " direction " << c.direction << " heading "
                                    << c.heading);
    Still(s, c.state, 100);
    s->SetAnimation(s->KindAnimationId(c.animBase));
    s->direction = c.direction;
    s->heading = c.heading;
    const std::vector<Call> calls = Drawn(s);
    ASSERT_EQ(calls.size(), c.calls);
    EXPECT_EQ(s->direction, c.direction) << "the heading is borrowed only for drawing";
    if (calls.empty()) continue;
    const Call& body = calls.back();
    sprite(body);
    EXPECT_FLOAT_EQ(body.x, 400);
    EXPECT_FLOAT_EQ(body.y, 400);
    EXPECT_FLOAT_EQ(body.state.scaleX, c.scaleX);
    EXPECT_FLOAT_EQ(body.state.scaleY, 1);
    EXPECT_EQ(body.state.r, 200);
    EXPECT_EQ(body.state.g, 150);
    EXPECT_EQ(body.state.b, 100);
    EXPECT_EQ(body.state.alpha, 255);
    EXPECT_EQ(body.state.blend, kBlendAlpha);
  }

  // In the air the shadow stays on the ground line.
  Still(s, kSheepStateJumping, 60, 400, 380);
  s->SetAnimation(s->KindAnimationId(kSheepJumping));
  s->direction = 180;
  s->jumpBaseY = 430;
  const std::vector<Call> calls = Drawn(s);
  ASSERT_EQ(calls.size(), 2u);
  const Call& shadow = calls[0];
  sprite(shadow);
  EXPECT_FLOAT_EQ(shadow.x, 400);
  EXPECT_FLOAT_EQ(shadow.y, 454) << "430 + 0.38 of the 64-pixel frame";
  EXPECT_EQ(shadow.state.r, 0);
  EXPECT_EQ(shadow.state.g, 0);
  EXPECT_EQ(shadow.state.b, 0);
  // 178 is about 0.7 of 255, with 1 of slack for rounding.
  EXPECT_NEAR(shadow.state.alpha, 178, 1);
  EXPECT_EQ(shadow.state.blend, kBlendAlpha);
  EXPECT_FLOAT_EQ(shadow.state.scaleX, -1);
  EXPECT_FLOAT_EQ(shadow.state.scaleY, 0.3f);
  const Call& body = calls[1];
  sprite(body);
  EXPECT_FLOAT_EQ(body.y, 380);
  EXPECT_FLOAT_EQ(body.state.scaleX, -1);
  EXPECT_FLOAT_EQ(body.state.scaleY, 1);
  EXPECT_EQ(body.state.r, 200);
  EXPECT_EQ(body.state.alpha, 255);
}

}  // namespace
