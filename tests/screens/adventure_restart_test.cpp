// The restart key on the level play screen: a fresh start from the level's
// file in the middle of play, nothing of the abandoned run recorded, and no
// restart outside play.
#include <gtest/gtest.h>

#include <functional>

#include "persist/extras_file.h"
#include "screens/adventure_fixture.h"

namespace {
constexpr int kKeyR = 82;
constexpr int kKeyF5 = 116;

class AdventureRestart : public AdventureTest {
 protected:
  void SetUp() override {
    AdventureTest::SetUp();
    ResetExtras();
  }
  void TearDown() override {
    ResetExtras();
    AdventureTest::TearDown();
  }
  // Presses the key for one frame and releases it in the next.
  void Tap(int key) {
    Input().KeyDown(key);
    Frame();
    Input().KeyUp(key);
    Frame();
  }
  int ResultLinesLogged() const {
    const std::string log = ReadFileBytes(LogFilePath);
    int n = 0;
    for (size_t at = log.find("Fleecewick level: "); at != std::string::npos;
         at = log.find("Fleecewick level: ", at + 1))
      ++n;
    return n;
  }
  // Won by lasting two seconds of play.
  static std::string TwoSeconds() {
    return "  <character id=\"100\" x=\"300\" y=\"300\"/>\r\n  <win id=\"3\" time=\"00:02\"/>\r\n";
  }
};
}  // namespace

TEST_F(AdventureRestart, TheKeyStartsTheLevelAfreshAndOnlyTheNewRunIsRecorded) {
  Adventure* first = Start(TwoSeconds());
  Play();
  Frames(100);
  Profile::AddLevelScore(40);
  ASSERT_GT(first->levelTime, 99.0f);
  ASSERT_EQ(Adventure::FlowState, kFlowPlaying);

  Input().KeyDown(kKeyR);
  Frame();
  Adventure* second = Screen();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->levelPath, dir / "level.xml");
  EXPECT_EQ(second->levelTime, 0.0f);
  EXPECT_EQ(Profile::GetLevelScore(), 0);
  // As from the quest map: out of black into the dimmed intro, the music
  // from its start.
  EXPECT_EQ(Adventure::FlowState, kFlowCreated);
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_EQ(TintRed.current, 0.0f);
  EXPECT_GT(TintRed.target, 0.0f);
  EXPECT_EQ(AudioList::IsSoundPlaying(kTestLevelMusic), 1);
  EXPECT_EQ(ResultLinesLogged(), 0) << "the abandoned run printed a result";
  Input().KeyUp(kKeyR);

  Play();
  RunToEndState(kEndShown);
  ASSERT_EQ(Adventure::FlowState, kFlowWon);
  EXPECT_EQ(ResultLinesLogged(), 1);
  // Two seconds of the new run, not three of both.
  EXPECT_LT(Screen()->levelTime, 210.0f);
  EXPECT_EQ(Profile::FindLevel(1)->score, TruncToInt(Screen()->scoreCounter.Value()));
}

// Outside play, or with a key the player moves or acts with, the key does
// nothing.
TEST_F(AdventureRestart, NoRestartOutsidePlay) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"the intro panel", [this] { Frames(40); }},
      {"the menu",
       [this] {
         Play();
         Adventure::OpenMenu();
       }},
      {"the options",
       [this] {
         Play();
         Adventure::OpenMenu();
         Adventure::OpenOptionsFromMenu();
       }},
      {"a level lost",
       [this] {
         Play();
         Adventure::GiveUp();
       }},
      {"the action key",
       [this] {
         KeyCodeAction = kKeyR;
         Play();
       }},
      {"a cursor key",
       [this] {
         KeyCodeUp = kKeyR;
         Play();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    KeyCodeAction = kKeySpace;
    KeyCodeUp = kKeyUp;
    Adventure* screen = Start(TwoSeconds());
    c.setUp();
    Tap(kKeyR);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(ResultLinesLogged(), c.name == std::string("a level lost") ? 1 : 0);
    std::remove(LogFilePath.c_str());
  }
}

TEST_F(AdventureRestart, HeldKeyRestartsOnceAndTheExtrasKeyIsTheOneThatCounts) {
  Extras.restartKey = kKeyF5;
  Adventure* first = Start(TwoSeconds());
  Play();
  Tap(kKeyR);
  EXPECT_EQ(Screen(), first) << "R is not the restart key any more";

  Input().KeyDown(kKeyF5);
  Frame();
  Adventure* second = Screen();
  EXPECT_NE(second, first);
  // Held through the new intro and into play: no second restart.
  Play();
  Frames(20);
  EXPECT_EQ(Screen(), second);
  Input().KeyUp(kKeyF5);
  Frame();
  Tap(kKeyF5);
  EXPECT_NE(Screen(), second);
}
