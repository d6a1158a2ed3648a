// The data-file checker on level files: a level the game refuses or cuts
// short fails the check with the line of the element at fault, and what
// loads but is surely a mistake (pictures and messages that do not exist,
// places off the playfield, conditions that can never hold) warns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/xml_node.h"
#include "level/level_check.h"
#include "level/map.h"
#include "platform/services.h"
#include "support/check_runner.h"
#include "support/temp_dir.h"

namespace {

// Each test writes its level to Data/Levels/L.xml inside a temporary tree holding a picture
// catalogue and a message catalogue, so the checker finds both catalogues above the level file.
class LevelCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CreateFolder returns 1 on success; the parent folder is made first so the nested one can be
    // created.
    for (const char* folder : {"Data", "Data/Levels"}) ASSERT_EQ(CreateFolder(dir / folder, 0), 1);
    // Every picture a level can need except 75 (a fence's last) and 65; the
    // checker reads the catalogue, not the pictures.
    std::string files = "<files>\r\n";
    // Every entry shares one path, since only the ids in the catalogue are looked at.
    for (int id : {325, 100, 500, 800, 204, 704, 64, 69, 72, 73, 70, 71, 74, 76, 6000, 6001, 66})
      files += "  <image id=\"" + IntToText(id) + "\" path=\"Data\\x.png\"/>\r\n";
    files += "  <image id=\"3012\" path=\"Data\\p.png\" size_x=\"8\" size_y=\"8\" number=\"5\"/>\r\n";
    WriteFileBytes(dir / "files.xml", files + "</files>\r\n");
    // Only messages 10 and 11 exist, so the 12, 14 and 99 used by the cases are reported as
    // missing.
    WriteFileBytes(dir / "Data/messages.xml",
                   "<messages>\r\n"
                   "  <message id=\"10\" title=\"a\" text=\"b\"/>\r\n"
                   "  <message id=\"11\" title=\"a\" text=\"b\"/>\r\n"
                   "</messages>\r\n");
  }

  // A level file: the declaration on line 1, the root on line 2 and each
  // element of `body` on a line of its own from line 3 on.
  static std::string Level(const std::string& root, const std::string& body) {
    // Root attributes follow "<level" directly, so each root string starts with a space; CRLF
    // endings keep one element per line.
    return "<?xml version=\"1.0\"?>\r\n<level" + root + ">\r\n" + body + "</level>\r\n";
  }
  // message 10 is in the catalogue and maxtime is well formed, so kRoot alone raises no warning.
  static constexpr const char* kRoot = " name=\"Meadow\" info=\"Pen|them\" maxtime=\"02:30\" message=\"10\"";
  inline static const std::string kDog = "  <character id=\"300\" x=\"400\" y=\"300\"/>\r\n";
  // Three sheep of kind 100, one of them arriving later, a goal for all
  // three, a lose condition, and a rank.
  static std::string Flock() {
    return "  <character id=\"100\" x=\"200\" y=\"300\"/>\r\n"
           "  <character id=\"100\" x=\"220\" y=\"320\"/>\r\n"
           "  <character id=\"100\" x=\"240\" y=\"340\" time=\"00:20\"/>\r\n";
  }
  // Takes three lines: the win, its single area and the closing tag.
  static std::string Goal(int number) {
    return "  <win id=\"1\" type=\"100\" number=\"" + IntToText(number) +
           "\">\r\n    <area x=\"600\" y=\"400\" w=\"100\" h=\"100\"/>\r\n  </win>\r\n";
  }
  static std::string Good() {
    return kDog + Flock() + Goal(3) + "  <lose id=\"2\" type=\"100\" number=\"2\"/>\r\n" +
           "  <rank score_low=\"1000\" score_high=\"5000\"/>\r\n";
  }

  std::string Path() const { return dir / "Data/Levels/L.xml"; }

  TempDir dir;
};

