// The restart key end to end with --level: a level restarted in the middle of
// play and then played by a script ends exactly as a fresh start played by
// the same script, on a level whose wolf draws on the random sequence; the
// key can be moved in the extras file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

// Key codes.
struct Keys {
  static constexpr int space = 32, right = 39, up = 38, down = 40, r = 82, f5 = 116;
};

// A wolf beside a sheep, a second sheep further off and the dog below; won
// by lasting 15 seconds with two sheep.
std::string WolfLevel(const TempDir& home) {
  return WriteLevel(home, "Wolf.xml", "name=\"Wolf\" info=\"Look out!\"",
                    "  <character id=\"300\" x=\"420\" y=\"500\"/>\r\n"
                    "  <character id=\"200\" x=\"400\" y=\"300\"/>\r\n"
                    "  <character id=\"100\" x=\"440\" y=\"305\"/>\r\n"
                    "  <character id=\"100\" x=\"650\" y=\"450\"/>\r\n"
                    "  <win id=\"3\" time=\"00:15\"/>\r\n"
                    "  <lose id=\"2\" type=\"100\" number=\"2\"/>\r\n");
}

// The player's part from the level's start at frame `start`: ready, then
// up toward the wolf, barks, and back down.
std::string PlayFrom(int start) {
  std::string script = Press(start + 40, Keys::space);
  for (int f = start + 100; f < start + 1400; f += 200) {
    script += Press(f, Keys::up, 50) + Press(f + 60, Keys::space) +
              Press(f + 120, Keys::down, 30) + Press(f + 160, Keys::space);
  }
  return script;
}

// Something else played first, up to the restart at `restartAt`, early
// enough that the wolf has not yet carried a sheep off.
std::string Abandoned(int restartAt) {
  const int ready = PlayReadyFrame();
  return Press(ready, Keys::space) + Press(ready + 30, Keys::right, 60) +
         Press(ready + 100, Keys::space) + Press(ready + 120, Keys::up, 40) +
         Press(restartAt - 20, Keys::space);
}

GameRun PlayWolf(const TempDir& home, const std::string& script) {
  WriteProfile(home, "Shep", 0);
  WriteSettingsNaming(home, "Shep");
  GameRun run = PlayLevel(home, WolfLevel(home), script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(EndedByItself(run)) << run.out;
  return run;
}

}  // namespace

TEST(RestartRun, RestartThenAScriptEndsAsAFreshStartWithThatScript) {
  TempDir freshHome, restartHome, movedHome;
  const GameRun fresh = PlayWolf(freshHome, PlayFrom(LoadedFrame()));
  const std::string line = ResultLine(fresh);
  ASSERT_NE(line, "") << fresh.out;

  // Restarted with R well into play, after the dog has moved and barked.
  const int restartAt = PlayReadyFrame() + 180;
  const GameRun restarted =
      PlayWolf(restartHome, Abandoned(restartAt) + Press(restartAt, Keys::r) + PlayFrom(restartAt));
  // ResultLine wants exactly one: the abandoned run printed none.
  EXPECT_EQ(ResultLine(restarted), line) << restarted.out;

  // The key moved to F5 in the extras file: R is an ordinary key again.
  const std::string extras =
      "<?xml version=\"1.0\"?>\r\n<extras>\r\n  <keys restart=\"F5\"/>\r\n</extras>\r\n";
  ::mkdir((movedHome / "Fleecewick").c_str(), 0755);
  WriteFileBytes(movedHome / "Fleecewick/Fleecewick-extras.ini", extras);
  const GameRun moved =
      PlayWolf(movedHome, Abandoned(restartAt) + Press(restartAt - 60, Keys::r) +
                              Press(restartAt, Keys::f5) + PlayFrom(restartAt));
  EXPECT_EQ(ResultLine(moved), line) << moved.out;
}
