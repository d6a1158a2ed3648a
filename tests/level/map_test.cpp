// The level file and the map: the time format, what a level file must have,
// reading stopped early by a malformed element, the character factory's
// classes, boxes and values, timed events, and winning and losing.
#include "level/map.h"

#include <gtest/gtest.h>

#include "data/image_list.h"
#include "data/xml_node.h"
#include "level/bandit_character.h"
#include "level/bar_character.h"
#include "level/character_factory.h"
#include "level/dog_character.h"
#include "level/eagle_character.h"
#include "level/fence_character.h"
#include "level/level_fixture.h"
#include "level/patch_characters.h"
#include "level/scenery_character.h"
#include "level/sheep_character.h"
#include "level/tree_character.h"
#include "level/wolf_character.h"

namespace {
// The fixture for map tests adds nothing to LevelTest; every test here starts from its empty
// current map, fresh profile and seeded generator.
class MapTest : public LevelTest {};

// One element on its own, built by the factory.
std::unique_ptr<Character> Build(const std::string& element) {
  // Build makes one character outside any map: it writes the element as a whole file in a
  // temporary directory of its own, parses it and hands the root node to the factory. The
  // directory, the file and the parsed node last only for this call.
  TempDir dir;
  WriteFileBytes(dir / "e.xml", element);
  std::unique_ptr<xmlNode> node = xmlNode::Load(dir / "e.xml");
  // If the element does not parse, the result is null and the factory is never called, so a case
  // that fails to build shows up as a null character.
  return node ? BuildCharacter(*node) : nullptr;
}

// These are the expected sizes the factory tables below compare against; each image passed here
// must have opaque bounds to unwrap.
Area Opaque(int image) { return ImageList::OpaqueBounds(image).value(); }
}  // namespace

// The table works out to a minute being 6000 ticks and a second 100. Each two-character slice is
// read as a number: "2:30" gives 2 from "2:" and 30 from "30", so 12000 + 3000 = 15000. "1" serves
// as both slices, so 6000 + 100 = 6100. In "5:5" the seconds slice ":5" counts as 0. A leading
// space is skipped, so " 1:02" gives 6200.
TEST(LevelTime, MinutesAreTheFirstTwoCharactersAndSecondsTheLastTwo) {
  struct Case {
    const char* text;
    int ticks;
  } cases[] = {
      {"02:30", 15000}, {"2:30", 15000}, {"00:00", 0},   {"01:30", 9000}, {"1", 6100},
      {"10:05", 60500}, {"", 0},         {"5:5", 30000}, {"ab", 0},       {" 1:02", 6200},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLevelTime(c.text), c.ticks) << '"' << c.text << '"';
}

TEST_F(MapTest, TheRootNeedsNameInfoAndAChildAndMayHaveAnyTag) {
  // The rank element is the one child the root needs. The root carries every optional attribute so
  // that each can be checked after one load.
  EXPECT_EQ(LoadLevel("<rank score_low=\"1\" score_high=\"2\"/>\r\n",
                      "name=\"N\" info=\"I\" maxtime=\"02:00\" message=\"7\" end_message=\"8\" "
                      "end_secret=\"3\" percent=\"no\""),
            1);
  EXPECT_EQ(map->name, "N");
  EXPECT_EQ(map->info, "I");
  // maxtime "02:00" is 2 minutes, so 2 × 6000 = 12000 ticks.
  EXPECT_EQ(map->maxTime, 12000);
  EXPECT_EQ(map->messageId, 7);
  EXPECT_EQ(map->endMessageId, 8);
  EXPECT_EQ(map->endSecretId, 3);
  EXPECT_EQ(map->showPercent, 1) << "presence alone";
  EXPECT_EQ(map->scoreLow, 1);
  EXPECT_EQ(map->scoreHigh, 2);
  // -1 means no element stopped the reading.
  EXPECT_EQ(map->stoppedAt, -1);
  // Each of the next three loads lacks exactly one of name, info or child, and any one of these
  // makes Load return 0.
  EXPECT_EQ(LoadLevel("<x/>\r\n", "name=\"N\""), 0) << "no info";
  EXPECT_EQ(LoadLevel("<x/>\r\n", "info=\"I\""), 0) << "no name";
  EXPECT_EQ(LoadLevel("", "name=\"N\" info=\"I\""), 0) << "no child";
  // A missing file and an unclosed root both fail the load, just as a bad root does.
  EXPECT_EQ(map->Load(dir / "missing.xml"), 0);
  WriteFileBytes(dir / "broken.xml", "<level name=\"N\" info=\"I\"><x/>");
  EXPECT_EQ(map->Load(dir / "broken.xml"), 0);
  WriteFileBytes(dir / "odd.xml", "<meadow name=\"N\" info=\"I\"><x/></meadow>");
  EXPECT_EQ(map->Load(dir / "odd.xml"), 1) << "any root tag";
}

