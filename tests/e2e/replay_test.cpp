// Levels won from the keyboard by hand-written scripts (tests/e2e/replays),
// replayed headless with their result lines pinned: a simulation change shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// The frame in which the loading screen handed over to the level when the
// scripts were written.  It takes a frame for each catalogue entry, so when
// the catalogue changes every event is moved by as many frames.
constexpr int kHandPlayedLoadedFrame = 209;

// Enough for the longest replay (about 6200 frames, with the level's end
// sequence); a script that no longer wins stops here.
constexpr int kHandPlayedFrameCap = 8000;

struct HandPlayed {
  const char* name;
  const char* level;   // under Data/Levels of the built game
  const char* script;  // under tests/e2e/replays
  const char* line;    // the result line it prints
  // The dog's upgrades the script was written for: a player reaches the later
  // quests with the first quest's range power-up.
  int range = 1;
  int speed = 1;
};

void PrintTo(const HandPlayed& h, std::ostream* os) { *os << h.script; }

const HandPlayed kHandPlayedLevels[] = {
    {"Clover1", "Clover1.xml", "Clover1.txt",
     "Fleecewick level: name=\"First Steps\" result=won score=10618 bonus=10548 ticks=1452 sheep=3"},
    {"Clover2", "Clover2.xml", "Clover2.txt",
     "Fleecewick level: name=\"Clover Corner\" result=won score=12082 bonus=11882 ticks=3118 "
     "sheep=5"},
    {"Bramble1", "Bramble1.xml", "Bramble1.txt",
     "Fleecewick level: name=\"Hedgerow\" result=won score=18699 bonus=18159 ticks=5841 sheep=7"},
    {"Bramble2", "Bramble2.xml", "Bramble2.txt",
     "Fleecewick level: name=\"Wolf Wood\" result=won score=12373 bonus=11673 ticks=6327 sheep=8", 2,
     1},
    {"Frostfell1", "Frostfell1.xml", "Frostfell1.txt",
     "Fleecewick level: name=\"Snowy Slopes\" result=won score=11552 bonus=10882 ticks=1118 "
     "sheep=7"},
    {"Frostfell2", "Frostfell2.xml", "Frostfell2.txt",
     "Fleecewick level: name=\"Frozen Brook\" result=won score=11515 bonus=11205 ticks=3795 "
     "sheep=8"},
};

// The script's events moved `shift` frames later, written back in the
// --input format.
std::string ShiftFrames(const std::string& script, int shift) {
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseInputScript(script, &events, &error)) {
    ADD_FAILURE() << "the script does not parse: " << error;
    return "";
  }
  std::string shifted;
  for (const ScriptEvent& e : events) shifted += ScriptLine(e, e.frame + shift) + "\n";
  return shifted;
}

class HandPlayedLevel : public ::testing::TestWithParam<HandPlayed> {};

TEST_P(HandPlayedLevel, WinsWithItsPinnedResultLine) {
  const HandPlayed& h = GetParam();
  const std::string script =
      ReadFileBytes(std::string(FLEECEWICK_SOURCE_DIR) + "/tests/e2e/replays/" + h.script);
  ASSERT_FALSE(script.empty()) << "cannot read tests/e2e/replays/" << h.script;
  // A player who has read the how-to-play message: nothing waits for "OK".
  TempDir home;
  WriteProfile(home, "Shep", 0, h.range, h.speed);
  WriteSettingsNaming(home, "Shep");
  WriteFileBytes(home / "input.txt", ShiftFrames(script, LoadedFrame() - kHandPlayedLoadedFrame));

  const GameRun run = RunGameProcess(
      {"--headless", "--frames", std::to_string(kHandPlayedFrameCap), "--home", home.path(),
       "--data", FLEECEWICK_DATA_DIR, "--level",
       std::string(FLEECEWICK_DATA_DIR) + "/Data/Levels/" + h.level, "--input",
       home / "input.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = ResultLine(run);
  EXPECT_TRUE(line.find(" result=won ") != std::string::npos)
      << h.script << " no longer wins " << h.level << ":\n" << run.out;
  EXPECT_EQ(line, h.line)
      << "The simulation changed: replaying " << h.script << " on " << h.level
      << " no longer prints the line pinned here.  If the change is meant, say so and update "
         "the line in kHandPlayedLevels on purpose (and the script, if it no longer wins).";
}

INSTANTIATE_TEST_SUITE_P(Replay, HandPlayedLevel, ::testing::ValuesIn(kHandPlayedLevels),
                         [](const ::testing::TestParamInfo<HandPlayed>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
