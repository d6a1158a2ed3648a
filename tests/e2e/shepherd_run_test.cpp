// The built-in shepherd plays: it writes the input of a whole game (a new
// player, the first quest, the first level from its marker) or of single
// levels, and the real executable replays that input to the same end.  These
// runs show the game's first levels can be won with the keyboard alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

std::string ResultLine(const std::string& out) {
  const std::string mark = "Fleecewick level: ";
  const size_t at = out.find(mark);
  if (at == std::string::npos) return "";
  return out.substr(at, out.find('\n', at) - at);
}

int Field(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + name.size() + 2);
}

}  // namespace

TEST(ShepherdRun, ANewPlayerWinsTheFirstLevelFromTheQuestMapAndTheNextOneOpens) {
  TempDir scratch, home;
  // The shepherd's own game, in a folder of its own.
  GameRun herd = RunProgram(HERD_SCRIPT_EXE, {"--data", FLEECEWICK_DATA_DIR, "--home", scratch / "game",
                                              "--out", scratch / "input.txt", "--enter-next"});
  ASSERT_EQ(herd.status, 0) << herd.err;
  const std::string herdLine = ResultLine(herd.out);
  ASSERT_EQ(herdLine.rfind("Fleecewick level: name=\"First Steps\" result=won ", 0), 0u) << herd.out;

  GameRun run = RunGameProcess({"--headless", "--frames", "20000", "--home", home.path(), "--data",
                                FLEECEWICK_DATA_DIR, "--input", scratch / "input.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ResultLine(run.out), herdLine) << "the replay ends as the shepherd's game did";
  EXPECT_EQ(run.out.find("20000 frames presented"), std::string::npos) << "closed by the script";

  // The result and the tokens are kept, and the second level, started with
  // "Next >>" from the map the game came back to, is entered.
  const std::string profile = ReadFileBytes(home / "Fleecewick/Profiles/Shepherd.usr");
  const int score = Field(herdLine, "score");
  EXPECT_NE(profile.find("<level id=\"1\" score=\"" + std::to_string(score) + "\" rank=\""),
            std::string::npos)
      << profile;
  EXPECT_NE(profile.find("<level id=\"2\" score=\"0\" rank=\"0\"/>"), std::string::npos) << profile;
  EXPECT_EQ(profile.find("<profile name=\"Shepherd\" tokens=\"0\""), std::string::npos) << profile;
  EXPECT_NE(profile.find("<message id=\"3\"/>"), std::string::npos) << "the first tokens were greeted";
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Fleecewick.log").find(herdLine), std::string::npos);
}

// Each level of the first quest is won within its par time by the keyboard
// (the shepherd presses only the direction keys and the action button).
TEST(ShepherdRun, TheFirstFourLevelsAreWonWithinTheirParTime) {
  const int parTicks[] = {12000, 15000, 18000, 15000};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE("Clover" + std::to_string(i));
    TempDir scratch;
    const std::string level = std::string(FLEECEWICK_DATA_DIR) + "/Data/Levels/Clover" + std::to_string(i) + ".xml";
    GameRun herd = RunProgram(HERD_SCRIPT_EXE, {"--data", FLEECEWICK_DATA_DIR, "--home", scratch / "game",
                                                "--out", scratch / "input.txt", "--level", level});
    ASSERT_EQ(herd.status, 0) << herd.err;
    const std::string line = ResultLine(herd.out);
    EXPECT_NE(line.find(" result=won "), std::string::npos) << herd.out;
    EXPECT_LT(Field(line, "ticks"), parTicks[i - 1]) << line;
    EXPECT_GT(Field(line, "bonus"), 0) << line;
  }
}
