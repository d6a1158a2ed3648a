// The built-in herder's decisions in hand-built situations: what it does at
// once about a wolf or bandit carrying a sheep off, a wolf on the prowl and
// the eagle's swoop, and, played out against the level simulation with its
// keys as the only input, that it saves the sheep, keeps clear of a bandit's
// blows, drives a sheep from behind, barks down what shuts a pen, takes a
// present, and plays the same game twice.
#include "app/herder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "level/bandit_character.h"
#include "level/eagle_character.h"
#include "level/powerup_character.h"
#include "level/predator.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"
#include "level/level_fixture.h"

namespace {

// A pen on the right, open to the left, wanting `number` white sheep.
std::string PenWanting(int number) {
  return "<win id=\"1\" type=\"100\" number=\"" + std::to_string(number) +
         "\"><area x=\"560\" y=\"322\" w=\"200\" h=\"140\"/></win>\r\n";
}

class HerderTest : public LevelTest {
 protected:
  DogCharacter* Dog() { return First<DogCharacter>(); }

  // One frame of play: the herder decides, its keys are the input, the
  // level runs.
  HerderKeys PlayFrame() {
    const HerderKeys keys = herder.Decide(*map);
    VirtualPointer = 1;
    MoveLeft = keys.left ? 1 : 0;
    MoveRight = keys.right ? 1 : 0;
    MoveUp = keys.up ? 1 : 0;
    MoveDown = keys.down ? 1 : 0;
    PointerDown = keys.bark ? 1 : 0;
    Step();
    return keys;
  }

  // Whether the held direction keys point the dog at (x, y), within 45
  // degrees.
  bool KeysPointAt(const HerderKeys& keys, float x, float y) {
    const float kx = static_cast<float>((keys.right ? 1 : 0) - (keys.left ? 1 : 0));
    const float ky = static_cast<float>((keys.down ? 1 : 0) - (keys.up ? 1 : 0));
    const float dx = x - Dog()->x, dy = y - Dog()->y;
    const float lk = std::hypot(kx, ky), ld = std::hypot(dx, dy);
    return lk > 0 && ld > 0 && (kx * dx + ky * dy) / (lk * ld) > 0.7f;
  }

