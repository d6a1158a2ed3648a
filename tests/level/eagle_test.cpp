// The eagle: striking a sheep its shadow passes over, the swoop and the catch,
// climbing away with the sheep until it is lost, a sheep that escapes the
// grip (pushed away or saved by a bark), flying back in over a side edge,
// changes of course, and drawing the shadow and the bird.
#include "level/eagle_character.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/audio_list.h"
#include "level/animation_ids.h"
#include "level/dog_character.h"
#include "level/particle.h"
#include "level/sheep_character.h"
#include "level/sound_ids.h"
#include "level_fixture.h"

namespace {

using Call = HeadlessBackend::DrawCall;

class EagleTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    VirtualPointer = 1;  // the dog steers by keys, and none is held
  }

  // Loads the level and gives every character the Update(0) that the level
  // screen gives at the start; the eagle.
  EagleCharacter* Load(const std::string& elements) {
    EXPECT_EQ(LoadLevel(elements), 1);
    for (Character* c : map->characters) c->Update(0);
    return First<EagleCharacter>();
  }

  // Circling at rest over (x, y) with its next change of course far off.
  static void Hover(EagleCharacter* e, float x = 400, float y = 400) {
    e->state = kEagleStateCircling;
    e->x = x;
    e->y = y;
    e->stateTimer = 10000;
    e->SetMotion(0, 0);
    e->SetAccel(0, 0);
    e->blocked = 0;
    e->carriedSheep = nullptr;
  }
  // At rest at (x, y) in `state` with `timer` ticks to go.
  static void Still(SheepCharacter* s, float x, float y, int state = kSheepStateStanding, float timer = 1000) {
    s->x = x;
    s->y = y;
    s->state = state;
    s->stateTimer = timer;
    s->SetMotion(0, 0);
    s->SetAccel(0, 0);
    s->heading = 0;
    s->blocked = 0;
    s->drawLayer = kLayerNormal;
    s->SetAnimation(s->KindAnimationId(kSheepStanding));
  }

  std::vector<Call> Drawn(Character* c) {
    backend->ClearScreen();
    c->Draw();
    return DrawsOf(c->animation->CurrentImage());
  }
};

// Sheep at (380, 390) lie well inside the strike box of an eagle over
// (400, 400), the upper left quarter of its box.
constexpr float kPreyX = 380, kPreyY = 390;

