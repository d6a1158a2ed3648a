// The built-in herder plays small levels, each built round one danger or
// one kind of ground (tools/herd_script/trials), and the meadows' last two
// levels, headless through the script writer: it wins each within its par
// time, and the levels' own lose conditions bound the sheep it may lose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// The level file's par time in ticks ("maxtime", minutes and seconds).
int TrialParTicks(const std::string& level) {
  const std::string text = ReadFileBytes(level);
  const size_t at = text.find("maxtime=\"");
  if (at == std::string::npos) return -1;
  const std::string time = text.substr(at + 9, 5);
  return (std::atoi(time.c_str()) * 60 + std::atoi(time.c_str() + 3)) * 100;
}

struct Trial {
  const char* level;  // a path below the source folder
  const char* what;
};

void PrintTo(const Trial& t, std::ostream* out) { *out << t.level << " (" << t.what << ")"; }

class HerderRun : public ::testing::TestWithParam<Trial> {};

TEST_P(HerderRun, IsWonWithinItsParTime) {
  const std::string level = std::string(FLEECEWICK_SOURCE_DIR) + "/" + GetParam().level;
  TempDir scratch;
  GameRun herd = RunProgram(HERD_SCRIPT_EXE, {"--data", FLEECEWICK_DATA_DIR, "--home", scratch / "game", "--out",
                                              scratch / "input.txt", "--level", level});
  ASSERT_EQ(herd.status, 0) << herd.err;
  const std::string line = ResultLine(herd);
  EXPECT_NE(line.find(" result=won "), std::string::npos) << herd.out;
  const int par = TrialParTicks(level);
  ASSERT_GT(par, 0);
  EXPECT_LE(ResultField(line, "ticks"), par) << line;
}

const Trial kTrials[] = {
    {"tools/herd_script/trials/wolf.xml", "a wolf comes for the flock; none may be lost"},
    {"tools/herd_script/trials/two_wolves.xml", "a wolf from each side"},
    {"tools/herd_script/trials/eagle.xml", "the eagle circles over the flock"},
    {"tools/herd_script/trials/bandit.xml", "a bandit; none may be lost"},
    {"tools/herd_script/trials/gate.xml", "a fence and trees shut the pen"},
    {"tools/herd_script/trials/powerup.xml", "a tree holds a present"},
    {"tools/herd_script/trials/swamp.xml", "swamp and grass between flock and pen"},
    {"tools/herd_script/trials/bars.xml", "only a bar leads through the hedge"},
    {"tools/herd_script/trials/gaps.xml", "narrow gaps at opposite ends of two hedges"},
    {"tools/herd_script/trials/breeds.xml", "two breeds for two pens"},
    {"tools/herd_script/trials/big_flock.xml", "eighteen sheep of three breeds"},
    {"tools/herd_script/trials/far_pen.xml", "the pen in the far corner, against the clock"},
    {"content/data/Levels/Clover5.xml", "trees before the pen's gate"},
    {"content/data/Levels/Clover6.xml", "the first wolf"},
};

INSTANTIATE_TEST_SUITE_P(Trials, HerderRun, ::testing::ValuesIn(kTrials));

}  // namespace
