// Playing a level on the play screen: the intro, the in-level menu and its
// keys, focus changes, giving up, the countdown, long frames, and the order
// of play that drawing must not change.
#include <gtest/gtest.h>

#include "adventure_fixture.h"
#include "level/dog_character.h"
#include "platform/services.h"

namespace {

const std::string kDog = "  <character id=\"300\" x=\"400\" y=\"400\"/>\r\n";

TEST_F(AdventureTest, TheIntroWaitsForTheButtonWhosePressDoesNotBark) {
  Adventure* screen = Start(kDog + "  <win id=\"3\" time=\"00:30\"/>\r\n",
                            "name=\"Intro\" info=\"Line one|Line two\"");
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_EQ(TintRed.target, 192.0f);
  EXPECT_EQ(VirtualPointer, 1);
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowWaiting);
  EXPECT_EQ(Adventure::MenuButton->enabled, 0) << "key mode";
  Frames(34);
  EXPECT_EQ(Adventure::FlowState, kFlowIntroPanel);
  Frames(65);
  Frame();
  EXPECT_TRUE(DrewText("Line two"));
  EXPECT_TRUE(DrewText("Press button when ready"));
  EXPECT_EQ(screen->levelTime, 0.0f) << "nothing runs behind the intro";

  auto* dog = dynamic_cast<DogCharacter*>(*screen->map->characters.begin());
  ASSERT_TRUE(dog);
  PointerDown = 1;
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowFadingIn);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_EQ(PointerDown, 0);
  EXPECT_EQ(PointerArmed, 0);
  EXPECT_EQ(dog->barkTimer, 0.0f);
  EXPECT_NE(dog->state, kDogStateBarking);
  EXPECT_EQ(screen->levelTime, 1.0f);
  EXPECT_EQ(TintRed.target, 255.0f);
  Frames(49);
  EXPECT_EQ(Adventure::FlowState, kFlowFadingIn);
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowPlaying);

  // Without the button the intro ends by itself at 800 ticks.  Every level
  // starts the random sequence afresh.
  TearDown();
  SetUp();
  SeedRandom(99);
  RandomInt(0, 5);
  Start(NothingToDo());
  const int drawn = RandomInt(0, 1 << 30);
  SeedRandom(1337);
  EXPECT_EQ(drawn, RandomInt(0, 1 << 30));
  Frames(799);
  EXPECT_EQ(Adventure::FlowState, kFlowIntroPanel);
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowFadingIn);
}

TEST_F(AdventureTest, TheHowToPlayMessageComesFirstThenTheLevelsOwn) {
  MessageList::Forget(kLevelStartMessage);
  Adventure* screen = Start(NothingToDo(), "name=\"M\" info=\"x\" message=\"11\"");
  Frames(40);
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, kLevelStartMessage);
  EXPECT_EQ(screen->screenTime, 0.0f) << "the screen stands still behind a message";
  ClickOK();
  ASSERT_EQ(MessageList::IsActive(), 1);
  EXPECT_EQ(CurrentMessage->id, 11);
  ClickOK();
  EXPECT_EQ(MessageList::IsActive(), 0);
  Frames(40);
  EXPECT_EQ(Adventure::FlowState, kFlowIntroPanel);
}

TEST_F(AdventureTest, EscapeOpensAndClosesTheMenuOncePerPressButNotAtTheEnd) {
  Adventure* screen = Start("  <win id=\"3\" time=\"00:03\"/>\r\n");
  Play();
  Input().KeyDown(kKeyEscape);
  Frame();
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_TRUE(InGui(Adventure::ContinueButton));
  EXPECT_TRUE(InGui(Adventure::GiveUpButton));
  EXPECT_EQ(TintRed.target, 128.0f);
  const float frozen = screen->levelTime;
  Frames(30);  // held: it acts once
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_EQ(screen->levelTime, frozen);
  Input().KeyUp(kKeyEscape);
  Frame();
  Input().KeyDown(kKeyEscape);
  Frame();
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::ContinueButton));
  EXPECT_EQ(TintRed.target, 255.0f);
  Input().KeyUp(kKeyEscape);

  while (Adventure::FlowState == kFlowPlaying) Frame(1.0f, false);
  ASSERT_EQ(Adventure::EndState, kEndCounting);
  Input().KeyDown(kKeyEscape);
  Frame();
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::ContinueButton));
}

