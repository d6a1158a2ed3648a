// The data-file checker on the quest list and on quest files: what the game
// refuses fails the check, what it accepts but is surely a mistake warns,
// and the catalogues are looked for in the data folder above the file.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/data_check.h"
#include "platform/services.h"
#include "support/check_runner.h"
#include "support/temp_dir.h"

namespace {


// Gives every case a temp folder laid out like the game's: the catalogue 'files.xml' at the top, a
// message catalogue and level files under 'Data', and an empty 'Data/Quests' for the file under
// test. Quest and Level build quest text from attribute strings. The k constants name only ids and
// files that this layout holds, so a quest built from them checks clean.
class QuestCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // 'Data' comes first in the list, so each subfolder is made inside a folder that already
    // exists; an ASSERT failing here stops SetUp, and the test does not go on over a half-built
    // folder.
    for (const char* folder : {"Data", "Data/Levels", "Data/Quests"})
      ASSERT_EQ(CreateFolder(dir / folder, 0), 1);
    // The checker reads the catalogue, not the files it names.
    WriteFileBytes(dir / "files.xml",
                   "<files>\r\n"
                   "  <image id=\"2002\" path=\"Data\\Maps\\Meadow.png\"/>\r\n"
                   "  <image id=\"2017\" path=\"Data\\Maps\\Buttons.png\" size_x=\"8\" "
                   "size_y=\"8\" number=\"2\"/>\r\n"
                   "  <audio id=\"65\" path=\"Data\\Music\\Map.ogg\" loop=\"1\"/>\r\n"
                   "  <audio id=\"71\" path=\"Data\\Music\\Level.ogg\" loop=\"1\"/>\r\n"
                   "</files>\r\n");
    // Holds messages 10 and 19 only, so the cases use 11 and 18 for messages the catalogue lacks.
    WriteFileBytes(dir / "Data/messages.xml",
                   "<messages>\r\n"
                   "  <message id=\"10\" title=\"a\" text=\"b\"/>\r\n"
                   "  <message id=\"19\" title=\"a\" text=\"b\"/>\r\n"
                   "</messages>\r\n");
    // Has a name, an info text and one element, so a quest naming L1 or L2 draws no warning about
    // its level file.
    const std::string level =
        "<level name=\"L\" info=\"i\">\r\n  <character id=\"300\" x=\"400\" y=\"300\"/>\r\n"
        "</level>\r\n";
    WriteFileBytes(dir / "Data/Levels/L1.xml", level);
    WriteFileBytes(dir / "Data/Levels/L2.xml", level);
    WriteFileBytes(dir / "Data/Levels/NoInfo.xml", "<level name=\"L\">\r\n  <rank/>\r\n</level>\r\n");
    WriteFileBytes(dir / "Data/Levels/Cut.xml",
                   "<level name=\"L\" info=\"i\">\r\n  <rank/>\r\n</level>\r\n");
  }
  // The root text goes straight after "<quest", so any root attributes must begin with a space, as
  // kRoot does; the body is pasted in as it stands.
  std::string Quest(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\"?>\r\n<quest" + root + ">\r\n" + body + "</quest>\r\n";
  }
  // Produces one indented, self-closing 'level' line, ready to join with others as a quest body.
  static std::string Level(const std::string& attributes) {
    return "  <level " + attributes + "/>\r\n";
  }
  // 71 and 65 are sounds in files.xml and 10 is in messages.xml, so this root raises no root
  // warning.
  static constexpr const char* kRoot = " level_music=\"71\" quest_music=\"65\" message=\"10\"";
  // Level 1 names its file with backslashes and level 2 with slashes; both reach existing files,
  // so the clean quest shows that both separators are accepted.
  static constexpr const char* kLevel1 =
      "id=\"1\" name=\"One\" filename=\"Data\\Levels\\L1.xml\" x=\"140\" y=\"300\"";
  static constexpr const char* kLevel2 =
      "id=\"2\" name=\"Two\" filename=\"Data/Levels/L2.xml\" x=\"260\" y=\"390\" cost=\"3\"";
  // Joining with '/' yields a plain string path, used both for writing files and for building the
  // output the checker is expected to print.
  TempDir dir;
};

