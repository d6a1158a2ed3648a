// The built-in herder plays single levels with --autoplay: the real
// executable over the game's content, headless, from a fresh game folder
// (so the how-to-play message comes up first and is closed with the keys).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

const std::string kFirstLevel = std::string(FLEECEWICK_DATA_DIR) + "/Data/Levels/Clover1.xml";

GameRun Autoplayed(const TempDir& home, const std::string& level,
                   const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--headless", "--frames", "30000", "--home", home / "game",
                                   "--data", FLEECEWICK_DATA_DIR, "--level", level};
  args.insert(args.end(), more.begin(), more.end());
  return RunGameProcess(args);
}

}  // namespace

TEST(AutoplayRun, TheFirstLevelIsWonTheSameWayEveryTimeAndARecordingReplaysItWithoutTheHerder) {
  TempDir one, two, three;
  GameRun run = Autoplayed(one, kFirstLevel, {"--autoplay", "--record", one / "rec.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"First Steps\" result=won ", 0), 0u) << run.out;
  EXPECT_TRUE(run.out.find("30000 frames presented") == std::string::npos) << run.out;

  GameRun again = Autoplayed(two, kFirstLevel, {"--autoplay"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ResultLine(again), line);

  // The keys it pressed, played back to a game folder in the same state.
  const std::string recorded = ReadFileBytes(one / "rec.txt");
  EXPECT_NE(recorded.find(" key_down 32\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("mouse"), std::string::npos) << recorded;
  GameRun replay = Autoplayed(three, kFirstLevel, {"--input", one / "rec.txt"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, run.out);
}

TEST(AutoplayRun, ALevelWithAMessageAtTheStartIsStillPlayedAndWon) {
  TempDir home;
  // The first level with a message of its own after the how-to-play one.
  std::string level = ReadFileBytes(kFirstLevel);
  const size_t root = level.find("<level ");
  ASSERT_NE(root, std::string::npos);
  level.insert(root + 7, "message=\"60\" ");
  WriteFileBytes(home / "told.xml", level);
  GameRun run = Autoplayed(home, home / "told.xml", {"--autoplay"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ResultLine(run).rfind("Fleecewick level: name=\"First Steps\" result=won ", 0), 0u)
      << run.out;
  // Both messages were shown (and so kept as read in the profile).
  const std::string profile = ReadFileBytes(home / "game/Fleecewick/Profiles/Player.usr");
  EXPECT_NE(profile.find("<message id=\"2\"/>"), std::string::npos) << profile;
  EXPECT_NE(profile.find("<message id=\"60\"/>"), std::string::npos) << profile;
}
