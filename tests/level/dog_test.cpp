// The dog: steering by keys and by the mouse, starting, speeding up and
// braking, one bark a press with its rings and its panned sound, the values
// its upgrades give it, and lying stunned.
#include "level/dog_character.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/audio_list.h"
#include "level/animation_ids.h"
#include "level/image_ids.h"
#include "level/particle.h"
#include "level/sound_ids.h"
#include "level_fixture.h"
#include "platform/backend.h"

namespace {

// Fixture for the dog tests. Each test starts with VirtualPointer set to 1, so the dog steers by
// the four move flags; the mouse test clears it to make the dog follow the mouse.
class DogTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    VirtualPointer = 1;
  }

  // A level holding only the dog, given the first Update(0) that the level
  // screen gives every character at the start.
  DogCharacter* LoadDog(int x = 400, int y = 400) {
    // A level of a single character element with id 300 at (x, y). LoadLevel is expected to report
    // 1.
    EXPECT_EQ(LoadLevel("<character id=\"300\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                        "\"/>\r\n"),
              1);
    DogCharacter* dog = First<DogCharacter>();
    // Update(0) runs only when a dog was found, so a failed load hands nullptr to the caller's
    // ASSERT_NE instead of crashing here.
    if (dog) dog->Update(0);
    return dog;
  }

  // Every call writes all four flags, so any key not named is released.
  static void Hold(bool left, bool right, bool up, bool down) {
    MoveLeft = left ? 1 : 0;
    MoveRight = right ? 1 : 0;
    MoveUp = up ? 1 : 0;
    MoveDown = down ? 1 : 0;
  }

  // The dog at rest at (400, 400), facing `direction`.
  static void Rest(DogCharacter* dog, int direction = 0) {
    // Position, motion, acceleration, state and timer are all reset, so looped cases never inherit
    // speed or a turn from the case before.
    dog->x = 400;
    dog->y = 400;
    dog->SetMotion(direction, 0);
    dog->SetAccel(0, 0);
    dog->state = kDogStateStanding;
    dog->stateTimer = 50;
  }

  // The bark sound that is playing, 0 for none.
  static int PlayingBark() {
    // Scans the bark sound range in order and returns the lowest one playing. The tests expect at
    // most one to play at a time.
    for (int s = kFirstBarkSound; s <= kLastBarkSound; ++s) {
      if (AudioList::IsSoundPlaying(s)) return s;
    }
    return 0;
  }
  // Finds the mixer channel the sound was started on and reads that channel's pan.
  float PanOf(int sound) { return backend->SoundMixer().StateOf(AudioList::FindSound(sound)->channel).pan; }
};

TEST_F(DogTest, KeysGiveEightHeadingsAndOpposedKeysCancel) {
  struct Case {
    bool left, right, up, down;
    int heading;  // -1: brakes as with no key
  };
  // A heading of -1 marks input that must leave the dog braking, exactly as if no key were held.
  const Case cases[] = {
      {false, false, false, false, -1},
      {false, true, false, false, 0},
      {false, true, false, true, 45},
      {false, false, false, true, 90},
      {true, false, false, true, 135},
      {true, false, false, false, 180},
      {true, false, true, false, 225},
      {false, false, true, false, 270},
      {false, true, true, false, 315},
      // Opposed keys: the first matching row of the table decides.
      {true, true, false, false, -1},
      {false, false, true, true, -1},
      {true, true, true, true, -1},
      {true, true, true, false, 225},
      {true, true, false, true, 45},
      {true, false, true, true, 135},
      {false, true, true, true, 45},
  };
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right << " up " << c.up << " down "
                                    << c.down);
    Rest(dog, 0);
    // With a speed of 5 to the right, a steering case can show that the speed survives the turn. A
    // braking case can show that the dog neither turns nor leaves the standing state.
    dog->speed = 5;  // running right
    Hold(c.left, c.right, c.up, c.down);
    dog->Update(1);
    if (c.heading < 0) {
      EXPECT_EQ(dog->direction, 0);
      // Braking sets the acceleration to -2, whatever the upgrade levels are.
      EXPECT_FLOAT_EQ(dog->acceleration, -2);
      EXPECT_EQ(dog->state, kDogStateStanding);
    } else {
      EXPECT_EQ(dog->direction, c.heading) << "changes direction at once";
      EXPECT_FLOAT_EQ(dog->speed, 5) << "keeps its speed through the turn";
      // A steering dog accelerates at its upgrade rate, capped at its upgrade top speed.
      EXPECT_FLOAT_EQ(dog->acceleration, dog->accelRate);
      EXPECT_FLOAT_EQ(dog->maxSpeed, dog->topSpeed);
    }
  }
}