// Every case rewrites one quest file and checks it. Status 1 comes only from what the game refuses
// (a missing 'y', a file that does not parse); everything else only warns and keeps status 0.
// Elements are counted from 1 in file order, so a 'secret' after one level is element 2.
TEST_F(QuestCheck, QuestFiles) {
  struct Case {
    const char* name;
    std::string content;
    int status;
    std::string message;  // empty: nothing but "ok"
  };
  // Two good levels and a last stage that names message 19 with 8 tokens.
  const std::string good = Level(kLevel1) + Level(kLevel2) + "  <secret id=\"19\" tokens=\"8\"/>\r\n";
  const Case cases[] = {
      {"a good quest", Quest(kRoot, good), 0, ""},
      {"a level without its position",
       Quest(kRoot, Level(kLevel1) + Level("id=\"2\" name=\"Two\" filename=\"f\" x=\"5\"")), 1,
       "element 2 ('level', \"Two\") has no 'y' attribute, so the game refuses the quest file"},
      {"a level file that does not exist",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data\\Levels\\L9.xml\" x=\"1\" y=\"1\"")),
       0, "warning: element 1 ('level', \"One\"): the level file 'Data\\Levels\\L9.xml' does not exist"},
      {"a level file the game refuses",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data\\Levels\\NoInfo.xml\" x=\"1\" y=\"1\"")),
       0, "warning: element 1 ('level', \"One\"): the game refuses the level file "
          "'Data\\Levels\\NoInfo.xml' (line 1: the root has no 'info' attribute"},
      {"a level file cut short",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data/Levels/Cut.xml\" x=\"1\" y=\"1\"")),
       0, "the level file 'Data/Levels/Cut.xml' is cut short (line 2: the game stops reading the "
          "level at this 'rank'"},
      {"a marker off the screen",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data/Levels/L1.xml\" x=\"810\" y=\"300\"")),
       0, "warning: element 1 ('level', \"One\"): the marker at (810, 300) is off the 800 by 600 screen"},
      {"a marker whose panel is centred",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data/Levels/L1.xml\" x=\"100\" y=\"48\"")),
       0, "the level's panel is drawn in the middle of the screen"},
      {"music and a message the catalogues lack",
       Quest(" level_music=\"72\" quest_music=\"65\" message=\"11\"", good), 0,
       "warning: the root's 'level_music' 72 is not a sound of the catalogue"},
      {"a message the message catalogue lacks",
       Quest(" level_music=\"71\" quest_music=\"65\" message=\"11\"", good), 0,
       "warning: the root's 'message' 11 is not in the message catalogue"},
      {"no map music", Quest(" level_music=\"71\"", good), 0,
       "warning: the root has no 'quest_music', so the map's music is the one of the quest before"},
      {"a secret no profile can own",
       Quest(kRoot, Level(std::string(kLevel1) + " additional_secret=\"33\"")), 0,
       "additional_secret 33 is not a secret a profile can own (1 to 32), so the level stays locked"},
      {"a last stage without tokens", Quest(kRoot, Level(kLevel1) + "  <secret id=\"19\"/>\r\n"), 0,
       "warning: element 2 ('secret') needs both 'id' and 'tokens'; the game ignores it"},
      {"a last stage message that does not exist",
       Quest(kRoot, Level(kLevel1) + "  <secret id=\"18\" tokens=\"4\"/>\r\n"), 0,
       "warning: element 2 ('secret'): message 18 is not in the message catalogue"},
      {"a misspelt element", Quest(kRoot, Level(kLevel1) + "  <levle id=\"2\"/>\r\n"), 0,
       "warning: element 2 ('levle'): the game skips elements other than 'level' and 'secret'"},
      {"a number with trailing text",
       Quest(kRoot, Level("id=\"1\" name=\"One\" filename=\"Data/Levels/L1.xml\" x=\"14o\" y=\"300\"")),
       0, "'x' is \"14o\", which the game reads as 14"},
      {"two levels with one id", Quest(kRoot, Level(kLevel1) + Level(kLevel1)), 0,
       "level 1 is already element 1; both share one entry of the profile"},
      {"no levels", Quest(kRoot, ""), 0, "warning: the quest has no levels"},
      {"does not parse", "<quest>\r\n  <level id=\"1\"\r\n", 1, "Q.xml:"},
  };
  // Each case overwrites the same Q.xml completely, so nothing carries over from the case before.
  for (const Case& c : cases) {
    // Failures then name the case, since all cases share one file name.
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir / "Data/Quests/Q.xml", c.content);
    std::string printed;
    EXPECT_EQ(RunCheck(dir / "Data/Quests/Q.xml", &printed), c.status) << printed;
    // An empty message means an exact match, so any stray warning on the clean quest fails the
    // case.
    if (c.message.empty()) {
      // The path is joined with the ": ok" suffix inside it, giving the path the checker was given
      // followed by ": ok" and a newline.
      EXPECT_EQ(printed, dir / "Data/Quests/Q.xml: ok\n");
    } else {
      // Only a substring is required, because other warnings may be printed around the one a case
      // is about.
      EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
  }
}

