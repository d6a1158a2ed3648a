// Single levels played end to end with --level: the real executable over the
// game's content, headless, with scripted input; each run prints the level's
// result line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/services.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

const std::string kNeverWon =
    "  <win id=\"1\" type=\"100\" number=\"9\">"
    "<area x=\"700\" y=\"200\" w=\"90\" h=\"90\"/></win>\r\n";

}  // namespace

TEST(LevelRun, AWonLevelPrintsItsBonusAndARecordingReplaysIt) {
  TempDir home;
  WriteProfile(home, "Shep", 0);
  WriteSettingsNaming(home, "Shep");
  // Nothing to do: won as soon as play begins, 51 ticks into a 100-tick par.
  const std::string level = WriteLevel(home, "quick.xml", "name=\"Quick\\Win\" info=\"Go!\" maxtime=\"00:01\"",
                                       "  <rank score_low=\"10\" score_high=\"90\"/>\r\n");
  const int ready = LoadedFrame() + 40;
  const std::string script = At(ready, "key_down 32") + At(ready + 2, "key_up 32");
  GameRun run = PlayLevel(home, level, script, {"--record", home / "rec.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ResultLine(run),
            "Fleecewick level: name=\"Quick\\\\Win\" result=won score=49 bonus=49 ticks=51 sheep=0")
      << run.out;
  EXPECT_TRUE(EndedByItself(run)) << run.out;
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Fleecewick.log").find(ResultLine(run)),
            std::string::npos);
  // A level played on its own leaves no result in the profile.
  const std::string profile = ReadFileBytes(home / "Fleecewick/Profiles/Shep.usr");
  EXPECT_NE(profile.find("<profile name=\"Shep\" tokens=\"0\" total_tokens=\"0\">"),
            std::string::npos)
      << profile;
  EXPECT_EQ(profile.find("<level"), std::string::npos) << profile;

  GameRun replay = PlayLevel(home, level, ReadFileBytes(home / "rec.txt"));
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, run.out);
}

TEST(LevelRun, TimeRunsOutAndTheSavedPlayerIsPlayedOn) {
  TempDir home;
  // The settings name nobody; the "Player" saved earlier is kept, not replaced.
  WriteProfile(home, "Player", 7);
  const std::string level = WriteLevel(home, "timed.xml", "name=\"Timed\" info=\"Hurry!\"",
                                       kNeverWon + "  <lose id=\"3\" time=\"00:01\"/>\r\n");
  const int ready = LoadedFrame() + 40;
  GameRun run = PlayLevel(home, level, At(ready, "key_down 32") + At(ready + 2, "key_up 32"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ResultLine(run),
            "Fleecewick level: name=\"Timed\" result=lost score=0 bonus=0 ticks=100 sheep=0")
      << run.out;
  EXPECT_TRUE(EndedByItself(run)) << run.out;
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Profiles/Player.usr").find("tokens=\"7\""),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Fleecewick.ini").find("<profile name=\"Player\"/>"),
            std::string::npos);
}

TEST(LevelRun, GivingUpFromTheMenuLosesAndTheSameScriptGivesTheSameLine) {
  TempDir home;
  WriteProfile(home, "Shep", 0);
  WriteSettingsNaming(home, "Shep");
  const std::string level = WriteLevel(
      home, "flock.xml", "name=\"Flock\" info=\"Bark!\"",
      "  <character id=\"300\" x=\"200\" y=\"400\"/>\r\n"
      "  <character id=\"100\" x=\"300\" y=\"380\"/>\r\n"
      "  <character id=\"100\" x=\"320\" y=\"430\"/>\r\n"
      "  <character id=\"500\" x=\"360\" y=\"400\"/>\r\n" +
          kNeverWon + "  <lose id=\"3\" time=\"00:30\"/>\r\n");
  const int ready = LoadedFrame() + 40;
  // Start, run right barking now and then, then Escape and "Give Up" (the
  // first move of the mouse only leaves key mode, where the game's pointer
  // stays).
  std::string script = At(ready, "key_down 32") + At(ready + 2, "key_up 32") +
                       At(ready + 60, "key_down 39") + At(ready + 160, "key_up 39");
  for (int f = ready + 70; f < ready + 200; f += 30)
    script += At(f, "key_down 32") + At(f + 3, "key_up 32");
  script += At(ready + 220, "key_down 27") + At(ready + 222, "key_up 27") +
            At(ready + 240, "mouse_move 10 10") + At(ready + 241, "mouse_move 400 328") +
            At(ready + 243, "mouse_down 1") + At(ready + 245, "mouse_up 1");
  GameRun run = PlayLevel(home, level, script);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"Flock\" result=lost score=", 0), 0u) << run.out;
  EXPECT_NE(line.find(" bonus=0 ticks="), std::string::npos) << line;
  EXPECT_NE(line.find(" sheep=3"), std::string::npos) << line;
  EXPECT_TRUE(EndedByItself(run)) << run.out;

  GameRun again = PlayLevel(home, level, script);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, run.out);
}