TEST_F(EagleTest, TheStrikeTakesAFreeSheepUnderTheUpperLeftQuarterOfItsBox) {
  struct Case {
    const char* what;
    int kind, state;
    float x, y;
    bool struck;
  };
  const Case cases[] = {
      {"standing", 100, kSheepStateStanding, kPreyX, kPreyY, true},
      {"walking", 500, kSheepStateWalking, kPreyX, kPreyY, true},
      {"fleeing", 800, kSheepStateFleeing, kPreyX, kPreyY, true},
      {"startled", 100, kSheepStateStartled, kPreyX, kPreyY, true},
      {"already seized", 100, kSheepStateSeized, kPreyX, kPreyY, false},
      {"carried by another", 100, kSheepStateCarried, kPreyX, kPreyY, false},
      {"taken by a bandit", 100, kSheepStateTaken, kPreyX, kPreyY, false},
      {"in mid-jump", 100, kSheepStateJumping, kPreyX, kPreyY, false},
      {"under the lower right quarter", 100, kSheepStateStanding, 440, 440, false},
      {"right of the eagle", 100, kSheepStateStanding, 440, 390, false},
      {"below the eagle", 100, kSheepStateStanding, 380, 440, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EagleCharacter* e = Load(CharacterAt(c.kind, 400, 300) + CharacterAt(400, 400, 400));
    ASSERT_NE(e, nullptr);
    SheepCharacter* s = First<SheepCharacter>();
    ASSERT_NE(s, nullptr);
    Hover(e);
    Still(s, c.x, c.y, c.state, 50);
    s->SetMotion(90, 3);
    AudioList::StopSound(kEagleStrikeSound);

    e->Update(1);
    if (!c.struck) {
      EXPECT_EQ(e->state, kEagleStateCircling);
      EXPECT_EQ(s->state, c.state);
      EXPECT_EQ(AudioList::IsSoundPlaying(kEagleStrikeSound), 0);
      continue;
    }
    EXPECT_EQ(AudioList::IsSoundPlaying(kEagleStrikeSound), 1);
    EXPECT_EQ(s->state, kSheepStateSeized);
    EXPECT_EQ(AnimOf(s), c.kind + kSheepStruggling - 100);
    EXPECT_FLOAT_EQ(s->stateTimer, 105) << "the struggle's length";
    EXPECT_FLOAT_EQ(s->acceleration, -0.5f) << "it brakes to a stop";
    EXPECT_FLOAT_EQ(s->speed, 3);

    EXPECT_EQ(e->state, kEagleStateSwooping);
    EXPECT_EQ(AnimOf(e), kEagleSwooping);
    EXPECT_FLOAT_EQ(e->altitude, -80);
    EXPECT_FLOAT_EQ(e->flightClock, 100);
    EXPECT_FLOAT_EQ(e->flightLength, 100);
    EXPECT_FLOAT_EQ(e->velocityX, -0.2f);
    EXPECT_FLOAT_EQ(e->velocityY, (390 - 40 + 16 + 80) / 100.0f);
    EXPECT_EQ(e->direction, 180);
    EXPECT_FLOAT_EQ(e->speed, 0);
    EXPECT_FLOAT_EQ(e->acceleration, 0);
  }
}

TEST_F(EagleTest, TheFirstFreeSheepInListOrderIsStruckAndTheSeizedOneNotAgain) {
  EagleCharacter* e = Load(CharacterAt(100, 300, 300) + CharacterAt(500, 300, 300) + CharacterAt(400, 400, 400));
  ASSERT_NE(e, nullptr);
  std::vector<SheepCharacter*> sheep = Sheep();
  ASSERT_EQ(sheep.size(), 2u);
  Hover(e);
  Still(sheep[0], kPreyX, kPreyY, kSheepStateSeized, 50);
  Still(sheep[1], 390, 385);
  e->Update(1);
  EXPECT_EQ(sheep[1]->state, kSheepStateSeized);
  EXPECT_FLOAT_EQ(e->velocityX, -0.1f) << "aimed at the second sheep";
}

TEST_F(EagleTest, TheSwoopEndsInACatchAndTheClimbCarriesTheSheepOffTheLevel) {
  EagleCharacter* e = Load(CharacterAt(500, 300, 300) + CharacterAt(400, 400, 400));
  ASSERT_NE(e, nullptr);
  SheepCharacter* s = First<SheepCharacter>();
  Hover(e);
  Still(s, kPreyX, kPreyY);
  Step();
  ASSERT_EQ(e->state, kEagleStateSwooping);
  const size_t before = map->characters.Count();

  // 100 ticks down, the bird closing in on the sheep.
  for (int t = 1; t < 100; ++t) {
    Step();
    ASSERT_EQ(e->state, kEagleStateSwooping) << "tick " << t;
  }
  EXPECT_NEAR(e->x, 400 - 0.2f * 99, 1e-2);
  EXPECT_NEAR(e->altitude, -80 + 4.46f * 99, 1e-2);
  EXPECT_FLOAT_EQ(e->y, 400) << "the point on the ground keeps its line";
  EXPECT_EQ(s->state, kSheepStateSeized) << "still struggling";
  EXPECT_FLOAT_EQ(s->speed, 0);

  // The catch, and the first tick of the climb in the same frame.
  const float swoopEnd = e->altitude;
  AudioList::StopSound(kCarriedOffSound);
  Step();
  EXPECT_EQ(e->state, kEagleStateClimbing);
  EXPECT_EQ(AnimOf(e), kEagleFlying);
  EXPECT_EQ(e->carriedSheep, s);
  EXPECT_FLOAT_EQ(e->flightLength, 300);
  EXPECT_FLOAT_EQ(e->flightClock, 1);
  EXPECT_FLOAT_EQ(e->velocityX, -100 / 300.0f) << "facing left";
  EXPECT_FLOAT_EQ(e->velocityY, (-80 - swoopEnd) / 300);
  EXPECT_EQ(s->state, kSheepStateCarried);
  EXPECT_EQ(AnimOf(s), 500 + kSheepCarried - 100);
  EXPECT_EQ(s->drawLayer, kLayerTop);
  EXPECT_FLOAT_EQ(s->speed, 0);
  EXPECT_FLOAT_EQ(s->acceleration, 0);
  EXPECT_EQ(AudioList::IsSoundPlaying(kCarriedOffSound), 1);

  // Up and away with the sheep in its talons.
  for (int t = 2; t < 300; ++t) {
    Step();
    ASSERT_EQ(e->state, kEagleStateClimbing) << "tick " << t;
    ASSERT_FLOAT_EQ(s->x, e->x);
    ASSERT_FLOAT_EQ(s->y, e->altitude + 40);
  }
  EXPECT_NEAR(e->altitude, -80 - e->velocityY, 1e-2) << "one tick short of the sky";
  EXPECT_EQ(map->characters.Count(), before);

  // Out of sight: the sheep is lost and the eagle circles on, from where it
  // struck and at the standstill of its strike until the course it had then
  // runs out.
  Step();
  EXPECT_EQ(e->state, kEagleStateCircling);
  EXPECT_EQ(e->carriedSheep, nullptr);
  EXPECT_EQ(map->characters.Count(), before - 1);
  EXPECT_EQ(First<SheepCharacter>(), nullptr);
  EXPECT_TRUE(map->characters.Contains(e));
  const float x = e->x, y = e->y;
  // The course the test's hover gave it is long; a shorter one runs out.
  ASSERT_GT(e->stateTimer, 20);
  e->stateTimer = 20;
  for (int t = 0; t < 19; ++t) {
    Step();
    ASSERT_FLOAT_EQ(e->speed, 0);
  }
  EXPECT_FLOAT_EQ(DistanceBetween(x, y, e->x, e->y), 0);
  for (int t = 0; t < 50; ++t) Step();
  EXPECT_GT(e->speed, 0) << "a new course";
  EXPECT_GT(DistanceBetween(x, y, e->x, e->y), 1);
}

TEST_F(EagleTest, OnlyASheepThatGotAwayInTimeIsNotCaught) {
  struct Case {
    const char* what;
    int escapeTick;  // ticks into the swoop
    // Pushed from under the eagle, barked at by the dog, or taken by another
    // predator (still under the eagle).
    bool pushed, bark, taken;
    int points;
    bool caught;  // still under the eagle when the swoop ends
  };
  const Case cases[] = {
      {"pushed out from under the eagle", 60, true, false, false, 0, false},
      {"saved by a bark in time", 30, false, true, false, 500, false},
      {"barked at in the swoop's last tick: too late", 99, false, true, false, 500, true},
      {"carried by a wolf meanwhile", 50, false, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EagleCharacter* e = Load(CharacterAt(100, 300, 300) + CharacterAt(300, 700, 250) + CharacterAt(400, 400, 400));
    ASSERT_NE(e, nullptr);
    SheepCharacter* s = First<SheepCharacter>();
    DogCharacter* dog = First<DogCharacter>();
    ASSERT_NE(dog, nullptr);
    Profile::ResetLevelScore();
    ParticleList::Clear();
    Hover(e);
    Still(s, kPreyX, kPreyY);
    Step();
    ASSERT_EQ(s->state, kSheepStateSeized);
    const size_t before = map->characters.Count();

    for (int t = 1; t < 100; ++t) {
      if (t == c.escapeTick) {
        if (c.pushed) s->x = 300;
        if (c.taken) s->state = kSheepStateCarried;
        if (c.bark) {
          dog->x = kPreyX + 60;
          dog->y = kPreyY;
          dog->barkTimer = 44;
        }
      }
      Step();
    }
    Step();
    ASSERT_EQ(e->state, kEagleStateClimbing);
    if (c.caught) {
      EXPECT_EQ(e->carriedSheep, s);
    } else {
      EXPECT_EQ(e->carriedSheep, nullptr) << "climbs away empty";
    }
    EXPECT_EQ(s->state == kSheepStateCarried, c.taken || c.caught);
    EXPECT_EQ(Profile::GetLevelScore(), c.points);
    if (c.bark) {
      bool bonus = false;
      for (const auto& p : ParticleList::Particles()) {
        if (auto* text = dynamic_cast<const TextParticle*>(p.get())) bonus |= text->text == "Sheep save bonus!";
      }
      EXPECT_TRUE(bonus);
    }
    if (c.pushed) {
      // In the grip until its struggle ends, five ticks after the swoop.
      EXPECT_EQ(s->state, kSheepStateSeized);
      for (int t = 0; t < 4; ++t) Step();
      EXPECT_EQ(s->state, kSheepStateSeized);
      Step();
      EXPECT_NE(s->state, kSheepStateSeized) << "its timer has run out: a new activity";
      EXPECT_NE(AnimOf(s), s->KindAnimationId(kSheepStruggling));
    }
    for (int t = 0; t < 400 && e->state == kEagleStateClimbing; ++t) Step();
    EXPECT_EQ(e->state, kEagleStateCircling);
    EXPECT_EQ(map->characters.Count(), c.caught ? before - 1 : before);
  }
}

// Frozen under the eagle, a sheep that still slides into another sheep, or
// into the playfield's edge, shakes the fright off: bumping draws a new
// activity at once, and a push back from the edge sets it walking.
TEST_F(EagleTest, ASheepInTheGripThatBumpsIntoSomethingShakesItOff) {
  struct Case {
    const char* what;
    float x;
    int heading;
    bool obstacle;  // a second sheep just ahead
  };
  // Sheep keep six half-widths from the playfield's edges.
  const Case cases[] = {
      {"bumping into another sheep", kPreyX, 0, true},
      {"pushed back from the playfield's edge", 0, 180, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EagleCharacter* e = Load(CharacterAt(100, 300, 300) + CharacterAt(100, 300, 250) + CharacterAt(400, 400, 400));
    ASSERT_NE(e, nullptr);
    std::vector<SheepCharacter*> sheep = Sheep();
    ASSERT_EQ(sheep.size(), 2u);
    SheepCharacter* s = sheep[0];
    const float x = c.obstacle ? c.x : static_cast<float>(6 * s->halfWidth) - 1;
    Still(s, x, kPreyY);
    s->state = kSheepStateWalking;
    s->heading = c.heading;
    s->SetMotion(c.heading, 9);
    if (c.obstacle) {
      Still(sheep[1], x + static_cast<float>(s->halfWidth), kPreyY);
    } else {
      Still(sheep[1], 600, 250);
    }
    Hover(e, x + 20, kPreyY + 10);
    e->Update(1);
    ASSERT_EQ(s->state, kSheepStateSeized);

    s->Update(1);
    EXPECT_NE(s->state, kSheepStateSeized);
    EXPECT_NE(AnimOf(s), kSheepStruggling);
    if (!c.obstacle) {
      EXPECT_FLOAT_EQ(s->x, x + 0.5f) << "pushed back in";
      EXPECT_EQ(s->state, kSheepStateWalking);
    }
    EXPECT_EQ(e->state, kEagleStateSwooping) << "the swoop goes on";
  }
}

TEST_F(EagleTest, ACarriedSheepTakenOffTheLevelOrSetFreeMeanwhileIsLetGo) {
  // A removed sheep is destroyed at once outside a pass, so touching it again
  // shows in the sanitizer build; a sheep set free shows anywhere.
  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "removed" : "set free");
    EagleCharacter* e = Load(CharacterAt(100, 300, 300) + CharacterAt(400, 400, 400));
    ASSERT_NE(e, nullptr);
    SheepCharacter* s = First<SheepCharacter>();
    Hover(e);
    Still(s, kPreyX, kPreyY);
    for (int t = 0; t < 110; ++t) Step();
    ASSERT_EQ(e->carriedSheep, s);
    const size_t before = map->characters.Count();

    float freeX = 0, freeY = 0;
    if (removed) {
      map->characters.Remove(s);
    } else {
      Still(s, 300, 300);
      freeX = s->x;
      freeY = s->y;
    }
    for (int t = 0; t < 300 && e->state == kEagleStateClimbing; ++t) {
      Step();
      if (!removed) {
        ASSERT_FLOAT_EQ(s->x, freeX) << "tick " << t;
        ASSERT_FLOAT_EQ(s->y, freeY);
      }
    }
    EXPECT_EQ(e->carriedSheep, nullptr);
    EXPECT_EQ(e->state, kEagleStateCircling);
    EXPECT_EQ(map->characters.Count(), removed ? before - 1 : before);
  }
}

TEST_F(EagleTest, PlacedBeyondASideEdgeItFliesStraightInAndCirclesOnce48PixelsInside) {
  struct Case {
    float x, y;
    bool headsRight;
  };
  const Case cases[] = {{-30, 400, true}, {830, 300, false}, {10, 450, true}, {790, 250, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.x);
    EagleCharacter* e = Load(CharacterAt(400, c.x, c.y));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, kEagleStateReentering);
    const bool right = e->direction >= 349 || e->direction <= 11;
    const bool left = e->direction >= 169 && e->direction <= 191;
    EXPECT_EQ(right, c.headsRight);
    EXPECT_EQ(left, !c.headsRight);

    int ticks = 0;
    while (e->state == kEagleStateReentering && ticks < 1000) {
      const float x = e->x, y = e->y;
      Step();
      ++ticks;
      if (e->state != kEagleStateReentering) break;
      ASSERT_NEAR(e->x - x, CosDeg(static_cast<float>(e->direction)) * 0.6f, 1e-4);
      ASSERT_NEAR(e->y - y, SinDeg(static_cast<float>(e->direction)) * 0.6f, 1e-4);
    }
    ASSERT_EQ(e->state, kEagleStateCircling);
    if (c.headsRight) {
      EXPECT_GE(e->x, 48);
      EXPECT_LT(e->x, 48.6f);
    } else {
      EXPECT_LT(e->x, 752);
      EXPECT_GE(e->x, 751.4f);
    }
    EXPECT_FLOAT_EQ(e->speed, 6);
    EXPECT_FLOAT_EQ(e->maxSpeed, 6);
    EXPECT_FLOAT_EQ(e->acceleration, 0.1f);
    EXPECT_GE(e->stateTimer, 150) << "a change of course in the frame it turned to circling";
  }
}