TEST_F(MapTest, AMalformedElementEndsTheReadingAndKeepsWhatCameBefore) {
  // These two elements are read before the bad one: one character and one number win condition.
  const std::string before =
      "<character id=\"100\" x=\"300\" y=\"400\"/>\r\n"
      "<win id=\"2\" type=\"100\" number=\"1\"/>\r\n";
  // The elements that follow the bad one. Each would change a count checked below: a second
  // character, a lose condition with a time limit, and a score range.
  const std::string after =
      "<character id=\"100\" x=\"500\" y=\"400\"/>\r\n"
      "<lose id=\"3\" time=\"01:00\"/>\r\n"
      "<rank score_low=\"10\" score_high=\"20\"/>\r\n";
  struct Case {
    const char* what;
    const char* element;
  } cases[] = {
      {"scenery without w", "<character id=\"6005\" x=\"1\" y=\"300\" h=\"5\"/>"},
      {"scenery without h", "<character id=\"71\" x=\"1\" y=\"300\" w=\"5\"/>"},
      {"a tree without w and h", "<character id=\"69\" x=\"1\" y=\"300\"/>"},
      {"a character without x", "<character id=\"100\" y=\"300\"/>"},
      {"a character without id", "<character x=\"1\" y=\"300\"/>"},
      {"a win without id", "<win type=\"100\" number=\"1\"/>"},
      {"a lose of another id", "<lose id=\"4\" time=\"01:00\"/>"},
      {"an area condition without number", "<win id=\"1\" type=\"100\"/>"},
      {"an area condition with a child that is not an area",
       "<win id=\"1\" type=\"100\" number=\"1\"><area x=\"1\" y=\"2\" w=\"3\" h=\"4\"/><box/></win>"},
      {"an area without h", "<win id=\"1\" type=\"100\" number=\"1\"><area x=\"1\" y=\"2\" w=\"3\"/></win>"},
      {"a number condition without type", "<win id=\"2\" number=\"1\"/>"},
      {"a time condition without time", "<lose id=\"3\"/>"},
      {"a rank without score_high", "<rank score_low=\"1\"/>"},
  };
  // Load still reports success. stoppedAt is 2, the zero-based index of the bad element after the
  // two in `before`, and nothing after it is read. So only the counts from `before` remain: one
  // character, one win condition, no lose condition, no time limit and no score range.
  for (const Case& c : cases) {
    ASSERT_EQ(LoadLevel(before + c.element + "\r\n" + after), 1) << c.what;
    EXPECT_EQ(map->stoppedAt, 2) << c.what;
    EXPECT_EQ(map->characters.Count(), 1u) << c.what;
    EXPECT_EQ(map->winConditions.size(), 1u) << c.what;
    EXPECT_TRUE(map->loseConditions.empty()) << c.what;
    EXPECT_EQ(map->timeLimit, 0) << c.what;
    EXPECT_EQ(map->scoreLow, 0) << c.what;
  }
  // An element of an unknown tag is skipped, not treated as malformed. Reading therefore reaches
  // the end, and the lose time "01:00" sets timeLimit to 6000.
  ASSERT_EQ(LoadLevel(before + "<decoration/>\r\n" + after), 1);
  EXPECT_EQ(map->stoppedAt, -1) << "other elements are ignored";
  EXPECT_EQ(map->characters.Count(), 2u);
  EXPECT_EQ(map->timeLimit, 6000);
  EXPECT_EQ(map->scoreHigh, 20);
  // The number condition alone decides this case: number 0 with no area children loads without
  // stopping.
  ASSERT_EQ(LoadLevel("<win id=\"1\" type=\"100\" number=\"0\"/>\r\n"), 1);
  EXPECT_EQ(map->stoppedAt, -1) << "an area condition without areas is valid";
}

