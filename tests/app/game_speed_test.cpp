// The game speed: the main loop on a clock that only sleeping moves, as a
// real clock would move while the loop waits, runs the same ticks further
// apart; a level replayed from a script ends the same at every speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display_setup.h"
#include "app/main_loop.h"
#include "platform/input_script.h"
#include "screens/adventure_fixture.h"
#include "support/headless_fixture.h"

namespace {

class StepScreen : public Event {
 public:
  void Update(float step) override { steps.push_back(step); }
  void Draw() override {}
  std::vector<float> steps;
};

class GameSpeed : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    FullScreen = 0;
    SetUpDisplay(800, 600, 0);
    auto s = std::make_unique<StepScreen>();
    screen = s.get();
    CurrentScreen.Replace(std::move(s));
    backend->SetClock(5000);
    loop.Start();
  }
  void TearDown() override {
    CloseOpenDisplay();
    HeadlessTest::TearDown();
  }
  // Passes until the clock has moved `ms` milliseconds.
  void RunFor(int ms) {
    const int end = backend->Milliseconds() + ms;
    while (backend->Milliseconds() < end) loop.Pass();
  }
  float Ticks() const {
    float sum = 0.0f;
    for (float s : screen->steps) sum += s;
    return sum;
  }
  MainLoop loop;
  StepScreen* screen = nullptr;
};

}  // namespace

TEST_F(GameSpeed, TicksPerSecondFollowTheSpeedAndEachFrameIsOneTick) {
  for (int speed : {100, 85, 70}) {
    SCOPED_TRACE(speed);
    screen->steps.clear();
    loop.speedPercent = speed;
    loop.Start();
    RunFor(10000);
    // Ten seconds of clock: a tick is 10 ms of game time, game time is the
    // speed's share of the clock.
    EXPECT_NEAR(Ticks(), speed * 10.0f, 1.0f);
    for (float s : screen->steps) ASSERT_EQ(s, 1.0f);
  }
}

TEST_F(GameSpeed, ALateFrameTakesTheGameTimeDueAndCarriesTheRest) {
  loop.speedPercent = 70;
  backend->SetClock(5025);  // 17.5 ms of game time: 17 run, the half waits
  loop.Pass();
  backend->SetClock(5040);  // 10.5 + 0.5
  loop.Pass();
  ASSERT_EQ(screen->steps.size(), 2u);
  EXPECT_FLOAT_EQ(screen->steps[0], 1.7f);
  EXPECT_FLOAT_EQ(screen->steps[1], 1.1f);
  EXPECT_FLOAT_EQ(ActiveTime, 2.8f);
  backend->SetClock(5054);  // 9.8 ms: not yet a tick
  loop.Pass();
  EXPECT_EQ(screen->steps.size(), 2u);
}

namespace {
class GameSpeedReplay : public AdventureTest {
 protected:
  struct Outcome {
    std::string line;
    int frames = 0;
    int clockMs = 0;
  };
  // Plays the level from a fresh start to its end at `speed`, with `script`
  // as the input (its frames counted from the level's start).
  Outcome Play(int speed, const std::string& level, const std::string& script) {
    TearDown();
    SetUp();
    FullScreen = 0;
    SetUpDisplay(800, 600, 0);
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(ParseInputScript(script, &events, &error)) << error;
    backend->SetScript(events);
    backend->ArmScript();
    Adventure::EndsGame = 1;
    Start(level, "name=\"Wolf\" info=\"Look out!\"");
    MainLoop loop;
    loop.speedPercent = speed;
    loop.framesLimit = 6000;
    const int start = backend->Milliseconds();
    loop.Start();
    while (AppRunning == 1) loop.Pass();
    Outcome out;
    out.frames = loop.framesPresented;
    out.clockMs = backend->Milliseconds() - start;
    const std::string log = ReadFileBytes(LogFilePath);
    const size_t at = log.find("Fleecewick level: ");
    if (at != std::string::npos) out.line = log.substr(at, log.find('\r', at) - at);
    CloseOpenDisplay();
    return out;
  }
};
}  // namespace

TEST_F(GameSpeedReplay, AReplayEndsTheSameAtSeventyPercentInLongerTime) {
  // A wolf by a sheep; the dog runs about and barks (the wolf's choices draw
  // on the random sequence).
  const std::string level =
      "  <character id=\"300\" x=\"200\" y=\"300\"/>\r\n"
      "  <character id=\"200\" x=\"400\" y=\"300\"/>\r\n"
      "  <character id=\"100\" x=\"440\" y=\"305\"/>\r\n"
      "  <character id=\"100\" x=\"650\" y=\"450\"/>\r\n"
      "  <win id=\"3\" time=\"00:12\"/>\r\n"
      "  <lose id=\"2\" type=\"100\" number=\"2\"/>\r\n";
  std::string script = "40 key_down 32\n42 key_up 32\n";
  for (int f = 100; f < 1300; f += 150) {
    script += std::to_string(f) + " key_down 39\n" + std::to_string(f + 60) + " key_up 39\n";
    script += std::to_string(f + 70) + " key_down 32\n" + std::to_string(f + 72) + " key_up 32\n";
    script += std::to_string(f + 80) + " key_down 38\n" + std::to_string(f + 110) + " key_up 38\n";
  }
  const Outcome full = Play(100, level, script);
  const Outcome slow = Play(70, level, script);
  ASSERT_NE(full.line, "") << "the level did not end";
  EXPECT_EQ(slow.line, full.line);
  EXPECT_EQ(slow.frames, full.frames);
  EXPECT_EQ(full.clockMs, full.frames * 10);
  EXPECT_NEAR(slow.clockMs, full.clockMs / 0.7, 20.0);
}