TEST_F(EagleTest, FlyingInAlongTheTopEdgeItStaysWhereItCanCircle) {
  EagleCharacter* e = Load(CharacterAt(400, -30, 214));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->state, kEagleStateReentering);
  e->direction = 349;  // the steepest climb the way in allows
  for (int t = 0; t < 200 && e->state == kEagleStateReentering; ++t) {
    Step();
    ASSERT_GE(e->y, 188 + 24);
  }
  ASSERT_EQ(e->state, kEagleStateCircling);
  // Circling downward from there is not refused by the playfield's edge.
  e->SetMotion(90, 6);
  e->stateTimer = 10000;
  const float y = e->y;
  Step();
  EXPECT_GT(e->y, y);
}

TEST_F(EagleTest, AChangeOfCourseHuntsTheFirstSheepFourTimesInFiveElseFliesAtRandom) {
  struct Case {
    bool withSheep;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.withSheep ? "with a sheep" : "without sheep");
    EagleCharacter* e = Load((c.withSheep ? CharacterAt(800, 600, 450) + CharacterAt(100, 100, 300) : std::string()) +
                             CharacterAt(400, 200, 300));
    ASSERT_NE(e, nullptr);
    int hunts = 0;
    std::set<int> headings;
    constexpr int kChanges = 400;
    for (int i = 0; i < kChanges; ++i) {
      Hover(e, 200, 300);
      e->stateTimer = i % 2 ? 0 : 1;  // run out, or running out this tick
      e->Update(1);
      ASSERT_EQ(e->state, kEagleStateCircling);
      EXPECT_FLOAT_EQ(e->acceleration, 0.1f);
      EXPECT_FLOAT_EQ(e->maxSpeed, 6);
      ASSERT_GE(e->direction, 0);
      ASSERT_LT(e->direction, 360);
      const bool hunting = c.withSheep && e->direction == HeadingToward(200, 300, 600, 450) &&
                           e->stateTimer == DistanceBetween(200, 300, 600, 450) / 6 * 10;
      if (hunting) {
        ++hunts;
        continue;
      }
      headings.insert(e->direction);
      EXPECT_GE(e->stateTimer, 150);
      EXPECT_LE(e->stateTimer, 300);
      EXPECT_EQ(e->stateTimer, static_cast<int>(e->stateTimer));
    }
    if (c.withSheep) {
      EXPECT_GT(hunts, kChanges * 70 / 100);
      EXPECT_LT(hunts, kChanges * 90 / 100);
    } else {
      EXPECT_EQ(hunts, 0);
      EXPECT_GT(headings.size(), 100u) << "headings spread over the circle";
    }
  }
}

