// The campaign table over quest lists the test writes: each level is played
// by the herder as its own run of the game, a row per level, and the exit
// status says whether every level was won (and, on request, the first
// quest's within their par time with three stars or more).
#include <gtest/gtest.h>

#include <string>

#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// Won as soon as play begins, 51 ticks into a one-second par: score 49 in a
// range of 10 to 90 is two stars.  One sheep stands on the field; another is
// due long after the end.
std::string QuickLevel(const TempDir& dir) {
  return WriteLevel(dir, "quick.xml", "name=\"Quick\" info=\"Go!\" maxtime=\"00:01\"",
                    "  <character id=\"100\" x=\"300\" y=\"400\"/>\r\n"
                    "  <character id=\"500\" x=\"300\" y=\"400\" time=\"00:30\"/>\r\n"
                    "  <rank score_low=\"10\" score_high=\"90\"/>\r\n");
}

// A quest list of one quest with the given level files.
std::string WriteQuests(const TempDir& dir, const std::vector<std::string>& levels) {
  std::string quest = "<?xml version=\"1.0\"?>\r\n<quest level_music=\"71\">\r\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    quest += "  <level id=\"" + std::to_string(i + 1) + "\" name=\"Level " + std::to_string(i + 1) +
             "\" filename=\"" + levels[i] + "\" x=\"100\" y=\"300\"/>\r\n";
  }
  WriteFileBytes(dir / "quest.xml", quest + "</quest>\r\n");
  WriteFileBytes(dir / "quests.xml", "<?xml version=\"1.0\"?>\r\n<quests>\r\n  <quest id=\"1\" "
                                     "name=\"Test Quest\" filename=\"" + dir / "quest.xml" +
                                         "\" image=\"2002\" info=\"Test\"/>\r\n</quests>\r\n");
  return dir / "quests.xml";
}

GameRun Campaign(const TempDir& dir, const std::string& quests, bool par) {
  std::vector<std::string> args = {"--game", FLEECEWICK_EXE, "--data", FLEECEWICK_DATA_DIR,
                                   "--quests", quests, "--home", dir / "game"};
  if (par) args.push_back("--first-quest-par");
  return RunProgram(CAMPAIGN_EXE, args);
}

}  // namespace

TEST(CampaignRun, ARowPerLevelAndAMissingLevelFileFailsByName) {
  TempDir dir;
  const std::string quests = WriteQuests(dir, {QuickLevel(dir), dir / "gone.xml"});
  GameRun run = Campaign(dir, quests, false);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("| Test Quest | Level 1 | quick.xml | won | 49 | 2 | 0.51 / 1 | 51.0% | 1 |\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("| Test Quest | Level 2 | gone.xml | missing | - | - | - / - | - | - |\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Won 1 of 2 levels."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("campaign: Test Quest / \"Level 2\" (" + dir / "gone.xml" +
                         "): the level file is missing"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("\"Level 1\""), std::string::npos) << "a won level is not a fault";
}

TEST(CampaignRun, TheFirstQuestRuleWantsParTimeAndThreeStars) {
  TempDir dir;
  const std::string quests = WriteQuests(dir, {QuickLevel(dir)});
  GameRun plain = Campaign(dir, quests, false);
  EXPECT_EQ(plain.status, 0) << plain.out << plain.err;

  TempDir again;
  GameRun strict = Campaign(again, quests, true);
  EXPECT_EQ(strict.status, 1) << strict.out;
  EXPECT_NE(strict.out.find("campaign: Test Quest / \"Level 1\" (" + dir / "quick.xml" +
                            "): fewer than three stars: Fleecewick level: name=\"Quick\" "
                            "result=won score=49 bonus=49 ticks=51 sheep=1"),
            std::string::npos)
      << strict.out;

  // A game folder that is not fresh is refused.
  GameRun used = Campaign(again, quests, false);
  EXPECT_EQ(used.status, 2);
  EXPECT_NE(used.err.find("already holds a game folder"), std::string::npos) << used.err;
}