// The controller's Start: on the intro panel it begins play (without a
// bark or a menu); in play it opens the menu and closes it, once per press;
// it closes the options opened from the menu; the east button is Escape.
TEST_F(AdventureTest, TheControllersStartPausesAndResumesAndItsEastButtonIsEscape) {
  Adventure* screen = Start(kDog + "  <win id=\"3\" time=\"00:30\"/>\r\n");
  auto* dog = dynamic_cast<DogCharacter*>(*screen->map->characters.begin());
  ASSERT_TRUE(dog);
  Input().JoyButton(kPadStart, true);
  Frames(10);
  Input().JoyButton(kPadStart, false);
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowWaiting) << "before the panel shows, Start waits";
  while (Adventure::FlowState < kFlowIntroPanel) Frame(1.0f, false);
  Input().JoyButton(kPadStart, true);
  Frame();
  EXPECT_EQ(Adventure::FlowState, kFlowFadingIn);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::ContinueButton));
  Frames(60);
  ASSERT_EQ(Adventure::FlowState, kFlowPlaying);
  EXPECT_EQ(Adventure::LevelPaused, 0) << "held from the intro, it does not open the menu";
  EXPECT_EQ(dog->barkTimer, 0.0f);
  Input().JoyButton(kPadStart, false);
  Frame();

  Input().JoyButton(kPadStart, true);
  Frames(5);
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_TRUE(InGui(Adventure::ContinueButton));
  Input().JoyButton(kPadStart, false);
  Frame();
  Input().JoyButton(kPadStart, true);
  Frame();
  Input().JoyButton(kPadStart, false);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::ContinueButton));
  Frame();

  // The east button opens the menu as Escape does; from its options, Start
  // goes back to play.
  Input().JoyButton(kPadEast, true);
  Frame();
  Input().JoyButton(kPadEast, false);
  Frame();
  ASSERT_TRUE(InGui(Adventure::OptionsButton));
  Click(Adventure::OptionsButton);
  ASSERT_EQ(Options::IsOpen(), 1);
  Input().JoyButton(kPadStart, true);
  Frame();
  Input().JoyButton(kPadStart, false);
  EXPECT_EQ(Options::IsOpen(), 0);
  EXPECT_EQ(Adventure::LevelPaused, 0);
}

TEST_F(AdventureTest, TheMenuButtonContinueAndTheOptions) {
  Start("  <win id=\"3\" time=\"00:30\"/>\r\n");
  Play();
  EXPECT_EQ(Adventure::MenuButton->enabled, 0) << "key mode";
  PointAt(300, 300);
  Frame();
  ASSERT_EQ(Adventure::MenuButton->enabled, 1) << "mouse mode";
  Click(Adventure::MenuButton);
  ASSERT_EQ(Adventure::LevelPaused, 1);
  EXPECT_EQ(Adventure::MenuButton->enabled, 0);
  EXPECT_EQ(Adventure::MusicFade.target, 0.25f);
  Click(Adventure::ContinueButton);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_EQ(Adventure::MusicFade.target, 0.5f);

  Click(Adventure::MenuButton);
  Click(Adventure::OptionsButton);
  ASSERT_EQ(Options::IsOpen(), 1);
  Frames(25);
  EXPECT_FALSE(InGui(Adventure::ContinueButton)) << "faded out of the GUI";
  EXPECT_EQ(Adventure::LevelPaused, 1);
  // Escape closes the options, and the level goes on with a new "Menu".
  const auto oldMenu = Adventure::MenuButton;
  Input().KeyDown(kKeyEscape);
  Frame();
  Input().KeyUp(kKeyEscape);
  EXPECT_EQ(Options::IsOpen(), 0);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_NE(Adventure::MenuButton, oldMenu);
  EXPECT_TRUE(InGui(Adventure::MenuButton));
}