TEST_F(DogTest, TurnsRoundWhenTheNewHeadingFacesTheOtherSide) {
  struct Case {
    int facing;
    bool left, right, up, down;
    bool turns;
  };
  // The side is decided by heading: 90 and 270 count as facing right. So a dog facing 0 turns only
  // for 180 and 225, and a dog facing 180 turns for 0, 90 and 270 but not for 135.
  const Case cases[] = {
      {0, true, false, false, false, true},    // left
      {0, true, false, true, false, true},     // up-left, 225
      {0, false, false, false, true, false},   // down, 90, still faces right
      {0, false, false, true, false, false},   // up, 270
      {180, false, true, false, false, true},  // right
      {180, false, false, false, true, true},  // down faces right
      {180, true, false, false, true, false},  // down-left, 135
      {180, false, false, true, false, true},  // up faces right
  };
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " left " << c.left << " right " << c.right
                                    << " up " << c.up << " down " << c.down);
    Rest(dog, c.facing);
    Hold(c.left, c.right, c.up, c.down);
    dog->Update(1);
    ASSERT_TRUE(dog->animation);
    if (c.turns) {
      EXPECT_EQ(dog->state, kDogStateTurning);
      EXPECT_TRUE(dog->animation->animId == kDogTurning || dog->animation->animId == kDogTurningOther);
      // The 40 ticks of the turn animation.
      EXPECT_FLOAT_EQ(dog->stateTimer, 40);
    } else {
      EXPECT_EQ(dog->state, kDogStateRunning);
      EXPECT_EQ(dog->animation->animId, kDogRunning);
      EXPECT_FLOAT_EQ(dog->stateTimer, 0);
    }
  }
}

TEST_F(DogTest, ATurnEndsInRunningAndARunningDogReversesWithoutTurning) {
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  Rest(dog, 0);
  Hold(true, false, false, false);
  Step();
  ASSERT_EQ(dog->state, kDogStateTurning);
  // Ticks 2 to 40 are still turning. The 41st step is the one that ends the turn.
  for (int t = 2; t <= 40; ++t) {
    Step();
    ASSERT_EQ(dog->state, kDogStateTurning) << "tick " << t;
  }
  Step();
  EXPECT_EQ(dog->state, kDogStateRunning) << "the turn animation has run its 40 ticks";
  EXPECT_EQ(dog->animation->animId, kDogRunning);
  EXPECT_EQ(dog->direction, 180);
  EXPECT_LT(dog->x, 400) << "it moved off while turning";

  const float speed = dog->speed;
  ASSERT_GT(speed, 0);
  // Zero acceleration, capped at top speed, holds the speed fixed, so the reversal can be compared
  // to the exact speed from before.
  dog->SetAccel(0, dog->topSpeed);
  Hold(false, true, false, false);
  dog->Update(1);
  EXPECT_EQ(dog->state, kDogStateRunning);
  EXPECT_EQ(dog->animation->animId, kDogRunning);
  EXPECT_EQ(dog->direction, 0);
  EXPECT_FLOAT_EQ(dog->speed, speed);
}

TEST_F(DogTest, StartsAtATenthSpeedsUpToTopSpeedAndBrakesByTwoATick) {
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  Hold(false, true, false, false);
  Step();
  EXPECT_FLOAT_EQ(dog->speed, 0.1f);
  // Position lags speed by one frame: the speed set in this step only moves the dog in the next
  // one.
  EXPECT_FLOAT_EQ(dog->x, 400) << "the move starts in the next frame";
  Step();
  EXPECT_NEAR(dog->x, 400.01f, 1e-4f);
  EXPECT_NEAR(dog->speed, 0.1f + dog->accelRate, 1e-5f);
  for (int t = 0; t < 30; ++t) Step();
  // Speed stops rising at topSpeed however many more ticks pass.
  EXPECT_FLOAT_EQ(dog->speed, dog->topSpeed);

  Hold(false, false, false, false);
  Step();
  EXPECT_FLOAT_EQ(dog->acceleration, -2);
  EXPECT_EQ(dog->state, kDogStateStanding);
  float expected = dog->topSpeed;
  EXPECT_FLOAT_EQ(dog->speed, expected) << "the frame of the release still ran at full speed";
  for (int t = 0; t < 12; ++t) {
    Step();
    // The expected speed falls by 2 each tick and is clamped at 0. From 19.333333 (speed level 1)
    // it goes 17.333, 15.333, …, 1.333, then 0 on the tenth tick.
    expected = expected > 2 ? expected - 2 : 0;
    ASSERT_NEAR(dog->speed, expected, 1e-4f) << "tick " << t;
  }
  EXPECT_EQ(dog->speed, 0);
  const float stopped = dog->x;
  Step();
  // A stopped dog does not drift.
  EXPECT_EQ(dog->x, stopped);
}

