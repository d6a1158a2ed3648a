/*
 * Tests the main loop pass by pass on a headless backend whose clock the tests set by hand. A
 * recording screen, installed as the current screen, appends "name.Method" strings to the shared
 * Calls list and keeps every step it is given, so tests can check both step sizes and the order of
 * calls. Each test starts with Calls cleared, an 800x600 window open, screen "A" current and the
 * clock at 5000 when Start is called, so the first pass measures its elapsed time from 5000.
 * NextFrame runs passes until one more frame is presented.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display_setup.h"
#include "app/main_loop.h"
#include "support/headless_fixture.h"

namespace {
// Shared by every recording screen, so a replaced screen's calls and its successor's land in one
// list; SetUp clears it for each test.
std::vector<std::string> Calls;

// Records what the loop asks of it; optionally replaces itself on update.
class RecordingScreen : public Event {
 public:
  explicit RecordingScreen(std::string name) : name_(std::move(name)) {}
  // Ownership passes to CurrentScreen; the raw pointer returned is only a handle for the test to
  // read steps and set successor.
  static RecordingScreen* Create(const std::string& name) {
    auto s = std::make_unique<RecordingScreen>(name);
    RecordingScreen* raw = s.get();
    CurrentScreen.Replace(std::move(s));
    return raw;
  }
  void Update(float step) override {
    steps.push_back(step);
    Calls.push_back(name_ + ".Update");
    if (!successor.empty()) {
      // Copied first because Create replaces this screen, and successor is this screen's own
      // member.
      std::string next = successor;
      RecordingScreen::Create(next);
      return;  // this screen is being replaced: touch nothing more
    }
  }
  void Draw() override { Calls.push_back(name_ + ".Draw"); }
  void Suspend() override { Calls.push_back(name_ + ".Suspend"); }
  void Resume() override { Calls.push_back(name_ + ".Resume"); }
  std::vector<float> steps;
  std::string successor;

 private:
  std::string name_;
};

class Loop : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Calls.clear();
    FullScreen = 0;
    SetUpDisplay(800, 600, 0);
    screen = RecordingScreen::Create("A");
    // Set before Start so Start takes 5000 as the last time; the first pass's step is measured
    // from here.
    backend->SetClock(5000);
    loop.Start();
  }
  void TearDown() override {
    CloseOpenDisplay();
    HeadlessTest::TearDown();
  }
  // Runs passes until one more frame is presented.
  void NextFrame() {
    // Bounded at 1000 passes so a loop that never presents fails the assertion below instead of
    // hanging.
    int before = loop.framesPresented;
    for (int i = 0; i < 1000 && loop.framesPresented == before; ++i) loop.Pass();
    ASSERT_GT(loop.framesPresented, before);
  }
  MainLoop loop;
  RecordingScreen* screen = nullptr;
};
}  // namespace

// 25 ms since the start at 5000, at 10 ms a tick, is a step of 2.5; ActiveTime adds up the same
// steps.
TEST_F(Loop, StepIsElapsedTimeInTicks) {
  backend->SetClock(5025);
  loop.Pass();
  ASSERT_EQ(screen->steps.size(), 1u);
  EXPECT_FLOAT_EQ(screen->steps[0], 2.5f);
  EXPECT_FLOAT_EQ(ActiveTime, 2.5f);
}

TEST_F(Loop, TintMovesByTheSameStep) {
  // Over the 2.5-tick step red falls 2.5 × 5 = 12.5 from 255; green has no target and stays put.
  TintRed.SetTargetIn(0.0f, 51);  // -5 a tick
  backend->SetClock(5025);
  loop.Pass();
  EXPECT_FLOAT_EQ(TintRed.current, 255.0f - 12.5f);
  EXPECT_FLOAT_EQ(TintGreen.current, 255.0f);
}

// The first pass at 5010 is exactly one tick; at 5014 only 4 ms have passed, less than a tick, so
// the pass sleeps 1 ms and neither updates nor presents.
TEST_F(Loop, PassesCloserThanTenMillisecondsOnlySleep) {
  backend->SetClock(5010);
  loop.Pass();
  ASSERT_EQ(screen->steps.size(), 1u);
  backend->SetClock(5014);
  int slept = backend->SleptMs();
  loop.Pass();
  EXPECT_EQ(screen->steps.size(), 1u) << "nothing updated";
  EXPECT_EQ(backend->SleptMs(), slept + 1);
  EXPECT_EQ(backend->PresentedFrames(), 1);
}

// 3000 is before the start at 5000; after the reset, 3009 is still under a tick and 3010 gives
// exactly 1.0.
TEST_F(Loop, ClockGoingBackwardsRestartsTheFrameTimer) {
  backend->SetClock(3000);
  loop.Pass();  // resets lastTime to 3000 and sleeps
  EXPECT_TRUE(screen->steps.empty());
  backend->SetClock(3009);
  loop.Pass();
  EXPECT_TRUE(screen->steps.empty());
  backend->SetClock(3010);
  loop.Pass();
  ASSERT_EQ(screen->steps.size(), 1u);
  EXPECT_FLOAT_EQ(screen->steps[0], 1.0f);
}

// With no SetClock here the clock moves only while the loop waits, so each presented frame is due
// after exactly one tick.
TEST_F(Loop, VirtualTimeGivesExactlyOneTickPerFrame) {
  for (int i = 0; i < 5; ++i) NextFrame();
  ASSERT_EQ(screen->steps.size(), 5u);
  for (float s : screen->steps) EXPECT_EQ(s, 1.0f);
}

// Clearing both PointerDown and PointerArmed stands for a control consuming the click; holding the
// button then raises nothing until it is released, which rearms it.
TEST_F(Loop, PointerButtonMustBeReleasedAfterAConsumedClick) {
  Input().MouseButton(1, true);
  NextFrame();
  EXPECT_EQ(PointerDown, 1);
  PointerDown = 0;  // a control consumed the click
  PointerArmed = 0;
  NextFrame();
  EXPECT_EQ(PointerDown, 0) << "still held";
  EXPECT_EQ(PointerArmed, 0);
  Input().MouseButton(1, false);
  NextFrame();
  EXPECT_EQ(PointerArmed, 1);
  Input().KeyDown(KeyCodeAction);  // the action key is a pointer button too
  NextFrame();
  EXPECT_EQ(PointerDown, 1);
  Input().KeyUp(KeyCodeAction);
  // The action key is released in the same frame, so this PointerDown comes from joystick button 0
  // alone.
  Input().JoyButton(0, true);
  NextFrame();
  EXPECT_EQ(PointerDown, 1);
}

TEST_F(Loop, VirtualPointerMovesFourPixelsATickAndStopsAtTheEdge) {
  Input().MouseMoved(100, 200);
  NextFrame();
  EXPECT_EQ(PointerX, 100);
  Input().KeyDown(KeyCodeRight);
  // 100 ms is 10 ticks at 4 pixels each: x goes from 100 to 140, and the anchor keeps the 100
  // where virtual mode began.
  backend->SetClock(backend->Milliseconds() + 100);  // one 10-tick frame
  loop.Pass();
  EXPECT_EQ(VirtualPointer, 1);
  EXPECT_EQ(PointerAnchorX, 100);
  EXPECT_EQ(PointerX, 140);
  EXPECT_EQ(PointerY, 200);
  // A very long frame would carry the pointer far past the edge; it stops at ScreenWidth - 1, and
  // with up and left at 0, 0.
  backend->SetClock(backend->Milliseconds() + 100000);
  loop.Pass();
  EXPECT_EQ(PointerX, ScreenWidth - 1);
  Input().KeyUp(KeyCodeRight);
  Input().KeyDown(KeyCodeUp);
  Input().KeyDown(KeyCodeLeft);
  backend->SetClock(backend->Milliseconds() + 100000);
  loop.Pass();
  EXPECT_EQ(PointerX, 0);
  EXPECT_EQ(PointerY, 0);
}

TEST_F(Loop, MovingTheMouseEndsVirtualMode) {
  Input().MouseMoved(300, 300);
  NextFrame();
  Input().KeyDown(KeyCodeDown);
  NextFrame();
  EXPECT_EQ(VirtualPointer, 1);
  // One tick of the down key: 300 + 4.
  EXPECT_EQ(PointerY, 304);
  Input().KeyUp(KeyCodeDown);
  Input().MouseMoved(310, 300);
  NextFrame();
  EXPECT_EQ(VirtualPointer, 0);
  // The system pointer was put where the game pointer was, and the game
  // pointer follows the mouse from there.
  EXPECT_EQ(MouseXPos(), 300);
  EXPECT_EQ(MouseYPos(), 304);
  EXPECT_EQ(PointerX, 300);
  EXPECT_EQ(PointerY, 304);
}

TEST_F(Loop, JoystickDeadZone) {
  struct Case {
    float x, y;
    int left, right, up, down;
  };
  // Magnitudes of 0.1 on both axes give no direction while 0.11 does; negative y is up, positive y
  // is down.
  const Case cases[] = {
      {0.1f, 0.1f, 0, 0, 0, 0},      {-0.1f, -0.1f, 0, 0, 0, 0},
      {0.11f, 0.0f, 0, 1, 0, 0},     {-0.5f, 0.0f, 1, 0, 0, 0},
      {0.0f, -1.0f, 0, 0, 1, 0},     {0.0f, 0.2f, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Input().JoyAxes(c.x, c.y);
    NextFrame();
    EXPECT_EQ(MoveLeft, c.left) << c.x << "," << c.y;
    EXPECT_EQ(MoveRight, c.right) << c.x << "," << c.y;
    EXPECT_EQ(MoveUp, c.up) << c.x << "," << c.y;
    EXPECT_EQ(MoveDown, c.down) << c.x << "," << c.y;
  }
}

// Once left is bound to 'A', the default left key no longer moves left.
TEST_F(Loop, BindingsDecideTheDirections) {
  KeyCodeLeft = 'A';
  Input().KeyDown(kKeyLeft);
  NextFrame();
  EXPECT_EQ(MoveLeft, 0);
  Input().KeyDown('A');
  NextFrame();
  EXPECT_EQ(MoveLeft, 1);
}

// A replaced itself during Update, so the draw in that same frame goes to the new current screen
// B, never to A.
TEST_F(Loop, ScreenThatReplacesItselfIsNotDrawn) {
  screen->successor = "B";
  NextFrame();
  EXPECT_EQ(Calls, (std::vector<std::string>{"A.Update", "B.Draw"}));
  Calls.clear();
  NextFrame();
  EXPECT_EQ(Calls, (std::vector<std::string>{"B.Update", "B.Draw"}));
}

TEST_F(Loop, SuspendAndResumeOncePerFocusChange) {
  Input().SetSuspended(true);
  NextFrame();
  NextFrame();
  EXPECT_EQ(AppActive, 0);
  // Two frames suspended still give a single Suspend.
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "A.Suspend"), 1);
  // The screen changes while suspended; the new one gets Resume all the same.
  screen->successor = "B";
  NextFrame();
  Input().SetSuspended(false);
  NextFrame();
  EXPECT_EQ(AppActive, 1);
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "B.Resume"), 1);
  EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "A.Resume"), 0);
  // Frames go on while suspended, but active time does not: only the last
  // frame, after focus returned, counted.
  EXPECT_EQ(ActiveTime, 1.0f);
}

// No pass is run: losing focus clears held keys and mouse buttons at once.
TEST_F(Loop, FocusLossClearsHeldKeys) {
  Input().KeyDown(KeyCodeRight);
  Input().MouseButton(1, true);
  Input().SetSuspended(true);
  EXPECT_EQ(IsKeyDown(KeyCodeRight), 0);
  EXPECT_EQ(IsMouseDown(1), 0);
}

TEST_F(Loop, RegainedFocusWithALostDeviceSetsUpTheDisplayAgain) {
  // With this renderer, a device reported unusable while suspended leads to one more display
  // opening on regained focus, and still only one display is open.
  RendererChoice = 0;  // the second renderer is in use
  CloseOpenDisplay();
  SetUpDisplay(800, 600, 0);
  ASSERT_EQ(OpenGLInUse, 0);
  int opened = backend->DisplaysOpened();
  backend->SetDeviceUsable(false);
  Input().SetSuspended(true);
  NextFrame();
  Input().SetSuspended(false);
  NextFrame();
  EXPECT_EQ(backend->DisplaysOpened(), opened + 1);
  EXPECT_EQ(backend->OpenDisplays(), 1);
}

// The same focus loss with OpenGL opens no display again, even though the device is reported
// unusable.
TEST_F(Loop, OpenGLNeverReopensOnFocus) {
  RendererChoice = 1;
  CloseOpenDisplay();
  SetUpDisplay(800, 600, 0);
  ASSERT_EQ(OpenGLInUse, 1);
  int opened = backend->DisplaysOpened();
  backend->SetDeviceUsable(false);
  Input().SetSuspended(true);
  NextFrame();
  Input().SetSuspended(false);
  NextFrame();
  EXPECT_EQ(backend->DisplaysOpened(), opened);
}

TEST_F(Loop, CloseRequestEndsTheLoopAfterThatPass) {
  // One pass is enough; reading AppCloseRequested afterwards returns 0 because the loop's own read
  // cleared it.
  Input().RequestClose();
  loop.Pass();
  EXPECT_EQ(AppRunning, 0);
  EXPECT_EQ(AppCloseRequested(), 0) << "asking cleared the request";
}

TEST_F(Loop, KeyCaptureWaitsForTheNextKey) {
  std::vector<ScriptEvent> script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("50 key_down 65\n", &script, &error)) << error;
  backend->SetScript(script);
  // The key already down when capture starts is passed over; the scripted press of 65 that follows
  // is taken, and the request goes back to 0.
  Input().KeyDown(70);  // held before the capture: not taken
  KeyCaptureRequested = 3;
  NextFrame();
  EXPECT_EQ(CapturedKeyCode, 65);
  EXPECT_EQ(KeyCaptureRequested, 0);
}

// A player with only a controller is not stuck in a key binding: a button
// pressed during the wait ends it as Escape, which the options take as "keep
// the old key"; one held from before is no press.
TEST_F(Loop, AControllerButtonEndsTheKeyCaptureAsEscape) {
  std::vector<ScriptEvent> script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("50 joy_button_up 0\n60 joy_button_down 1\n70 key_down 65\n", &script, &error))
      << error;
  backend->SetScript(script);
  // Button 0 is held before the wait, so its scripted release ends nothing; the press of button 1
  // is what ends it, before key 65 arrives.
  Input().JoyButton(0, true);
  KeyCaptureRequested = 3;
  NextFrame();
  EXPECT_EQ(CapturedKeyCode, kKeyEscape);
  EXPECT_EQ(KeyCaptureRequested, 0);
  EXPECT_FALSE(Input().IsKeyDown(65)) << "the key after it is left for its frame";
}

TEST_F(Loop, PresentsWithoutVsyncInAWindowAndFullScreen) {
  // The backend records one sync value per present: the first frame windowed, the second after
  // FullScreen is set.
  NextFrame();
  FullScreen = 1;
  NextFrame();
  EXPECT_EQ(backend->PresentSyncs(), (std::vector<int>{-1, 0}));
}

TEST_F(Loop, FrameLimitEndsTheLoop) {
  // After the third presented frame AppRunning drops to 0; the 1000-pass cap only guards against a
  // loop that never stops.
  loop.framesLimit = 3;
  for (int i = 0; i < 1000 && AppRunning; ++i) loop.Pass();
  EXPECT_EQ(backend->PresentedFrames(), 3);
}
