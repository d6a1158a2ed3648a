// A player with only a game controller, headless on the game's own content:
// the stick aims the game's pointer, the south button clicks, the east button
// goes back as Escape does, and Start pauses a level.  The run goes from the
// title through the quest list and the quest map into a level's intro, plays,
// opens and leaves the in-level menu, gives up, and goes back to the title and
// out, checking the screen at every step.  Each event it takes is a script
// line of controller events only; the real executable replays that script to
// the same end and takes nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/globals.h"
#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/file_loader.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "level/dog_character.h"
#include "level/particle.h"
#include "persist/profile.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/input_script.h"
#include "platform/screen_scaling.h"
#include "platform/services.h"
#include "screens/adventure.h"
#include "screens/quest.h"
#include "screens/title.h"
#include "support/level_play.h"
#include "support/run_game.h"
#include "support/temp_dir.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/options.h"

namespace {

bool Clickable(const ButtonBase* b) { return b && b->inGui && b->enabled && b->alpha.Value() >= 1.0; }

template <typename Screen>
bool On() {
  return dynamic_cast<Screen*>(CurrentScreen.get()) != nullptr;
}

// What earlier tests in this process may have loaded or set: the game loads
// its own catalogue from the start, and later tests load theirs again.
void ForgetEverything() {
  CurrentScreen.Clear();
  Adventure::Reset();
  Quest::Reset();
  Title::Reset();
  Options::Reset();
  GUI::Clear();
  ParticleList::Clear();
  MessageList::Reset();
  Profile::ResetToProgramStart();
  ImageList::Reset();
  AudioList::Reset();
  FontList::Reset();
  AnimationList::Reset();
  FileQueue.clear();
}

// The game in this process, headless, played through controller events that
// are applied in the frame they are written for and kept as script lines.
class PadRun {
 public:
  explicit PadRun(const TempDir& home) {
    ForgetEverything();
    ResetServices();
    ResetGlobals();
    InstallBackend(std::make_unique<HeadlessBackend>());
    SetDataFolder(FLEECEWICK_DATA_DIR);
    SetAppDataOverride(home.path());
    StartUp(false);
    CurrentBackend()->ArmScript();
    loop_.Start();
  }
  ~PadRun() {
    ShutDown();
    ForgetEverything();
    InstallBackend(nullptr);
    SetAppDataOverride("");
    SetDataFolder("");
    ResetServices();
    ResetGlobals();
  }

  int FramesPresented() const { return loop_.framesPresented; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Runs the loop until one more frame has been presented.
  void Frame() {
    const int before = loop_.framesPresented;
    for (int i = 0; i < 1000 && AppRunning == 1 && loop_.framesPresented == before; ++i) loop_.Pass();
  }
  void Frames(int n) {
    for (int i = 0; i < n && AppRunning == 1; ++i) Frame();
  }
  // Frames until `done` holds; false when it still does not after `limit`.
  bool Until(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit && AppRunning == 1; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The stick, each axis -1, 0 or 1; only a change is an event.
  void Stick(int x, int y) {
    if (x == stickX_ && y == stickY_) return;
    stickX_ = x;
    stickY_ = y;
    Emit("joy_axis " + std::to_string(x) + " " + std::to_string(y));
  }
  // Leans the stick one way for a frame and rests it for one.
  void Lean(int x, int y) {
    Stick(x, y);
    Frame();
    Stick(0, 0);
    Frame();
  }
  // Presses a button for three frames and lets it go.
  void Tap(int button) {
    Emit("joy_button_down " + std::to_string(button));
    Frames(3);
    Emit("joy_button_up " + std::to_string(button));
    Frames(2);
  }
  // Steers the game's pointer onto (x, y) with the stick and rests the stick.
  bool Aim(int x, int y) {
    for (int i = 0; i < 1000 && AppRunning == 1; ++i) {
      const int dx = x - PointerX, dy = y - PointerY;
      if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) break;
      Stick(dx > 2 ? 1 : (dx < -2 ? -1 : 0), dy > 2 ? 1 : (dy < -2 ? -1 : 0));
      Frame();
    }
    Stick(0, 0);
    Frame();
    return PointerX >= x - 2 && PointerX <= x + 2 && PointerY >= y - 2 && PointerY <= y + 2;
  }
  // Aims at the middle of a control and clicks it with the south button.
  bool Click(const Control& c) {
    if (!Aim(c.x + c.width / 2, c.y + c.height / 2)) return false;
    Tap(kPadSouth);
    return true;
  }
  // Closes every message box that comes within a few frames.
  void CloseMessages() {
    for (int i = 0; i < 20; ++i) {
      if (!Until([] { return MessageList::IsActive() && Clickable(MessageOKButton.get()); }, 60)) return;
      Click(*MessageOKButton);
      Frames(30);
    }
  }

 private:
  void Emit(const std::string& line) {
    const std::string scripted = std::to_string(loop_.framesPresented) + " " + line;
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(scripted + "\n", &events, &error)) << error;
    for (const ScriptEvent& e : events) ApplyScriptEvent(e, Input());
    lines_.push_back(scripted);
  }