TEST_F(DogTest, InMouseModeItRunsToThePointerAndStops32PixelsShort) {
  struct Case {
    int mouseX, mouseY;
    int heading;  // -1: brakes
  };
  // The dog runs only when the pointer is at least 32 pixels away. At 431 (31 away) it brakes, at
  // 432 it heads 0, and at (420, 420), about 28.3 away, it brakes. A pointer on the dog also
  // brakes.
  const Case cases[] = {
      {431, 400, -1}, {432, 400, 0},   {400, 369, -1},  {400, 368, 270}, {420, 420, -1},
      {500, 500, 45}, {300, 300, 225}, {300, 400, 180}, {400, 400, -1},
  };
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  VirtualPointer = 0;
  // The game pointer elsewhere: the dog follows the mouse itself.
  PointerX = 10;
  PointerY = 590;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mouse at " << c.mouseX << ", " << c.mouseY);
    Rest(dog, 0);  // at rest, so that the distance is measured from (400, 400)
    // Feeds the real mouse position through the input layer, apart from the game pointer.
    Input().MouseMoved(c.mouseX, c.mouseY);
    dog->Update(1);
    if (c.heading < 0) {
      EXPECT_FLOAT_EQ(dog->acceleration, -2);
      EXPECT_EQ(dog->state, kDogStateStanding);
    } else {
      EXPECT_EQ(dog->direction, c.heading);
      EXPECT_FLOAT_EQ(dog->speed, 0.1f);
      EXPECT_FLOAT_EQ(dog->acceleration, dog->accelRate);
    }
  }
}

TEST_F(DogTest, OneBarkAPressAndNoneBeforeThePreviousHasEnded) {
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  // Held 1-99, released at 100, held 101-105, released at 106 while the
  // second bark still runs, then held to the end.
  std::vector<int> barks;
  // A frame counts as a bark when barkTimer rose during that step.
  for (int frame = 1; frame <= 160; ++frame) {
    PointerDown = frame == 100 || frame == 106 ? 0 : 1;
    const float before = dog->barkTimer;
    Step();
    if (dog->barkTimer > before) barks.push_back(frame);
  }
  // A bark lasts 44 ticks: the one of frame 101 runs out in frame 144.
  EXPECT_EQ(barks, (std::vector<int>{1, 101, 145}));
}

TEST_F(DogTest, AButtonAlreadyDownWhenPlayStartsDoesNotBark) {
  // The button is already down during LoadDog's Update(0). It must be released and pressed again
  // before the dog barks.
  PointerDown = 1;
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  for (int t = 0; t < 5; ++t) Step();
  EXPECT_EQ(dog->barkTimer, 0);
  PointerDown = 0;
  Step();
  PointerDown = 1;
  Step();
  EXPECT_GT(dog->barkTimer, 0);
}

TEST_F(DogTest, ABarkStopsTheDogAndSendsThreeRingsSizedByItsRadius) {
  // Range level 9 gives the bark radius of 168 that the next assert checks.
  Profile::RangeLevel = 9;
  DogCharacter* dog = LoadDog(300, 350);
  ASSERT_NE(dog, nullptr);
  ASSERT_EQ(dog->barkRadius, 168);
  // The dog is moving and the left key is held, to show that a bark neither steers nor keeps the
  // speed.
  dog->SetMotion(0, 6);
  Hold(true, false, false, false);
  PointerDown = 1;
  dog->Update(1);
  EXPECT_EQ(dog->state, kDogStateBarking);
  EXPECT_EQ(dog->animation->animId, kDogBarking);
  EXPECT_FLOAT_EQ(dog->barkTimer, 43) << "the 44 ticks of the bark animation, one gone";
  EXPECT_EQ(dog->direction, 0) << "a barking dog does not steer";
  EXPECT_FLOAT_EQ(dog->acceleration, -2);

  struct Ring {
    float alpha;
    int duration, delay;
  };
  const Ring rings[] = {{0.05f, 60, 25}, {0.07f, 55, 10}, {0.1f, 50, 0}};
  const auto& particles = ParticleList::Particles();
  // A bark adds exactly three particles, in the order of the rings table.
  ASSERT_EQ(particles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "ring " << i + 1);
    const Particle& p = *particles[i];
    EXPECT_FLOAT_EQ(p.x, dog->x);
    EXPECT_FLOAT_EQ(p.y, 350);
    EXPECT_EQ(p.imageId, kBarkRingImage);
    EXPECT_EQ(p.important, 1);
    EXPECT_EQ(p.alphaMode, kAlphaPulse);
    EXPECT_EQ(p.alpha0, 0);
    EXPECT_FLOAT_EQ(p.alpha1, rings[i].alpha);
    EXPECT_EQ(p.scaleMode, kScaleGrow);
    EXPECT_EQ(p.scale0, 0);
    EXPECT_FLOAT_EQ(p.scale1, 1.5f);
    EXPECT_EQ(p.duration, rings[i].duration);
    EXPECT_EQ(p.delay, rings[i].delay);
    EXPECT_EQ(p.speed, 0);
  }

  PointerDown = 0;
  // 43 more ticks drain the bark timer. The left key, still held, takes effect only on the tick
  // after.
  for (int t = 0; t < 43; ++t) Step();
  EXPECT_EQ(dog->direction, 0);
  Step();
  EXPECT_EQ(dog->direction, 180) << "steers again once the bark is over";
}