// The list is checked with the quest files it names: Good.xml checks clean, and Bad.xml's level
// has no 'name', so the game refuses it. Each case wraps its entries in a 'quests' root.
TEST_F(QuestCheck, TheQuestList) {
  WriteFileBytes(dir / "Data/Quests/Good.xml", Quest(kRoot, Level(kLevel1)));
  WriteFileBytes(dir / "Data/Quests/Bad.xml", Quest(kRoot, Level("id=\"1\" x=\"1\" y=\"1\"")));
  // Image 2002 is a catalogue picture, and the backslashed path leads to Good.xml, so this entry
  // on its own checks clean.
  const std::string good =
      "  <quest id=\"1\" name=\"Meadows\" filename=\"Data\\Quests\\Good.xml\" image=\"2002\" "
      "info=\"x\"/>\r\n";
  struct Case {
    const char* name;
    std::string quests;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"a good list", good, 0, ""},
      {"a quest without its info",
       good + "  <quest id=\"2\" name=\"Hills\" filename=\"f\" image=\"2001\"/>\r\n", 1,
       "element 2 ('quest', \"Hills\") has no 'info' attribute, so the game refuses the quest list"},
      {"a quest file that does not exist",
       "  <quest id=\"1\" name=\"Meadows\" filename=\"Data/Quests/None.xml\" image=\"2002\" "
       "info=\"x\"/>\r\n",
       0, "the quest file 'Data/Quests/None.xml' does not exist; choosing this quest ends the game"},
      {"a quest file the game refuses",
       "  <quest id=\"1\" name=\"Meadows\" filename=\"Data/Quests/Bad.xml\" image=\"2002\" "
       "info=\"x\"/>\r\n",
       0, "the game refuses the quest file 'Data/Quests/Bad.xml' (element 1 ('level') has no 'name'"},
      {"pictures the catalogue lacks",
       "  <quest id=\"1\" name=\"Snow\" filename=\"Data/Quests/Good.xml\" image=\"2003\" "
       "info=\"x\"/>\r\n",
       0, "the catalogue has no picture 2003 for the quest map"},
      {"a secret no profile can own",
       "  <quest id=\"1\" name=\"Snow\" filename=\"Data/Quests/Good.xml\" image=\"2002\" "
       "info=\"x\" secret=\"0\"/>\r\n",
       0, "secret 0 is not a secret a profile can own (1 to 32), so the quest stays locked"},
      {"one id twice", good + good, 0, "quest 1 is already element 1"},
      {"no quests", "", 0, "warning: the list holds no quests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir / "Data/quests.xml", "<quests>\r\n" + c.quests + "</quests>\r\n");
    std::string printed;
    EXPECT_EQ(RunCheck(dir / "Data/quests.xml", &printed), c.status) << printed;
    if (c.message.empty()) {
      EXPECT_EQ(printed, dir / "Data/quests.xml: ok\n");
    } else {
      EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
  }
}

// No folder above the lone temp folder holds 'files.xml', so the checker says so and checks the
// list alone; the missing none.xml is never looked for, and the status stays 0.
TEST_F(QuestCheck, WithoutADataFolderOnlyTheFileItselfIsChecked) {
  TempDir lone;
  WriteFileBytes(lone / "quests.xml",
                 "<quests>\r\n  <quest id=\"1\" name=\"a\" filename=\"none.xml\" image=\"1\" "
                 "info=\"x\"/>\r\n</quests>\r\n");
  std::string printed;
  EXPECT_EQ(RunCheck(lone / "quests.xml", &printed), 0);
  EXPECT_NE(printed.find("no folder above this file holds 'files.xml'"), std::string::npos);
  // Proves that no existence check ran, not just that none failed.
  EXPECT_EQ(printed.find("does not exist"), std::string::npos) << printed;
}

}  // namespace