TEST_F(AdventureTest, LosingTheFocusOpensTheMenuAndPausesTheMusic) {
  Start("  <win id=\"3\" time=\"00:02\"/>\r\n");
  Play();
  ASSERT_TRUE(AudioList::IsSoundPlaying(kTestLevelMusic));
  CurrentScreen->Suspend();
  AppActive = 0;
  EXPECT_EQ(AudioList::FindSound(kTestLevelMusic)->paused, 1);
  EXPECT_EQ(Adventure::LevelPaused, 1);
  EXPECT_TRUE(InGui(Adventure::ContinueButton));
  Frames(10);  // nothing moves while the game is in the background
  AppActive = 1;
  CurrentScreen->Resume();
  EXPECT_EQ(AudioList::FindSound(kTestLevelMusic)->paused, 0);
  EXPECT_EQ(Adventure::LevelPaused, 1) << "the menu stays open";

  // During the end sequence the menu stays shut.
  Adventure::CloseMenu();
  while (Adventure::FlowState == kFlowPlaying) Frame(1.0f, false);
  CurrentScreen->Suspend();
  EXPECT_EQ(AudioList::FindSound(kTestLevelMusic)->paused, 1);
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::ContinueButton));
}

TEST_F(AdventureTest, GivingUpLosesAtOnceWithoutTheLoseSound) {
  Adventure* screen = Start("  <win id=\"3\" time=\"00:30\"/>\r\n");
  Play();
  Profile::AddLevelScore(70);
  Input().KeyDown(kKeyEscape);
  Frame();
  Input().KeyUp(kKeyEscape);
  Click(Adventure::GiveUpButton);
  EXPECT_EQ(Adventure::FlowState, kFlowLost);
  EXPECT_EQ(Adventure::EndState, kEndShown) << "settled in the same frame";
  EXPECT_EQ(Adventure::LevelPaused, 0);
  EXPECT_FALSE(InGui(Adventure::GiveUpButton));
  EXPECT_FALSE(Played(kLevelLostSound));
  EXPECT_EQ(Adventure::MusicFade.target, 0.0f);
  Frame();
  EXPECT_TRUE(DrewText("Oh no! You lost..."));
  EXPECT_EQ(screen->ResultLine(),
            "Fleecewick level: name=\"Test\" result=lost score=70 bonus=0 ticks=" +
                std::to_string(static_cast<int>(screen->levelTime)) + " sheep=0");
  // The result line went to the log as well.
  EXPECT_NE(ReadFileBytes(LogFilePath).find(screen->ResultLine()), std::string::npos);
  Frames(397);
  ASSERT_TRUE(Screen());
  Frame();
  EXPECT_TRUE(dynamic_cast<Quest*>(CurrentScreen.get()));
  EXPECT_EQ(Profile::FindLevel(1)->score, 0) << "a lost level records nothing";
}

TEST_F(AdventureTest, TheCountdownTicksOverTheLastTenSecondsAndTimeLoses) {
  Adventure* screen = Start(NeverWon() + "  <lose id=\"3\" time=\"01:00\"/>\r\n");
  Play();
  Frame();
  EXPECT_TRUE(DrewText("Countdown: 0:59"));
  EXPECT_TRUE(DrewText("Time: 0:00"));
  std::vector<int> ticked;
  while (Adventure::FlowState == kFlowPlaying) {
    Frame(1.0f, false);
    if (Played(kCountdownTickSound))
      ticked.push_back(static_cast<int>((6000.0f - screen->levelTime) / 100.0f));
  }
  EXPECT_EQ(ticked, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Adventure::FlowState, kFlowLost);
  EXPECT_EQ(screen->levelTime, 6000.0f);
  EXPECT_TRUE(Played(kLevelLostSound));
  Frame();
  EXPECT_TRUE(DrewText("Countdown: 0:00"));
  // The lost panel stays 200 ticks before the result is settled.
  int frames = 1;
  for (; Adventure::EndState == kEndCounting && frames < 300; ++frames) Frame(1.0f, false);
  EXPECT_EQ(Adventure::EndState, kEndShown);
  EXPECT_NEAR(frames, 200, 1);
}