TEST_F(DogTest, TheBarkIsPannedByWhereTheDogStandsOnTheScreen) {
  struct Case {
    int x;
    float pan;
  };
  // The pan follows (x - 400) / 800: x = 0 gives -0.5, 400 gives 0, and 799 gives 399 / 800 =
  // 0.49875.
  const Case cases[] = {{0, -0.5f}, {400, 0.0f}, {799, 0.49875f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    // Any bark sound left playing from the case before is stopped, because a playing bark sound
    // blocks a new one.
    for (int s = kFirstBarkSound; s <= kLastBarkSound; ++s) AudioList::StopSound(s);
    DogCharacter* dog = LoadDog(c.x, 400);
    ASSERT_NE(dog, nullptr);
    PointerDown = 1;
    dog->Update(1);
    PointerDown = 0;
    const int sound = PlayingBark();
    ASSERT_NE(sound, 0);
    EXPECT_NEAR(PanOf(sound), c.pan, 1e-6f);
  }
}

TEST_F(DogTest, ABarkWhileABarkSoundStillPlaysStartsNoOther) {
  DogCharacter* dog = LoadDog(0, 400);
  ASSERT_NE(dog, nullptr);
  PointerDown = 1;
  Step();
  const int first = PlayingBark();
  ASSERT_NE(first, 0);
  PointerDown = 0;
  for (int t = 0; t < 50; ++t) Step();  // the headless mixer keeps the sound going
  // Moving the dog to the right edge means that a restarted sound would show up as a changed pan.
  dog->x = 799;
  PointerDown = 1;
  Step();
  ASSERT_GT(dog->barkTimer, 0);
  int playing = 0;
  // Adds the playing flags across the bark range; exactly one sound must remain.
  for (int s = kFirstBarkSound; s <= kLastBarkSound; ++s) playing += AudioList::IsSoundPlaying(s);
  EXPECT_EQ(playing, 1);
  EXPECT_NEAR(PanOf(first), -0.5f, 1e-6f) << "not restarted from the right edge";
}

// The generator's state after seeding with the returned value and taking one
// step is `state`: seeding sets the state, a step multiplies it by 48271
// modulo 2^31 - 1, so the seed is `state` times the inverse of 48271.
int SeedBefore(uint32_t state) {
  // The modulus 2^31 - 1 is prime, so every nonzero residue has an inverse.
  const uint64_t m = 0x7FFFFFFF;
  // The inverse is 48271^(m-2) mod m, by Fermat's little theorem, computed by square-and-multiply
  // over the bits of e.
  uint64_t inverse = 1, base = 48271, e = m - 2;
  while (e > 0) {
    if (e & 1) inverse = inverse * base % m;
    base = base * base % m;
    e >>= 1;
  }
  // Both factors are below 2^31, so the product fits in 64 bits before the reduction.
  return static_cast<int>(state * inverse % m);
}

TEST_F(DogTest, TheBarkSoundIsOneOfTheThreeEvenWhenTheDrawRoundsUp) {
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  // A first step ending on all ones in the bits the unit draw keeps gives a
  // draw so close to 1 that 20 + 3u would round to 23 in single precision.
  const int seed = SeedBefore(0x1FFFFFFF);
  SeedRandom(seed);
  // Checks that RandomFloat itself keeps even this draw under the exclusive top.
  ASSERT_LT(RandomFloat(kFirstBarkSound, kLastBarkSound + 1), 23.0f);
  // Reseeding makes Bark take the same near-1 draw, which must choose the last bark sound and
  // nothing past the range.
  SeedRandom(seed);
  dog->Bark();
  EXPECT_EQ(PlayingBark(), kLastBarkSound);
  EXPECT_EQ(AudioList::IsSoundPlaying(kLastBarkSound + 1), 0);
}

TEST_F(DogTest, TheUpgradeLevelsGiveSpeedAccelerationAndBarkRadius) {
  struct Case {
    int speedLevel, rangeLevel;
    float topSpeed, accelRate;
    int barkRadius;
  };
  // The values rise linearly over levels 1–9. Top speed goes from 19.333 to 30 (1.333 a level;
  // level 5 gives 24.667). The rate goes from 0.8 to 1.6 (0.1 a level; level 5 gives 1.2). The
  // radius goes from 100 to 168 (8.5 a level; level 3 gives 117).
  const Case cases[] = {
      {1, 1, 19.333333f, 0.8f, 100}, {9, 9, 30.0f, 1.6f, 168},
      {5, 3, 24.666667f, 1.2f, 117}, {0, -4, 19.333333f, 0.8f, 100},  // below 1 counts as 1
      {12, 40, 30.0f, 1.6f, 168},                                     // above 9 counts as 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed level " << c.speedLevel << " range level " << c.rangeLevel);
    Profile::SpeedLevel = c.speedLevel;
    Profile::RangeLevel = c.rangeLevel;
    DogCharacter* dog = LoadDog();
    ASSERT_NE(dog, nullptr);
    EXPECT_NEAR(dog->topSpeed, c.topSpeed, 1e-4f);
    EXPECT_NEAR(dog->accelRate, c.accelRate, 1e-5f);
    EXPECT_EQ(dog->barkRadius, c.barkRadius);
    EXPECT_EQ(dog->group, kGroupDog);
    EXPECT_EQ(dog->collideMask, 251);
  }
}

TEST_F(DogTest, AStunnedDogSlidesOnWithoutSteeringOrBarkingUntilItsTimerEnds) {
  struct Case {
    bool keyLeft, button;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "left key " << c.keyLeft << " button " << c.button);
    DogCharacter* dog = LoadDog(200, 400);
    ASSERT_NE(dog, nullptr);
    // As a bandit's blow leaves it.
    dog->state = kDogStateStunned;
    dog->stateTimer = 60;
    // It moves right at 10 and accelerates by 1 toward a cap of 16, which it reaches after six
    // ticks.
    dog->SetMotion(0, 10);
    dog->SetAccel(1, 16);
    Hold(c.keyLeft, false, false, false);
    PointerDown = c.button ? 1 : 0;
    float lastX = dog->x;
    // Over 59 ticks the held key or button must do nothing, while the dog keeps sliding right.
    for (int t = 1; t < 60; ++t) {
      Step();
      ASSERT_EQ(dog->state, kDogStateStunned) << "tick " << t;
      ASSERT_EQ(dog->direction, 0) << "tick " << t;
      ASSERT_EQ(dog->barkTimer, 0) << "tick " << t;
      ASSERT_GT(dog->x, lastX) << "tick " << t;
      lastX = dog->x;
    }
    EXPECT_FLOAT_EQ(dog->speed, 16) << "its own acceleration up to the blow's limit";
    // The 60th tick ends the stun. In the same step the held key steers the dog, or the held
    // button barks.
    Step();
    if (c.keyLeft) {
      EXPECT_EQ(dog->direction, 180);
    } else {
      EXPECT_GT(dog->barkTimer, 0);
    }
  }
}

TEST_F(DogTest, ABarkCutIntoByAStunHoldsItsTimeUntilTheDogIsUp) {
  DogCharacter* dog = LoadDog();
  ASSERT_NE(dog, nullptr);
  PointerDown = 1;
  Step();
  PointerDown = 0;
  ASSERT_FLOAT_EQ(dog->barkTimer, 43);
  // A stun applied on top of a bark.
  dog->state = kDogStateStunned;
  dog->stateTimer = 60;
  // Ticks 1–59 of the stun freeze barkTimer at 43.
  for (int t = 0; t < 59; ++t) Step();
  EXPECT_FLOAT_EQ(dog->barkTimer, 43) << "still barking while stunned";
  EXPECT_EQ(dog->state, kDogStateStunned);
  // The stun ends in the 60th tick; the bark then runs on from where it was.
  Step();
  EXPECT_FLOAT_EQ(dog->barkTimer, 42);
  // Once the dog is up, the bark timer counts down from 42, one per tick, to 0.
  for (int t = 0; t < 42; ++t) Step();
  EXPECT_EQ(dog->barkTimer, 0);
}

}  // namespace