TEST_F(MapTest, ReloadingEmptiesTheLevel) {
  // The first load leaves something in every container that Load must empty: two characters, one
  // of them timed, a win condition and a lose condition.
  ASSERT_EQ(LoadLevel("<character id=\"100\" x=\"300\" y=\"400\"/>\r\n"
                      "<character id=\"100\" x=\"300\" y=\"400\" time=\"00:10\"/>\r\n"
                      "<win id=\"2\" type=\"100\" number=\"1\"/>\r\n"
                      "<lose id=\"2\" type=\"100\" number=\"1\"/>\r\n"),
            1);
  // Five ticks move elapsed away from 0 but stay short of the timed character's 1000 ticks, so its
  // event is still pending when the map is reloaded.
  map->UpdateEvents(5);
  ASSERT_EQ(LoadLevel("<x/>\r\n"), 1);
  EXPECT_EQ(map->characters.Count(), 0u);
  EXPECT_TRUE(map->timedEvents.empty());
  EXPECT_TRUE(map->winConditions.empty());
  EXPECT_TRUE(map->loseConditions.empty());
  EXPECT_FLOAT_EQ(map->elapsed, 0);
}

// Each row gives the image whose opaque box sizes the character. For example, the dog (id 300) is
// expected to take image 325's box, with halfWidth = width / 3 and halfHeight = height / 4. A tree
// (id 69) with w and h of 0 takes image 64's box, with halfWidth = width / 2 + 2, halfHeight =
// height / 2 - 6 and the box moved 6 down. The w and h attributes only have to be present; their
// values do not change the box.
TEST_F(MapTest, TheFactoryBuildsEveryKindWithItsBoxGroupMaskLayerAndHitPoints) {
  struct Case {
    const char* element;
    int image;           // whose opaque box gives the size
    int wd, dw, hd, dh;  // half sizes: w / wd + dw, h / hd + dh
    int ox, oy;          // added to the opaque box's offset
    int group, mask, layer, hitPoints;
  } cases[] = {
      {"<character id=\"300\" x=\"1\" y=\"2\"/>", 325, 3, 0, 4, 0, 0, 0, 8, 251, 0, 0},
      {"<character id=\"100\" x=\"1\" y=\"2\"/>", 100, 4, 0, 4, 0, 0, 0, 4, 199, 0, 0},
      {"<character id=\"500\" x=\"1\" y=\"2\"/>", 500, 4, 0, 4, 0, 0, 0, 4, 199, 0, 0},
      {"<character id=\"800\" x=\"1\" y=\"2\"/>", 800, 4, 0, 4, 0, 0, 0, 4, 199, 0, 0},
      {"<character id=\"200\" x=\"1\" y=\"2\"/>", 204, 3, 0, 4, 0, 0, 0, 16, 255, 0, 5},
      {"<character id=\"700\" x=\"1\" y=\"2\"/>", 704, 2, 0, 3, 0, 8, 8, 32, 251, 0, 5},
      {"<character id=\"69\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 64, 2, 2, 2, -6, 0, 6, 2, 255, 0, 0},
      {"<character id=\"69\" x=\"1\" y=\"2\" w=\"\" h=\"\" disappear=\"\"/>", 64, 2, 2, 2, -6, 0, 6, 2, 255, 0, 3},
      {"<character id=\"71\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 70, 2, 6, 2, -12, 0, -2, 2, 255, 0, 7},
      {"<character id=\"76\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 76, 4, 0, 2, 0, 0, 0, 2, 255, 0, 0},
      {"<character id=\"6000\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 6000, 2, 0, 2, 0, 0, 0, 0, 0, 1, 0},
      {"<character id=\"6001\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 6001, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0},
      {"<character id=\"64\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 64, 2, 2, 2, -6, 0, 6, 2, 255, 0, 0},
      {"<character id=\"65\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 65, 2, 4, 2, 0, 0, 0, 2, 255, 0, 0},
      {"<character id=\"66\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 66, 2, 8, 2, -4, 0, -2, 2, 255, 0, 0},
      {"<character id=\"67\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 67, 2, 8, 2, -4, 0, -2, 2, 255, 0, 0},
      {"<character id=\"68\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 68, 2, 12, 2, 2, 2, -4, 2, 255, 0, 0},
      {"<character id=\"70\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 70, 2, 6, 2, -12, 0, -2, 2, 255, 0, 0},
      {"<character id=\"6007\" x=\"1\" y=\"2\" w=\"0\" h=\"0\"/>", 6007, 2, 0, 2, 0, 0, 0, 2, 255, 0, 0},
  };
  // Every kind is expected to start with full hit points (hitPoints equals maxHitPoints) and at
  // exactly the x and y the element gave.
  for (const Case& c : cases) {
    std::unique_ptr<Character> ch = Build(c.element);
    ASSERT_NE(ch, nullptr) << c.element;
    const Area box = Opaque(c.image);
    EXPECT_EQ(ch->halfWidth, box.width / c.wd + c.dw) << c.element;
    EXPECT_EQ(ch->halfHeight, box.height / c.hd + c.dh) << c.element;
    EXPECT_EQ(ch->boxOffsetX, box.x + c.ox) << c.element;
    EXPECT_EQ(ch->boxOffsetY, box.y + c.oy) << c.element;
    EXPECT_EQ(ch->group, c.group) << c.element;
    EXPECT_EQ(ch->collideMask, c.mask) << c.element;
    EXPECT_EQ(ch->drawLayer, c.layer) << c.element;
    EXPECT_EQ(ch->hitPoints, c.hitPoints) << c.element;
    EXPECT_EQ(ch->maxHitPoints, c.hitPoints) << c.element;
    EXPECT_FLOAT_EQ(ch->x, 1) << c.element;
    EXPECT_FLOAT_EQ(ch->y, 2) << c.element;
  }
  // The eagle is the one kind whose box is a fixed 24 by 24 half size rather than one derived from
  // an image.
  std::unique_ptr<Character> eagle = Build("<character id=\"400\" x=\"1\" y=\"2\"/>");
  EXPECT_NE(dynamic_cast<EagleCharacter*>(eagle.get()), nullptr);
  EXPECT_EQ(eagle->halfWidth, 24);
  EXPECT_EQ(eagle->halfHeight, 24);
  EXPECT_EQ(eagle->group, 0);
  EXPECT_EQ(eagle->collideMask, 1);
  EXPECT_EQ(eagle->drawLayer, 2);
  EXPECT_EQ(eagle->kindId, 400);
}

TEST_F(MapTest, TheClassAndImageOfEachKind) {
  // A sheep keeps its element id in kind as well as in kindId.
  auto sheep = Build("<character id=\"500\" x=\"1\" y=\"2\"/>");
  ASSERT_NE(dynamic_cast<SheepCharacter*>(sheep.get()), nullptr);
  EXPECT_EQ(static_cast<SheepCharacter*>(sheep.get())->kind, 500);
  EXPECT_EQ(sheep->kindId, 500);
  EXPECT_NE(dynamic_cast<DogCharacter*>(Build("<character id=\"300\" x=\"1\" y=\"2\"/>").get()), nullptr);
  EXPECT_NE(dynamic_cast<WolfCharacter*>(Build("<character id=\"200\" x=\"1\" y=\"2\"/>").get()), nullptr);
  EXPECT_NE(dynamic_cast<BanditCharacter*>(Build("<character id=\"700\" x=\"1\" y=\"2\"/>").get()), nullptr);
  // A fence takes its element id as its image id, as scenery does below.
  auto fence = Build("<character id=\"71\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>");
  ASSERT_NE(dynamic_cast<FenceCharacter*>(fence.get()), nullptr);
  EXPECT_EQ(static_cast<FenceCharacter*>(fence.get())->imageId, 71);
  EXPECT_NE(dynamic_cast<BarCharacter*>(Build("<character id=\"76\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>").get()), nullptr);
  EXPECT_NE(dynamic_cast<SwampCharacter*>(Build("<character id=\"6000\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>").get()), nullptr);
  EXPECT_NE(dynamic_cast<GrassCharacter*>(Build("<character id=\"6001\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>").get()), nullptr);
  auto deco = Build("<character id=\"6004\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>");
  ASSERT_NE(dynamic_cast<SceneryCharacter*>(deco.get()), nullptr);
  EXPECT_EQ(static_cast<SceneryCharacter*>(deco.get())->imageId, 6004);
  // A picture the catalogue lacks: plain scenery with an empty box.
  auto unknown = Build("<character id=\"9876\" x=\"1\" y=\"2\" w=\"1\" h=\"1\"/>");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->halfWidth, 0);
  EXPECT_EQ(unknown->halfHeight, 0);
}

// Kind 69 is built as a different class depending on its attributes and on the profile.
TEST_F(MapTest, TreeVariantsFollowThePowerUpAndTheProfile) {
  // Without a power-up, kind 69 becomes plain scenery drawn with image 64.
  auto bush = Build("<character id=\"69\" x=\"1\" y=\"2\" w=\"1\" h=\"1\" message=\"60\"/>");
  ASSERT_NE(dynamic_cast<SceneryCharacter*>(bush.get()), nullptr);
  EXPECT_EQ(static_cast<SceneryCharacter*>(bush.get())->imageId, 64);

  // With a power-up it becomes a real tree with 3 hit points that keeps its own image and its
  // message.
  auto tree = Build("<character id=\"69\" x=\"1\" y=\"2\" w=\"1\" h=\"1\" powerup=\"3\" message=\"60\"/>");
  auto* t = dynamic_cast<TreeCharacter*>(tree.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->powerupId, 3);
  EXPECT_EQ(t->messageId, 60);
  EXPECT_EQ(t->disappears, 0);
  EXPECT_EQ(t->imageId, 69);
  EXPECT_EQ(t->hitPoints, 3);

  // A disappearing tree with no power-up is still a tree, but its message attribute is not read.
  auto vanishing = Build("<character id=\"69\" x=\"1\" y=\"2\" w=\"1\" h=\"1\" disappear=\"\" message=\"60\"/>");
  auto* v = dynamic_cast<TreeCharacter*>(vanishing.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->powerupId, 0);
  EXPECT_EQ(v->disappears, 1);
  EXPECT_EQ(v->messageId, 0) << "read only with a power-up";

  // Once the profile holds power-up 3, the same element falls back to image 64 scenery with no hit
  // points, so the power-up cannot be won twice.
  Profile::CollectPowerup(3);
  auto taken = Build("<character id=\"69\" x=\"1\" y=\"2\" w=\"1\" h=\"1\" powerup=\"3\" disappear=\"\"/>");
  ASSERT_NE(dynamic_cast<SceneryCharacter*>(taken.get()), nullptr) << "its power-up is taken";
  EXPECT_EQ(static_cast<SceneryCharacter*>(taken.get())->imageId, 64);
  EXPECT_EQ(taken->hitPoints, 0);
  EXPECT_EQ(taken->maxHitPoints, 0);
  EXPECT_EQ(taken->halfWidth, t->halfWidth) << "every variant has the box of image 64";
}

// The expected values fit topSpeed = 18 + 12·L/9, accelRate = 0.7 + 0.1·L and barkRadius = 92 +
// 76·L/9 truncated, with L held to 1..9. For example, level 5 gives 24.667, 1.2 and 134, while
// levels 0 and 12 match levels 1 and 9.
TEST_F(MapTest, TheDogRunsAndBarksByTheProfilesUpgrades) {
  struct Case {
    int level;
    float topSpeed, accelRate;
    int barkRadius;
  } cases[] = {{1, 19.333f, 0.8f, 100}, {9, 30, 1.6f, 168}, {0, 19.333f, 0.8f, 100},
               {12, 30, 1.6f, 168},     {5, 24.667f, 1.2f, 134}};
  for (const Case& c : cases) {
    Profile::SpeedLevel = c.level;
    Profile::RangeLevel = c.level;
    auto built = Build("<character id=\"300\" x=\"1\" y=\"2\"/>");
    auto* dog = static_cast<DogCharacter*>(built.get());
    EXPECT_NEAR(dog->topSpeed, c.topSpeed, 1e-3) << c.level;
    EXPECT_NEAR(dog->accelRate, c.accelRate, 1e-4) << c.level;
    EXPECT_EQ(dog->barkRadius, c.barkRadius) << c.level;
  }
}

TEST_F(MapTest, TimedCharactersJoinWhenTheirTimeComes) {
  // "00:00" still makes the character wait for the first event update. "01:30" is 9000 ticks.
  ASSERT_EQ(LoadLevel("<character id=\"100\" x=\"300\" y=\"400\" time=\"00:00\"/>\r\n"
                      "<character id=\"500\" x=\"350\" y=\"400\" time=\"01:30\"/>\r\n"),
            1);
  EXPECT_EQ(map->characters.Count(), 0u);
  ASSERT_EQ(map->timedEvents.size(), 2u);
  EXPECT_EQ(map->timedEvents[1]->time, 9000);
  map->UpdateEvents(1);
  EXPECT_EQ(map->characters.Count(), 1u) << "00:00 joins at the first update";
  // 1 + 8998 = 8999 ticks elapsed, one short of the second character's time.
  map->UpdateEvents(8998);
  EXPECT_EQ(map->characters.Count(), 1u);
  // At exactly 9000 ticks it joins, so an event fires once elapsed reaches its time, and fired
  // events leave the list.
  map->UpdateEvents(1);
  EXPECT_FLOAT_EQ(map->elapsed, 9000);
  EXPECT_EQ(map->characters.Count(), 2u);
  EXPECT_TRUE(map->timedEvents.empty());
  // The character that joins later is appended after the first one.
  EXPECT_EQ((*++map->characters.begin())->kindId, 500);
}

TEST_F(MapTest, WinningNeedsEveryWinConditionAndLosingAnyLoseCondition) {
  ASSERT_EQ(LoadLevel("<x/>\r\n"), 1);
  // With no win conditions, CheckWin succeeds on an empty level.
  EXPECT_EQ(map->CheckWin(), 1) << "no win conditions: won at once";
  EXPECT_EQ(map->CheckLose(), 0);
  map->progress.Update(20);
  EXPECT_FLOAT_EQ(map->progress.Value(), 100.5f) << "and shown complete";

  // The win needs both its time (00:02, 200 ticks) and its number condition. The losses are any
  // one of a number condition and a time of 00:01 (100 ticks).
  ASSERT_EQ(LoadLevel("<character id=\"100\" x=\"300\" y=\"400\"/>\r\n"
                      "<win id=\"3\" time=\"00:02\"/>\r\n"
                      "<win id=\"2\" type=\"100\" number=\"2\"/>\r\n"
                      "<lose id=\"2\" type=\"100\" number=\"1\"/>\r\n"
                      "<lose id=\"3\" time=\"00:01\"/>\r\n"),
            1);
  // The lose time is read after the win time, and it sets timeLimit to 100.
  EXPECT_EQ(map->timeLimit, 100) << "the last time condition read";
  // At 100 ticks a lose condition already holds, while CheckWin still waits for the 200-tick win
  // time.
  map->UpdateConditions(100);
  EXPECT_EQ(map->CheckWin(), 0) << "the time has not come";
  EXPECT_EQ(map->CheckLose(), 1);
  map->progress.Update(20);
  EXPECT_FLOAT_EQ(map->progress.Value(), 50.5f) << "half the time, one sheep of two";
  // At 200 ticks elapsed the test expects CheckWin to succeed.
  map->UpdateConditions(100);
  EXPECT_EQ(map->CheckWin(), 1);
}

TEST_F(MapTest, UpdatingConditionsClearsTheGoalMarks) {
  // The area spans 0..800 across and 188..600 down, so it holds the sheep at (300, 400).
  ASSERT_EQ(LoadLevel("<character id=\"100\" x=\"300\" y=\"400\"/>\r\n"
                      "<win id=\"1\" type=\"100\" number=\"0\" invisible=\"\">"
                      "<area x=\"0\" y=\"188\" w=\"800\" h=\"412\"/></win>\r\n"),
            1);
  Character* sheep = *map->characters.begin();
  // Evaluating the win conditions marks the sheep inside the area. With number 0 needed, the sheep
  // counts as 1 in surplus.
  map->CheckWin();
  EXPECT_EQ(sheep->inGoalArea, 1);
  EXPECT_EQ(sheep->goalSurplus, 1);
  // UpdateConditions clears the marks. That is why Step in the fixture updates conditions before
  // CheckWin: the marks set in a frame then last through that frame's character updates.
  map->UpdateConditions(1);
  EXPECT_EQ(sheep->inGoalArea, 0);
  EXPECT_EQ(sheep->goalSurplus, 0);
}