TEST_F(AdventureTest, TimePastAWinningTimeLimitNeitherTicksNorGoesNegative) {
  // Holding out for ten seconds is not enough while the pen is empty.
  Adventure* screen = Start("  <win id=\"3\" time=\"00:10\"/>\r\n" + NeverWon());
  Play();
  while (screen->levelTime < 1100.0f) Frame(1.0f, false);
  Played(kCountdownTickSound);
  Frames(300);
  EXPECT_FALSE(Played(kCountdownTickSound));
  Frame();
  EXPECT_TRUE(DrewText("Countdown: 0:00"));
  EXPECT_EQ(Adventure::FlowState, kFlowPlaying);
}

TEST_F(AdventureTest, ALongFrameIsPlayedInShortSlices) {
  // A fence across the way of a fast mover: in one step of a quarter second
  // it would land beyond the fence; in slices of two ticks it stops at it.
  Adventure* screen = Start(
      "  <character id=\"71\" x=\"400\" y=\"400\" w=\"1\" h=\"1\"/>\r\n"
      "  <win id=\"3\" time=\"00:30\"/>\r\n");
  Play();
  auto mover = std::make_unique<Character>();
  mover->x = 400;
  mover->y = 320;
  mover->halfWidth = mover->halfHeight = 10;
  mover->group = kGroupDog;
  mover->collideMask = 255;
  mover->SetMotion(90, 60.0f);  // 6 pixels a tick, downward
  Character* m = screen->map->characters.Append(std::move(mover));
  const Area fence = (*screen->map->characters.begin())->Box();
  ASSERT_GT(fence.y, 320 + 10);
  ASSERT_LT(fence.y + fence.height, 320 + 150 - 10) << "a whole step would clear the fence";
  Frame(25.0f);
  EXPECT_LT(m->y, static_cast<float>(fence.y));
  EXPECT_EQ(m->blocked, 1);

  // A stall counts for at most 25 ticks of the level's time.
  const float before = screen->levelTime;
  Frame(300.0f);
  EXPECT_EQ(screen->levelTime, before + kMaxSimulationFrame);
  EXPECT_GE(screen->screenTime, 300.0f) << "the screen's own timing takes it all";
}

TEST_F(AdventureTest, DrawingDoesNotChangeHowTheLevelPlays) {
  const std::string level =
      kDog +
      "  <character id=\"100\" x=\"460\" y=\"400\"/>\r\n"
      "  <character id=\"100\" x=\"460\" y=\"400\"/>\r\n"
      "  <character id=\"500\" x=\"380\" y=\"330\"/>\r\n"
      "  <character id=\"800\" x=\"300\" y=\"460\"/>\r\n"
      "  <win id=\"3\" time=\"00:30\"/>\r\n";
  std::vector<std::vector<float>> runs;
  for (bool draw : {false, true}) {
    TearDown();
    SetUp();
    Adventure* screen = Start(level);
    std::vector<float> positions;
    // The intro ends with the button in frame 40; play begins 50 frames later.
    for (int i = 0; i < 500; ++i) {
      MoveRight = i > 90 && i < 250 ? 1 : 0;
      MoveDown = i > 200 && i < 350 ? 1 : 0;
      PointerDown = i == 40 || i % 60 == 30 ? 1 : 0;
      Frame(1.0f, draw);
    }
    EXPECT_EQ(Adventure::FlowState, kFlowPlaying);
    for (Character* c : screen->map->characters) {
      positions.push_back(c->x);
      positions.push_back(c->y);
    }
    runs.push_back(positions);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