  Herder herder;
};

// What the herder does in its first frame about one character near the dog,
// put into a given state.
struct Threat {
  const char* name;
  float dogX;  // the dog stands at (dogX, 400)
  int id;
  float x, y;
  int state;          // -1: as loaded
  bool carrying;      // with a sheep in its jaws or on its back
  bool barks;         // it barks at once
  bool runsTowardIt;  // else its keys point at the threat
};

const Threat kThreats[] = {
    {"a wolf carrying a sheep within reach", 400, 200, 470, 420, kWolfStateCarrying, true, true, false},
    {"a wolf carrying a sheep out of reach", 400, 200, 650, 450, kWolfStateCarrying, true, false, true},
    {"a wolf on the prowl within reach", 400, 200, 460, 380, kWolfStateRoaming, false, true, false},
    {"a stunned wolf, which barks do not reach", 400, 200, 460, 380, kWolfStateStunned, false, false, false},
    {"a bandit carrying a sheep within reach", 400, 700, 470, 430, kBanditStateCarrying, true, true, false},
    {"a bandit carrying a sheep out of reach", 400, 700, 620, 300, kBanditStateCarrying, true, false, true},
    {"a bandit carrying a sheep at the screen's side", 700, 700, 775, 430, kBanditStateCarrying, true, false, false},
};

void PrintTo(const Threat& t, std::ostream* out) { *out << t.name; }

class HerderThreatTest : public HerderTest, public ::testing::WithParamInterface<Threat> {};

TEST_P(HerderThreatTest, FirstFrame) {
  const Threat& t = GetParam();
  // Within reach means nearer than the bark radius of a dog without
  // upgrades, 100 pixels.
  ASSERT_EQ(LoadLevel(CharacterAt(300, t.dogX, 400) + CharacterAt(t.id, t.x, t.y) + CharacterAt(100, 200, 300) +
                      PenWanting(1)),
            1);
  ASSERT_EQ(Dog()->barkRadius, 100);
  SheepCharacter* sheep = Sheep().at(0);
  if (auto* w = First<WolfCharacter>()) {
    w->state = t.state;
    w->stateTimer = 100;
    if (t.carrying) {
      HoldSheep(*sheep, kSheepStateCarried);
      w->carriedSheep = sheep;
      w->targetDirection = 90;
      w->SetMotion(90, 4);
    }
  }
  if (auto* b = First<BanditCharacter>()) {
    b->state = t.state;
    HoldSheep(*sheep, kSheepStateTaken);
    b->carriedSheep = sheep;
    b->targetDirection = 0;
    b->SetMotion(0, 4);
  }
  const Character* threat = First<WolfCharacter>();
  if (!threat) threat = First<BanditCharacter>();
  const HerderKeys keys = herder.Decide(*map);
  EXPECT_EQ(keys.bark, t.barks) << t.name;
  if (t.runsTowardIt) {
    EXPECT_TRUE(KeysPointAt(keys, threat->x, threat->y)) << t.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Dangers, HerderThreatTest, ::testing::ValuesIn(kThreats));

// The eagle strikes a sheep near the dog: the herder barks it out from under
// the eagle before the swoop ends, however far off within a run the dog
// stands, and the eagle climbs away empty.
TEST_F(HerderTest, ASheepFrozenUnderTheEagleIsSavedBeforeTheSwoopEnds) {
  for (float dogX : {330.0f, 280.0f}) {
    SCOPED_TRACE("dog at x " + std::to_string(dogX));
    ASSERT_EQ(LoadLevel(CharacterAt(300, dogX, 420) + CharacterAt(100, 420, 400) + CharacterAt(400, 432, 412) +
                        PenWanting(1)),
              1);
    herder = Herder();
    EagleCharacter* eagle = First<EagleCharacter>();
    SheepCharacter* sheep = Sheep().at(0);
    StillSheep(sheep, 420, 400);
    Step();
    ASSERT_EQ(sheep->state, kSheepStateSeized);
    ASSERT_EQ(eagle->state, kEagleStateSwooping);
    for (int frame = 0; frame < 150 && eagle->state == kEagleStateSwooping; ++frame) PlayFrame();
    EXPECT_EQ(eagle->state, kEagleStateClimbing);
    EXPECT_EQ(eagle->carriedSheep, nullptr);
    EXPECT_NE(sheep->state, kSheepStateCarried);
  }
}

// A bandit runs off with a sheep: the herder catches up, barks, and the sheep
// is set down; neither before nor after is the dog struck.
TEST_F(HerderTest, ABanditCarryingASheepIsBarkedAtAndTheDogKeepsOutOfHisBlows) {
  ASSERT_EQ(LoadLevel(CharacterAt(300, 200, 450) + CharacterAt(100, 380, 450) + CharacterAt(700, 400, 450) +
                      PenWanting(1)),
            1);
  BanditCharacter* bandit = First<BanditCharacter>();
  SheepCharacter* sheep = Sheep().at(0);
  HoldSheep(*sheep, kSheepStateTaken);
  bandit->carriedSheep = sheep;
  bandit->state = kBanditStateCarrying;
  bandit->targetDirection = 0;
  bandit->SetMotion(0, 4);
  bandit->SetAccel(0.2f, 8);
  bool struck = false;
  for (int frame = 0; frame < 600; ++frame) {
    PlayFrame();
    struck = struck || Dog()->state == kDogStateStunned;
  }
  EXPECT_NE(sheep->state, kSheepStateTaken);
  EXPECT_TRUE(map->characters.Contains(sheep));
  EXPECT_FALSE(struck);
}

// One sheep left of an empty pen, the dog above it: the dog goes round to
// the sheep's far side from the pen before it barks, and the bark sends the
// sheep toward the pen.
TEST_F(HerderTest, ASheepIsDrivenFromBehindTowardThePen) {
  ASSERT_EQ(LoadLevel(CharacterAt(300, 360, 300) + CharacterAt(100, 300, 400) + PenWanting(1)), 1);
  SheepCharacter* sheep = Sheep().at(0);
  StillSheep(sheep, 300, 400);
  float sheepXAtBark = 0;
  for (int frame = 0; frame < 400; ++frame) {
    if (PlayFrame().bark) {
      sheepXAtBark = sheep->x;
      EXPECT_LT(Dog()->x, sheep->x) << "the dog barks from the side away from the pen";
      break;
    }
  }
  ASSERT_GT(sheepXAtBark, 0) << "no bark";
  for (int frame = 0; frame < 60; ++frame) Step();
  EXPECT_GT(sheep->x, sheepXAtBark + 40);
}

// Trees that shut the only way into the pen are barked down, and the sheep
// then brought in.
TEST_F(HerderTest, TreesShuttingThePenAreBarkedDownAndTheSheepBroughtIn) {
  const std::string pen = CharacterAt(70, 605, 300, kSized) + CharacterAt(70, 715, 300, kSized) +
                          CharacterAt(70, 605, 484, kSized) + CharacterAt(70, 715, 484, kSized) +
                          CharacterAt(66, 775, 350, kSized) + CharacterAt(66, 775, 430, kSized);
  ASSERT_EQ(LoadLevel(pen + CharacterAt(69, 530, 340, kSized + "disappear=\"\" ") +
                      CharacterAt(69, 530, 445, kSized + "disappear=\"\" ") + CharacterAt(300, 150, 400) +
                      CharacterAt(100, 300, 400) + PenWanting(1)),
            1);
  int won = 0;
  for (int frame = 0; frame < 4000 && !won; ++frame) {
    PlayFrame();
    won = map->CheckWin();
  }
  EXPECT_EQ(First<TreeCharacter>(), nullptr) << "both trees are down";
  EXPECT_EQ(won, 1);
}

// A tree that may hold a present is barked down while nothing threatens,
// and the present it drops is taken.
TEST_F(HerderTest, APresentATreeDropsIsTaken) {
  ASSERT_EQ(LoadLevel(CharacterAt(69, 400, 300, kSized + "powerup=\"1\" ") + CharacterAt(300, 150, 450) +
                      CharacterAt(100, 250, 500) + PenWanting(1)),
            1);
  for (int frame = 0; frame < 1500 && !Profile::HasPowerup(1); ++frame) PlayFrame();
  EXPECT_TRUE(Profile::HasPowerup(1));
  EXPECT_EQ(First<PowerupCharacter>(), nullptr);
}

// The same level played twice by two herders: the same keys frame by frame.
TEST_F(HerderTest, TheSameLevelIsPlayedTheSameWayTwice) {
  const std::string level = CharacterAt(300, 100, 400) + CharacterAt(100, 250, 330) + CharacterAt(100, 300, 450) +
                            CharacterAt(200, 700, 300) + CharacterAt(400, 600, 520) + PenWanting(2);
  std::vector<std::string> games[2];
  for (auto& game : games) {
    // Each game from a fresh start: no sound still playing from the first
    // (a bark draws a random sound only when none plays), no particles
    // left over (they draw random numbers too).
    if (&game != &games[0]) {
      TearDown();
      SetUp();
    }
    ASSERT_EQ(LoadLevel(level), 1);
    herder = Herder();
    for (int frame = 0; frame < 800; ++frame) {
      const HerderKeys k = PlayFrame();
      game.push_back(std::string() + (k.left ? 'L' : '-') + (k.right ? 'R' : '-') + (k.up ? 'U' : '-') +
                     (k.down ? 'D' : '-') + (k.bark ? 'B' : '-'));
    }
  }
  size_t first = 0;
  while (first < games[0].size() && games[0][first] == games[1][first]) ++first;
  EXPECT_EQ(first, games[0].size()) << "first difference in frame " << first;
}

}  // namespace