  MainLoop loop_;
  std::vector<std::string> lines_;
  int stickX_ = 0, stickY_ = 0;
};

void SetUpPlayer(const TempDir& home) {
  WriteProfile(home, "Pad", 0);
  WriteSettingsNaming(home, "Pad");
}

TEST(GamepadRun, EveryScreenFromTheTitleToPlayAndTheInLevelMenuWithOnlyAController) {
  TempDir home;
  SetUpPlayer(home);
  std::string script;
  int frames = 0;
  {
    PadRun run(home);
    // The title's main menu, then the quest list.
    ASSERT_TRUE(run.Until([] { return On<Title>() && TitleState == kTitleMainMenu && Clickable(PlayButton.get()); }));
    ASSERT_TRUE(run.Click(*PlayButton));
    ASSERT_EQ(TitleState, kTitleQuestList);
    ASSERT_FALSE(TitleQuests.empty());
    ASSERT_TRUE(run.Until([] { return Clickable(TitleQuests.front().button.get()); }));
    ASSERT_TRUE(run.Click(*TitleQuests.front().button));
    // The first quest's map, with its story to close.
    ASSERT_TRUE(run.Until([] { return On<Quest>(); }));
    run.CloseMessages();
    ASSERT_TRUE(run.Until([] { return QuestState == kQuestOnMap && Clickable(NextButton.get()); }));
    ASSERT_TRUE(run.Click(*NextButton));
    // The level's intro: Start begins play.
    ASSERT_TRUE(run.Until([] { return On<Adventure>(); }));
    run.CloseMessages();
    ASSERT_TRUE(run.Until([] { return Adventure::FlowState == kFlowIntroPanel; }));
    run.Tap(kPadStart);
    EXPECT_GE(Adventure::FlowState, kFlowFadingIn);
    EXPECT_FALSE(Clickable(Adventure::ContinueButton.get())) << "Start on the intro only starts play";
    ASSERT_TRUE(run.Until([] { return Adventure::FlowState == kFlowPlaying; }));

    // Play: the stick runs the dog, the south button barks.
    DogCharacter* dog = nullptr;
    for (Character* c : CurrentMap->characters) {
      if (auto* d = dynamic_cast<DogCharacter*>(c)) dog = d;
    }
    ASSERT_NE(dog, nullptr);
    const float startX = dog->x;
    run.Stick(-1, 0);
    run.Frames(40);
    run.Stick(0, 0);
    EXPECT_LT(dog->x, startX - 20.0f);
    run.Tap(kPadSouth);
    EXPECT_GT(dog->barkTimer, 0.0f) << "the south button barks in play";

    // Start opens the in-level menu; "Continue" clicked with the south button
    // goes back to play.
    run.Tap(kPadStart);
    ASSERT_EQ(Adventure::LevelPaused, 1);
    ASSERT_TRUE(run.Until([] { return Clickable(Adventure::ContinueButton.get()); }));
    ASSERT_TRUE(run.Click(*Adventure::ContinueButton));
    EXPECT_EQ(Adventure::LevelPaused, 0);
    EXPECT_FALSE(Adventure::ContinueButton->inGui);
    // The east button opens it as Escape does, Start closes it again.
    run.Tap(kPadEast);
    EXPECT_EQ(Adventure::LevelPaused, 1);
    EXPECT_TRUE(Adventure::ContinueButton->inGui);
    run.Tap(kPadStart);
    EXPECT_EQ(Adventure::LevelPaused, 0);
    EXPECT_FALSE(Adventure::ContinueButton->inGui);
    EXPECT_EQ(Adventure::FlowState, kFlowPlaying);

    // Out through the menu: "Give Up", the map again, back to the title with
    // the east button, and the east button on the main menu quits.
    run.Tap(kPadStart);
    ASSERT_TRUE(run.Until([] { return Clickable(Adventure::GiveUpButton.get()); }));
    ASSERT_TRUE(run.Click(*Adventure::GiveUpButton));
    EXPECT_EQ(Adventure::FlowState, kFlowLost);
    ASSERT_TRUE(run.Until([] { return On<Quest>() && QuestState == kQuestOnMap && TintRed.Value() == 255.0; }));
    run.CloseMessages();
    run.Tap(kPadEast);
    ASSERT_TRUE(run.Until([] { return On<Title>() && TitleState == kTitleMainMenu && Clickable(PlayButton.get()); }));
    run.Tap(kPadEast);
    EXPECT_TRUE(run.Until([] { return AppRunning == 0; }, 500)) << "the east button quits from the main menu";

    frames = run.FramesPresented();
    for (const std::string& line : run.Lines()) script += line + "\n";
  }
  // The level's result line, as the log has it.
  const std::string log = ReadFileBytes(home / "Fleecewick/Fleecewick.log");
  const size_t result = log.find("Fleecewick level: ");
  ASSERT_NE(result, std::string::npos) << log;
  const std::string resultLine = log.substr(result, log.find_first_of("\r\n", result) - result);
  EXPECT_NE(resultLine.find("result=lost"), std::string::npos) << resultLine;

  // The script is controller events only, and the game replays it to the
  // same end, taking no other event.
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.find(" joy_"), std::string::npos) << line;
  }
  TempDir again;
  SetUpPlayer(again);
  WriteFileBytes(again / "pad.txt", script);
  GameRun replay = RunGameProcess({"--headless", "--frames", "100000", "--home", again.path(), "--data",
                                   FLEECEWICK_DATA_DIR, "--input", again / "pad.txt", "--record",
                                   again / "taken.txt"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_NE(replay.out.find(resultLine), std::string::npos) << replay.out;
  EXPECT_NE(replay.out.find("Fleecewick headless: " + std::to_string(frames) + " frames presented"),
            std::string::npos)
      << replay.out << "\nin this process: " << frames;
  std::istringstream taken(ReadFileBytes(again / "taken.txt"));
  int events = 0;
  for (std::string line; std::getline(taken, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++events;
    EXPECT_NE(line.find(" joy_"), std::string::npos) << line;
  }
  EXPECT_GT(events, 20);
}

// A first player, with no profile yet, names it with the controller alone
// and goes on to the quest list; the stick leaves the pointer where it is
// while the name entry has it.
TEST(GamepadRun, AFirstPlayerNamesTheProfileWithOnlyAControllerAndReachesTheQuestList) {
  TempDir home;
  std::string script;
  int frames = 0;
  {
    PadRun run(home);
    ASSERT_TRUE(run.Until([] { return On<Title>() && TitleState == kTitleNameEntry; }));
    run.Frames(50);
    const int pointerX = PointerX, pointerY = PointerY;
    // "Jo": up brings up A, nine more make it J, the south button moves on
    // (right then has nothing to move on from); a second letter begun (down brings up a, up makes it b) and dropped
    // with left; then o, fourteen on from a, which Start takes as it stands.
    for (int i = 0; i < 10; ++i) run.Lean(0, -1);
    EXPECT_EQ(NameEntryChoice, 'J');
    run.Tap(kPadSouth);
    run.Lean(1, 0);  // nothing to move on from
    run.Lean(0, 1);
    EXPECT_EQ(PointerX, pointerX);
    EXPECT_EQ(PointerY, pointerY);
    run.Lean(0, -1);
    EXPECT_EQ(NameEntryChoice, 'b');
    run.Lean(-1, 0);
    EXPECT_EQ(ProfileNameInput, "J");
    EXPECT_EQ(NameEntryChoice, 0);
    for (int i = 0; i < 15; ++i) run.Lean(0, -1);
    EXPECT_EQ(NameEntryChoice, 'o');
    EXPECT_EQ(PointerX, pointerX);
    EXPECT_EQ(PointerY, pointerY);
    run.Tap(kPadStart);
    ASSERT_EQ(TitleState, kTitleMainMenu) << NameEntryNotice;
    EXPECT_EQ(Profile::ProfileName, "Jo");
    run.CloseMessages();

    // On through "Play" to the quest list, then back out with the east button.
    ASSERT_TRUE(run.Until([] { return TitleState == kTitleMainMenu && Clickable(PlayButton.get()); }));
    ASSERT_TRUE(run.Click(*PlayButton));
    ASSERT_EQ(TitleState, kTitleQuestList);
    ASSERT_FALSE(TitleQuests.empty());
    ASSERT_TRUE(run.Until([] { return Clickable(TitleQuests.front().button.get()); }));
    run.Tap(kPadEast);
    ASSERT_TRUE(run.Until([] { return TitleState == kTitleMainMenu && Clickable(PlayButton.get()); }));
    run.Tap(kPadEast);
    ASSERT_TRUE(run.Until([] { return AppRunning == 0; }, 500));
    frames = run.FramesPresented();
    for (const std::string& line : run.Lines()) script += line + "\n";
  }
  EXPECT_EQ(FileTypeOf(home / "Fleecewick/Profiles/Jo.usr"), 1);
  EXPECT_NE(ReadFileBytes(home / "Fleecewick/Fleecewick.ini").find("<profile name=\"Jo\"/>"), std::string::npos);

  // The real executable, from a fresh folder too, replays the script of
  // controller events alone to the same profile, taking nothing else.
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.find(" joy_"), std::string::npos) << line;
  }
  TempDir again;
  WriteFileBytes(again / "pad.txt", script);
  GameRun replay = RunGameProcess({"--headless", "--frames", "100000", "--home", again.path(), "--data",
                                   FLEECEWICK_DATA_DIR, "--input", again / "pad.txt", "--record",
                                   again / "taken.txt"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_NE(replay.out.find("Fleecewick headless: " + std::to_string(frames) + " frames presented"),
            std::string::npos)
      << replay.out << "\nin this process: " << frames;
  EXPECT_EQ(FileTypeOf(again / "Fleecewick/Profiles/Jo.usr"), 1);
  std::istringstream taken(ReadFileBytes(again / "taken.txt"));
  for (std::string line; std::getline(taken, line);) {
    if (line.empty() || line[0] == '#') continue;
    EXPECT_NE(line.find(" joy_"), std::string::npos) << line;
  }
}

}  // namespace

// Start-up hands the extras file's scaling choice to the display, and a game
// folder without the file leaves the default (the largest size that fits).
TEST(StartUpExtras, WholeNumberScalingFromTheExtrasFileReachesTheDisplay) {
  for (bool inFile : {true, false}) {
    SCOPED_TRACE(inFile ? "whole numbers asked for" : "no extras file");
    TempDir home;
    ASSERT_EQ(::mkdir((home.path() + "/Fleecewick").c_str(), 0755), 0);
    if (inFile) {
      std::ofstream(home.path() + "/Fleecewick/Fleecewick-extras.ini")
          << "<?xml version=\"1.0\"?>\r\n<extras>\r\n  <display whole_number_scaling=\"1\"/>\r\n</extras>\r\n";
    }
    SetWholeNumberScaling(!inFile);
    PadRun run(home);
    EXPECT_EQ(WholeNumberScaling(), inFile);
  }
}