// Each row must make RunCheck return 1 and print its text, and CheckLevelFile and Map::Load must
// agree on whether the file loads and where reading stops.
TEST_F(LevelCheckTest, RefusedAndCutLevelsFailWithTheLineAtFault) {
  struct Case {
    const char* name;
    std::string content;
    bool loads;
    // -1 when the file is refused outright; otherwise the number of elements kept before the
    // faulty one. A bad second element gives 1, and the win after dog and three sheep gives 4.
    int stoppedAt;
    std::string said;  // part of what the checker prints
  };
  // Goal and rank follow the faulty element, giving the "2 elements after it" the message counts.
  const std::string tail = Goal(3) + "  <rank score_low=\"1\" score_high=\"2\"/>\r\n";
  const Case cases[] = {
      {"no info", Level(" name=\"a\"", Good()), false, -1,
       "L.xml:2: the root has no 'info' attribute, so the game refuses the level and ends with "
       "\"Error: '"},
      {"no name", Level(" info=\"a\"", Good()), false, -1, "L.xml:2: the root has no 'name'"},
      {"no child element", Level(kRoot, ""), false, -1, "L.xml:2: the root has no child element"},
      {"a character without y", Level(kRoot, kDog + "  <character id=\"100\" x=\"5\"/>\r\n" + tail),
       true, 1,
       "L.xml:4: the game stops reading the level at this 'character' (element 2): a character "
       "needs 'id', 'x' and 'y', and this one has no 'y'; it and the 2 elements after it are left out"},
      {"scenery without h", Level(kRoot, kDog + "  <character id=\"66\" x=\"5\" y=\"300\" w=\"1\"/>\r\n"),
       true, 1, "L.xml:4: the game stops reading the level at this 'character' (element 2): scenery "
                "(id 66) needs both 'w' and 'h', and this one has no 'h'; it is left out"},
      {"a tree without a size",
       Level(kRoot, kDog + "  <character id=\"69\" x=\"5\" y=\"300\" powerup=\"3\"/>\r\n" + tail),
       true, 1, "scenery (id 69) needs both 'w' and 'h', and this one has no 'w' and 'h'"},
      {"a condition without id", Level(kRoot, kDog + "  <win type=\"100\" number=\"1\"/>\r\n"), true, 1,
       "L.xml:4: the game stops reading the level at this 'win' (element 2): a condition needs an "
       "'id'"},
      {"a condition of no kind", Level(kRoot, kDog + "  <lose id=\"4\"/>\r\n" + tail), true, 1,
       "'id' 4 names no condition"},
      {"a number condition without number",
       Level(kRoot, kDog + "  <lose id=\"2\" type=\"100\"/>\r\n"), true, 1,
       "condition 2 needs 'type' and 'number', and this one has no 'number'"},
      {"a time condition without time", Level(kRoot, kDog + "  <lose id=\"3\"/>\r\n"), true, 1,
       "a time condition (id 3) needs a 'time'"},
      {"an area without h",
       Level(kRoot, kDog + Flock() +
                        "  <win id=\"1\" type=\"100\" number=\"3\">\r\n"
                        "    <area x=\"600\" y=\"400\" w=\"100\" h=\"100\"/>\r\n"
                        "    <area x=\"600\" y=\"200\" w=\"100\"/>\r\n  </win>\r\n"),
       true, 4,
       "L.xml:7: the game stops reading the level at this 'win' (element 5): its child 'area' on "
       "line 9 is not an 'area' with 'x', 'y', 'w' and 'h'"},
      {"a goal with another child",
       Level(kRoot, kDog + "  <win id=\"1\" type=\"300\" number=\"1\">\r\n    <zone/>\r\n  </win>\r\n"),
       true, 1, "its child 'zone' on line 5 is not an 'area'"},
      {"a rank without its high end",
       Level(kRoot, kDog + Flock() + "  <rank score_low=\"1\"/>\r\n" + Goal(3)), true, 4,
       "L.xml:7: the game stops reading the level at this 'rank' (element 5): a rank needs both "
       "'score_low' and 'score_high', and this one has no 'score_high'; it and the element after "
       "it are left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path(), c.content);
    std::string printed;
    EXPECT_EQ(RunCheck(Path(), &printed), 1) << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
    // The file is parsed again and given straight to CheckLevelFile, so the checker's result is
    // tested apart from RunCheck's printing.
    std::unique_ptr<xmlNode> root = xmlNode::Load(Path());
    ASSERT_NE(root, nullptr);
    const LevelCheck check = CheckLevelFile(*root, Path());
    EXPECT_EQ(check.loads, c.loads);
    EXPECT_EQ(check.stoppedAt, c.stoppedAt);
    // The game's loader agrees.
    Map map;
    // stoppedAt is compared only for files that load; a refused map's stoppedAt is not checked.
    EXPECT_EQ(map.Load(Path()), c.loads ? 1 : 0);
    if (c.loads) {
      EXPECT_EQ(map.stoppedAt, c.stoppedAt);
    }
  }
}

// Every file here loads whole: RunCheck returns 0 even when it warns, and both the checker and
// Map::Load read every element (stoppedAt -1).
TEST_F(LevelCheckTest, MistakesThatLoadWarn) {
  struct Case {
    const char* name;
    std::string content;
    std::string said;  // empty: nothing but "ok"
  };
  const std::string sheep = kDog + Flock();
  const std::string rank = "  <rank score_low=\"1000\" score_high=\"5000\"/>\r\n";
  // In the two-fence row the warning names the first fence's line and counts the second as "1 more
  // character" instead of repeating it. The walk-in row expects plain "ok", so x -40 and 840 are
  // not off the playfield for those characters. The time rows show how the game reads a bad value,
  // for example "1:75" as 75 seconds past one minute, 2:15.
  const Case cases[] = {
      {"a good level", Level(kRoot, Good()), ""},
      {"an unknown root tag and no lose condition or rank",
       "<stage name=\"a\" info=\"b\">\r\n" + kDog + Flock() + Goal(3) + "</stage>\r\n", ""},
      // Pictures and messages.
      {"scenery the catalogue lacks",
       Level(kRoot, Good() + "  <character id=\"65\" x=\"50\" y=\"300\" w=\"1\" h=\"1\"/>\r\n"),
       "L.xml:12: warning: the catalogue has no picture 65 for the scenery placed here"},
      {"two fences and a picture they lack",
       Level(kRoot, Good() + "  <character id=\"71\" x=\"50\" y=\"300\" w=\"1\" h=\"1\"/>\r\n" +
                        "  <character id=\"71\" x=\"90\" y=\"300\" w=\"1\" h=\"1\"/>\r\n"),
       "L.xml:12: warning: the catalogue has no picture 75 for the fence placed here (and for 1 more "
       "character)"},
      {"a level message the catalogue lacks", Level(" name=\"a\" info=\"b\" end_message=\"12\"", Good()),
       "L.xml:2: warning: 'end_message' 12 is not in the message catalogue"},
      {"a tree's message the catalogue lacks",
       Level(kRoot, Good() + "  <character id=\"69\" x=\"50\" y=\"300\" w=\"1\" h=\"1\" powerup=\"3\" "
                             "message=\"14\"/>\r\n"),
       "L.xml:12: warning: 'message' 14 is not in the message catalogue"},
      {"a tree's message without a power-up",
       Level(kRoot, Good() + "  <character id=\"69\" x=\"50\" y=\"300\" w=\"1\" h=\"1\" message=\"10\"/>\r\n"),
       "a tree reads 'message' only together with 'powerup'"},
      {"a power-up on a fence",
       Level(kRoot, Good() + "  <character id=\"71\" x=\"50\" y=\"300\" w=\"1\" h=\"1\" powerup=\"3\"/>\r\n"),
       "'powerup' works only on a tree (id 69); the game ignores it on a fence"},
      {"a power-up that is none",
       Level(kRoot, Good() + "  <character id=\"69\" x=\"50\" y=\"300\" w=\"1\" h=\"1\" powerup=\"20\"/>\r\n"),
       "L.xml:12: warning: 'powerup' 20 is not a power-up (a tree can hold 1 to 14, 64 to 95 and 128 "
       "to 131), so the felled tree drops nothing"},
      {"a power-up that does nothing",
       Level(kRoot, Good() + "  <character id=\"69\" x=\"50\" y=\"300\" w=\"1\" h=\"1\" powerup=\"100\"/>\r\n"),
       "L.xml:12: warning: power-up 100 does nothing when collected"},
      {"a secret no profile can own", Level(std::string(kRoot) + " end_secret=\"40\"", Good()),
       "'end_secret' 40 is not a secret a profile can own"},
      // Places.
      {"a sheep in the sky",
       Level(kRoot, Good() + "  <character id=\"500\" x=\"50\" y=\"120\"/>\r\n"),
       "L.xml:12: warning: the sheep at (50, 120) stands off the playfield (0, 188, 800 by 412)"},
      {"a wolf below the playfield",
       Level(kRoot, Good() + "  <character id=\"200\" x=\"50\" y=\"600\" time=\"01:00\"/>\r\n"),
       "the wolf at (50, 600) stands off the playfield"},
      {"a wolf and a bandit that walk in from the sides",
       Level(kRoot, Good() + "  <character id=\"200\" x=\"-40\" y=\"300\" time=\"01:00\"/>\r\n" +
                        "  <character id=\"700\" x=\"840\" y=\"500\"/>\r\n"),
       ""},
      {"a goal area partly off the playfield",
       Level(kRoot, sheep + "  <win id=\"1\" type=\"100\" number=\"3\">\r\n"
                            "    <area x=\"700\" y=\"150\" w=\"100\" h=\"100\"/>\r\n  </win>\r\n" + rank),
       "L.xml:8: warning: this area (700, 150, 100 by 100) lies partly off the playfield"},
      {"goal areas no character can stand in",
       Level(kRoot, sheep + "  <win id=\"1\" type=\"100\" number=\"3\">\r\n"
                            "    <area x=\"0\" y=\"0\" w=\"800\" h=\"188\"/>\r\n"
                            "    <area x=\"100\" y=\"300\" w=\"0\" h=\"50\"/>\r\n  </win>\r\n" + rank),
       "L.xml:7: warning: this 'win' condition needs 3 characters in its areas, but no area can "
       "hold one, so the level can never be won"},
      // Conditions that can never hold, or hold at once.
      {"a goal for more sheep than the level has", Level(kRoot, sheep + Goal(4) + rank),
       "L.xml:7: warning: this 'win' condition needs 4 characters of kind 100 in its areas, but the "
       "level places only 3, so the level can never be won"},
      {"a goal for a kind the level lacks",
       Level(kRoot, sheep + "  <win id=\"1\" type=\"800\" number=\"1\"/>\r\n" + rank),
       "needs 1 characters of kind 800 in its areas, but the level places none"},
      {"a goal needing nobody", Level(kRoot, sheep + Goal(0) + rank),
       "this 'win' condition needs 0 characters in its areas and always holds"},
      {"winning when fewer than none are left",
       Level(kRoot, sheep + Goal(3) + "  <win id=\"2\" type=\"200\" number=\"0\"/>\r\n" + rank),
       "L.xml:10: warning: this 'win' condition holds while fewer than 0 characters are left, which "
       "can never be, so the level can never be won"},
      {"losing at once for want of sheep",
       Level(kRoot, sheep + Goal(3) + "  <lose id=\"2\" type=\"100\" number=\"4\"/>\r\n" + rank),
       "this 'lose' condition holds while fewer than 4 characters of kind 100 are left, and the "
       "level places only 3, so the level is lost as soon as play begins"},
      {"a time limit of nothing",
       Level(kRoot, sheep + Goal(3) + "  <lose id=\"3\" time=\"00:00\"/>\r\n" + rank),
       "this 'lose' condition has a time of 0:00, which has run out at once, so the level is lost "
       "as soon as play begins"},
      {"a time limit before the start",
       Level(kRoot, sheep + Goal(3) + "  <lose id=\"3\" time=\"-1:30\"/>\r\n" + rank),
       "L.xml:10: warning: 'time' is \"-1:30\", which is not minutes and seconds (as \"02:30\"); "
       "the game reads it as -0:30"},
      {"no win condition", Level(kRoot, sheep + rank),
       "L.xml:2: warning: the level has no 'win' condition, so it is won as soon as play begins"},
      {"no dog", Level(kRoot, Flock() + Goal(3) + rank), "the level places no dog (character 300)"},
      // Ranks and times.
      {"a reversed rank", Level(kRoot, sheep + Goal(3) + "  <rank score_low=\"5000\" score_high=\"1000\"/>\r\n"),
       "the rank's score range is empty or reversed (score_low 5000, score_high 1000)"},
      {"an empty rank", Level(kRoot, sheep + Goal(3) + "  <rank score_low=\"500\" score_high=\"500\"/>\r\n"),
       "the rank's score range is empty or reversed"},
      {"a rank without stars", Level(kRoot, sheep + Goal(3) + "  <rank score_low=\"0\" score_high=\"500\"/>\r\n"),
       "with a score_low or score_high of 0 the game shows no rank stars"},
      {"two ranks", Level(kRoot, sheep + Goal(3) + rank + rank),
       "L.xml:11: warning: this 'rank' replaces the one on line 10"},
      {"a par time of one character", Level(" name=\"a\" info=\"b\" maxtime=\"1\"", Good()),
       "L.xml:2: warning: 'maxtime' is \"1\", which is not minutes and seconds (as \"02:30\"); the "
       "game reads it as 1:01"},
      {"seconds past 59",
       Level(kRoot, Good() + "  <character id=\"100\" x=\"50\" y=\"300\" time=\"1:75\"/>\r\n"),
       "'time' is \"1:75\", which is not minutes and seconds (as \"02:30\"); the game reads it as 2:15"},
      // What the game reads past.
      {"an element the game ignores", Level(kRoot, Good() + "  <charcter id=\"100\"/>\r\n"),
       "L.xml:12: warning: the game ignores 'charcter' elements"},
      {"an attribute the game does not read",
       Level(kRoot, sheep + "  <win id=\"1\" type=\"100\" number=\"3\" invisble=\"1\"/>\r\n" + rank),
       "the game does not read the attribute 'invisble' of 'win'"},
      {"a number with trailing text",
       Level(kRoot, Good() + "  <character id=\"100\" x=\"40o\" y=\"300\"/>\r\n"),
       "'x' is \"40o\", which the game reads as 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Path(), c.content);
    std::string printed;
    EXPECT_EQ(RunCheck(Path(), &printed), 0) << printed;
    // An empty expectation means the output must be exactly the path followed by ": ok" and a
    // newline.
    if (c.said.empty()) {
      EXPECT_EQ(printed, Path() + ": ok\n");
    } else {
      EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
    }
    std::unique_ptr<xmlNode> root = xmlNode::Load(Path());
    ASSERT_NE(root, nullptr);
    const LevelCheck check = CheckLevelFile(*root, Path());
    EXPECT_TRUE(check.loads);
    EXPECT_EQ(check.stoppedAt, -1);
    Map map;
    EXPECT_EQ(map.Load(Path()), 1);
    EXPECT_EQ(map.stoppedAt, -1);
  }
}

TEST_F(LevelCheckTest, ATreesPowerupAndMessageAreChecked) {
  struct Case {
    std::string attributes;
    std::vector<std::string> said;  // each printed, in this order
    std::vector<std::string> notSaid;
  };
  // The shared tail of the "not a power-up" warning; each row puts "'powerup' N " in front of it.
  const std::string noKind = "is not a power-up (a tree can hold 1 to 14, 64 to 95 and 128 to 131), "
                             "so the felled tree drops nothing";
  const std::string inert = "does nothing when collected";
  const std::string message = "is not in the message catalogue";
  // Rows 1, 14, 64 and 131 fall in the ranges the warning lists and must raise no warning. 96 and
  // 200 are outside those ranges, yet they get the "does nothing" warning and not "not a
  // power-up".
  const Case cases[] = {
      // Every kind has its picture in the catalogue.
      {"powerup=\"1\" message=\"10\"", {}, {noKind, inert, message, "picture"}},
      {"powerup=\"14\"", {}, {noKind, inert, "picture"}},
      {"powerup=\"64\" message=\"11\"", {}, {noKind, inert, message, "picture"}},
      {"powerup=\"131\" disappear=\"1\"", {}, {noKind, inert, "picture"}},
      // Flags a profile keeps, but with no kind: no picture is asked for.
      {"powerup=\"15\"", {"'powerup' 15 " + noKind}, {inert, "picture"}},
      {"powerup=\"16\" message=\"12\"", {"'powerup' 16 " + noKind, "'message' 12 " + message}, {inert}},
      {"powerup=\"0\"", {"'powerup' 0 " + noKind}, {inert}},
      {"powerup=\"-3\"", {"'powerup' -3 " + noKind}, {inert}},
      {"powerup=\"63\"", {"'powerup' 63 " + noKind}, {inert}},
      {"powerup=\"96\"", {"power-up 96 " + inert}, {noKind}},
      {"powerup=\"200\" message=\"0\"", {"power-up 200 " + inert}, {noKind, message}},
      {"powerup=\"2\" message=\"99\"", {"L.xml:7: warning: 'message' 99 " + message}, {noKind}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // A tree with a size, so no warning about missing w or h mixes with those under test.
    WriteFileBytes(Path(), Level(kRoot, kDog + Goal(0) + "  <character id=\"69\" x=\"50\" y=\"300\" "
                                                         "w=\"1\" h=\"1\" " + c.attributes + "/>\r\n"));
    std::string printed;
    EXPECT_EQ(RunCheck(Path(), &printed), 0) << printed;
    size_t at = 0;
    for (const std::string& text : c.said) {
      // Each text is searched from where the previous one was found, so order counts; after a
      // miss, at is npos and every later text in that row fails as well.
      at = printed.find(text, at);
      EXPECT_NE(at, std::string::npos) << text << "\n" << printed;
    }
    // Texts in notSaid must not appear anywhere in the output.
    for (const std::string& text : c.notSaid) EXPECT_EQ(printed.find(text), std::string::npos) << printed;
  }
}

TEST_F(LevelCheckTest, LevelFilesAreKnownByTheirRootAndChildren) {
  struct Case {
    std::string content;
    int status;
    std::string said;
  };
  // The first two files are taken as levels and refused (status 1); the third has neither a known
  // child nor a level attribute and just gets "ok".
  const Case cases[] = {
      // Any root tag: a level by its children or its root's attributes.
      {"<a>\r\n  <rank score_low=\"1\" score_high=\"2\"/>\r\n</a>\r\n", 1,
       "L.xml:1: the root has no 'name' attribute"},
      {"<a info=\"x\"/>\r\n", 1, "L.xml:1: the root has no child element"},
      // Neither: not checked as a level.
      {"<a x=\"1\">\r\n  <b/>\r\n</a>\r\n", 0, "L.xml: ok"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path(), c.content);
    std::string printed;
    EXPECT_EQ(RunCheck(Path(), &printed), c.status) << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;
  }
}

// A level in a folder with no files.xml above it; message 99 and character 9 would be catalogue
// misses, but no catalogue is consulted.
TEST_F(LevelCheckTest, WithoutADataFolderOnlyTheFileItselfIsChecked) {
  TempDir lone;
  WriteFileBytes(lone / "L.xml",
                 Level(" name=\"a\" info=\"b\" message=\"99\"",
                       kDog + Flock() + Goal(3) + "  <character id=\"9\" x=\"50\" y=\"300\" w=\"1\" h=\"1\"/>\r\n"));
  std::string printed;
  // The missing catalogue is only noted, so the check still returns 0.
  EXPECT_EQ(RunCheck(lone / "L.xml", &printed), 0);
  EXPECT_NE(printed.find("no folder above this file holds 'files.xml'"), std::string::npos);
  // No line of the output may mention the catalogue at all, so neither miss is reported.
  EXPECT_EQ(printed.find("catalogue"), std::string::npos) << printed;
}

}  // namespace