TEST(LevelRun, ALevelFileTheGameCannotUseIsRefused) {
  TempDir home;
  GameRun missing = RunGameProcess({"--headless", "--home", home.path(), "--data",
                                    FLEECEWICK_DATA_DIR, "--level", home / "none.xml"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the level file"), std::string::npos) << missing.err;

  const std::string broken = WriteLevel(home, "broken.xml", "name=\"No info\"", "  <rank/>\r\n");
  GameRun run = RunGameProcess({"--headless", "--frames", "5000", "--home", home.path(), "--data",
                                FLEECEWICK_DATA_DIR, "--level", broken});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error: '" + broken + "' invalid!"), std::string::npos) << run.err;
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Fleecewick.log")
                .find("# File '" + broken + "' not valid!"),
            std::string::npos);
}

TEST(LevelRun, OneBarkDrivesASheepBetweenTheDogAndThePenIntoItAndWins) {
  TempDir home;
  WriteProfile(home, "Shep", 0);
  WriteSettingsNaming(home, "Shep");
  // The sheep stands 70 pixels right of the dog (beyond the 48 at which the
  // dog startles it) and 30 pixels short of a pen 200 pixels deep.
  const std::string level = WriteLevel(
      home, "bark.xml", "name=\"One Bark\" info=\"Bark once!\"",
      "  <character id=\"300\" x=\"200\" y=\"400\"/>\r\n"
      "  <character id=\"100\" x=\"270\" y=\"400\"/>\r\n"
      "  <win id=\"1\" type=\"100\" number=\"1\"><area x=\"300\" y=\"320\" w=\"200\" h=\"160\"/></win>\r\n");
  const int ready = LoadedFrame() + 40;
  // The press that starts play does not bark; the next one does, once.
  const std::string script = At(ready, "key_down 32") + At(ready + 2, "key_up 32") +
                             At(ready + 6, "key_down 32") + At(ready + 8, "key_up 32");
  GameRun run = PlayLevel(home, level, script);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = ResultLine(run);
  // 10 points for the scared sheep and the bonus of a level without par time.
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"One Bark\" result=won score=2010 bonus=2000 ticks=", 0),
            0u)
      << run.out;
  EXPECT_NE(line.find(" sheep=1"), std::string::npos) << line;

  // One flight lasts 70 to 100 ticks: the sheep is in the pen within it.
  const size_t ticksAt = line.find(" ticks=");
  ASSERT_NE(ticksAt, std::string::npos) << line;
  EXPECT_LE(std::atoi(line.c_str() + ticksAt + 7), 100) << line;

  // Without the bark the sheep only wanders in, if at all, much later.
  GameRun idle = PlayLevel(home, level, At(ready, "key_down 32") + At(ready + 2, "key_up 32"));
  const std::string idleLine = ResultLine(idle);
  if (!idleLine.empty()) {
    EXPECT_NE(idleLine.find("score=2000 "), std::string::npos) << idleLine;
    EXPECT_GT(std::atoi(idleLine.c_str() + idleLine.find(" ticks=") + 7), 500) << idleLine;
  }
}
