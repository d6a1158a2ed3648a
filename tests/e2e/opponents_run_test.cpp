// The level's dangers played end to end with --level: a wolf, the eagle and a
// bandit carrying sheep off, and the dog saving them with a bark; a tree
// barked down for its power-up.  The real executable, headless, scripted.
#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSpace = 32;

// A level of `elements` that is won by lasting `seconds` and lost when fewer
// than `keep` white sheep are left.
std::string Survive(const TempDir& home, const std::string& name, const std::string& elements,
                    int seconds, int keep) {
  const std::string time = "00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds);
  return WriteLevel(home, name + ".xml", "name=\"" + name + "\" info=\"Look out!\"",
                    elements + "  <win id=\"3\" time=\"" + time + "\"/>\r\n  <lose id=\"2\" type=\"100\" number=\"" +
                        std::to_string(keep) + "\"/>\r\n");
}

// Starts play, then barks every `every` frames from `first` frames after the
// start up to `until`.
std::string BarkScript(int first, int every, int until) {
  const int ready = PlayReadyFrame();
  std::string script = Press(ready, kSpace);
  if (every > 0) {
    for (int f = ready + first; f < ready + until; f += every) script += Press(f, kSpace);
  }
  return script;
}

GameRun Play(const TempDir& home, const std::string& level, const std::string& script) {
  WriteProfile(home, "Shep", 0);
  WriteSettingsNaming(home, "Shep");
  GameRun run = PlayLevel(home, level, script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(EndedByItself(run)) << run.out;
  return run;
}

const std::string kDogFarAway = "  <character id=\"300\" x=\"60\" y=\"560\"/>\r\n";

// A wolf beside a sheep, with a second sheep further off.
const std::string kWolfAndSheep =
    "  <character id=\"200\" x=\"400\" y=\"300\"/>\r\n"
    "  <character id=\"100\" x=\"440\" y=\"305\"/>\r\n"
    "  <character id=\"100\" x=\"650\" y=\"450\"/>\r\n";

}  // namespace

TEST(OpponentsRun, AWolfCarriesASheepOffWhenTheDogStaysAway) {
  TempDir home;
  const std::string level = Survive(home, "Wolf", kDogFarAway + kWolfAndSheep, 30, 2);
  GameRun run = Play(home, level, BarkScript(0, 0, 0));
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"Wolf\" result=lost score=0 bonus=0 ", 0), 0u) << run.out;
  EXPECT_EQ(ResultField(line, "sheep"), 1) << line;
}

TEST(OpponentsRun, BarkingAtTheCarryingWolfKeepsEverySheepAndScoresTheSave) {
  TempDir home;
  // The dog waits below, where the wolf carries the sheep.
  const std::string level =
      Survive(home, "Wolf", "  <character id=\"300\" x=\"420\" y=\"500\"/>\r\n" + kWolfAndSheep, 20, 2);
  GameRun run = Play(home, level, BarkScript(20, 80, 1500));
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"Wolf\" result=won ", 0), 0u) << run.out;
  EXPECT_EQ(ResultField(line, "sheep"), 2) << line;
  // The save (500) and a hit or more (50 each) besides the time bonus.
  EXPECT_GE(ResultField(line, "score") - ResultField(line, "bonus"), 500) << line;
}

TEST(OpponentsRun, TheEagleTakesASheepAndABarkInTimeSavesIt) {
  TempDir home;
  // The eagle's shadow starts over the first sheep.
  const std::string eagle =
      "  <character id=\"400\" x=\"400\" y=\"400\"/>\r\n"
      "  <character id=\"100\" x=\"390\" y=\"392\"/>\r\n"
      "  <character id=\"100\" x=\"680\" y=\"300\"/>\r\n";
  const std::string lost = Survive(home, "Eagle", kDogFarAway + eagle, 20, 2);
  GameRun taken = Play(home, lost, BarkScript(0, 0, 0));
  const std::string takenLine = ResultLine(taken);
  EXPECT_EQ(takenLine.rfind("Fleecewick level: name=\"Eagle\" result=lost score=0 ", 0), 0u) << taken.out;
  EXPECT_EQ(ResultField(takenLine, "sheep"), 1) << takenLine;

  TempDir home2;
  const std::string saved =
      Survive(home2, "Eagle", "  <character id=\"300\" x=\"320\" y=\"420\"/>\r\n" + eagle, 8, 2);
  GameRun run = Play(home2, saved, BarkScript(30, 0, 0) + Press(PlayReadyFrame() + 40, kSpace));
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"Eagle\" result=won ", 0), 0u) << run.out;
  EXPECT_EQ(ResultField(line, "sheep"), 2) << line;
  EXPECT_EQ(ResultField(line, "score") - ResultField(line, "bonus"), 500) << line;
}

TEST(OpponentsRun, ABanditTakesASheepOffTheSide) {
  TempDir home;
  const std::string bandit =
      "  <character id=\"700\" x=\"200\" y=\"400\"/>\r\n"
      "  <character id=\"100\" x=\"235\" y=\"405\"/>\r\n"
      "  <character id=\"100\" x=\"650\" y=\"300\"/>\r\n";
  const std::string level = Survive(home, "Bandit", "  <character id=\"300\" x=\"700\" y=\"560\"/>\r\n" + bandit, 20, 2);
  GameRun run = Play(home, level, BarkScript(0, 0, 0));
  const std::string line = ResultLine(run);
  EXPECT_EQ(line.rfind("Fleecewick level: name=\"Bandit\" result=lost score=0 ", 0), 0u) << run.out;
  EXPECT_EQ(ResultField(line, "sheep"), 1) << line;
}

TEST(OpponentsRun, ATreeBarkedDownThreeTimesGivesThePowerupThatRaisesTheRange) {
  // The power-up falls onto the dog, which waits below the tree.
  const std::string orchard =
      "  <character id=\"69\" x=\"380\" y=\"380\" w=\"1\" h=\"1\" powerup=\"1\"/>\r\n"
      "  <character id=\"300\" x=\"380\" y=\"455\"/>\r\n"
      "  <character id=\"100\" x=\"650\" y=\"300\"/>\r\n";
  struct Case {
    int barksUntil;  // barks at 60, 150, 240 and 330 frames into play, up to this
    const char* dog;
    bool collected;
  } cases[] = {
      {330, "<dog range=\"2\" speed=\"1\"/>", true},
      {240, "<dog range=\"1\" speed=\"1\"/>", false},  // two barks leave the tree standing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barksUntil);
    TempDir home;
    const std::string level = Survive(home, "Orchard", orchard, 8, 1);
    GameRun run = Play(home, level, BarkScript(60, 90, c.barksUntil));
    EXPECT_EQ(ResultLine(run).rfind("Fleecewick level: name=\"Orchard\" result=won ", 0), 0u) << run.out;
    const std::string profile = ReadFileBytes(home / "Fleecewick/Profiles/Shep.usr");
    EXPECT_NE(profile.find(c.dog), std::string::npos) << profile;
    EXPECT_EQ(profile.find("<powerup id=\"1\"/>") != std::string::npos, c.collected) << profile;
  }
}