TEST_F(EagleTest, TheCourseHoldsUntilItsTimerRunsOutOrAnEdgeBlocksIt) {
  EagleCharacter* e = Load(CharacterAt(400, 400, 300));
  ASSERT_NE(e, nullptr);
  Hover(e);
  e->stateTimer = 5;
  e->SetMotion(45, 6);
  for (int t = 0; t < 4; ++t) {
    e->Update(1);
    ASSERT_EQ(e->direction, 45) << "tick " << t;
  }
  EXPECT_FLOAT_EQ(e->stateTimer, 1);
  e->Update(1);
  EXPECT_GE(e->stateTimer, 150);

  // Heading into the bottom edge: refused, and a new course at once.
  Hover(e, 400, 600 - 24 - 0.1f);
  e->SetMotion(90, 6);
  e->Update(1);
  EXPECT_FLOAT_EQ(e->y, 600 - 24 - 0.1f);
  EXPECT_EQ(e->blocked, 0);
  EXPECT_LE(e->stateTimer, 300);
}

TEST_F(EagleTest, HighUpOnlyTheShadowIsDrawnAndSwoopingTheBirdAtItsAltitude) {
  EagleCharacter* e = Load(CharacterAt(400, 400, 300));
  ASSERT_NE(e, nullptr);
  TintRed = Interpolation::Create(200);
  TintGreen = Interpolation::Create(150);
  TintBlue = Interpolation::Create(100);
  struct Case {
    const char* what;
    int state, direction;
    float flightClock, flightLength;
    float shadowX, shadowY;  // scales
    bool bird;
  };
  const Case cases[] = {
      {"circling, facing right", kEagleStateCircling, 0, 0, 0, 2, 1, false},
      {"circling, facing left", kEagleStateCircling, 180, 0, 0, -2, 1, false},
      {"circling, facing up counts as left", kEagleStateCircling, 270, 0, 0, -2, 1, false},
      {"flying back in", kEagleStateReentering, 355, 0, 0, 2, 1, false},
      {"at the top of its swoop", kEagleStateSwooping, 0, 100, 100, 2, 1, true},
      {"half way down", kEagleStateSwooping, 180, 50, 100, -1.5f, 0.65f, true},
      {"climbing, a quarter up", kEagleStateClimbing, 0, 75, 300, 1.25f, 0.475f, true},
      {"climbing with no length", kEagleStateClimbing, 0, 10, 0, 1, 0.3f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e->state = c.state;
    e->SetAnimation(c.state == kEagleStateSwooping ? kEagleSwooping : kEagleFlying);
    e->direction = c.direction;
    e->flightClock = c.flightClock;
    e->flightLength = c.flightLength;
    e->x = 410.7f;
    e->y = 350.9f;
    e->altitude = 120.6f;
    const std::vector<Call> calls = Drawn(e);
    ASSERT_EQ(calls.size(), c.bird ? 2u : 1u);
    const Call& shadow = calls[0];
    EXPECT_FLOAT_EQ(shadow.x, 410);
    EXPECT_FLOAT_EQ(shadow.y, 350);
    EXPECT_EQ(shadow.state.r, 0);
    EXPECT_EQ(shadow.state.g, 0);
    EXPECT_EQ(shadow.state.b, 0);
    EXPECT_NEAR(shadow.state.alpha, 178, 1);
    EXPECT_EQ(shadow.state.blend, kBlendAlpha);
    EXPECT_FLOAT_EQ(shadow.state.scaleX, c.shadowX);
    EXPECT_FLOAT_EQ(shadow.state.scaleY, c.shadowY);
    if (!c.bird) continue;
    const Call& bird = calls[1];
    EXPECT_FLOAT_EQ(bird.x, 410);
    EXPECT_FLOAT_EQ(bird.y, 120);
    EXPECT_EQ(bird.state.r, 200);
    EXPECT_EQ(bird.state.g, 150);
    EXPECT_EQ(bird.state.b, 100);
    EXPECT_EQ(bird.state.alpha, 255);
    EXPECT_EQ(bird.state.blend, kBlendAlpha);
    EXPECT_FLOAT_EQ(bird.state.scaleX, c.direction == 180 ? -1 : 1);
    EXPECT_FLOAT_EQ(bird.state.scaleY, 1);
  }

  // Nothing without an animation.
  e->animation.reset();
  backend->ClearScreen();
  e->Draw();
  EXPECT_EQ(backend->FrameCalls().size(), 1u) << "only the clear";
}

}  // namespace
