// The window backend with a real SDL window (SDL's offscreen driver when
// there is no X display): display set-up with both renderers, keys, typed
// text, the mouse through the letterbox, and screenshots.
#include "platform/window_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/display_setup.h"
#include "app/main_loop.h"
#include "core/event.h"
#include "ui/control.h"
#include "ui/gui.h"
#include "core/globals.h"
#include "platform/image_loading.h"
#include "platform/key_mapping.h"
#include "platform/services.h"
#include "support/pin_libraries.h"
#include "support/temp_dir.h"

namespace {
// A real SDL window backend is built fresh for each test and installed as the current backend;
// `backend` keeps a plain pointer to it after ownership passes to InstallBackend, so it is only
// valid until the next install or reset.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without an X display the offscreen driver still gives a window and renderer, so the tests
    // also run on machines with no screen.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("FLEECEWICK_MESSAGE_BOX", "stderr", 1);
    // An earlier case may have set this to force the software renderer; clearing it keeps that
    // choice from leaking into the next test.
    unsetenv("FLEECEWICK_NO_OPENGL");
    ResetServices();
    ResetGlobals();
    auto b = WindowBackend::Create();
    backend = b.get();
    InstallBackend(std::move(b));
  }
  void TearDown() override {
    // The display is closed before services and globals are reset.
    CloseOpenDisplay();
    ResetServices();
    ResetGlobals();
    unsetenv("FLEECEWICK_NO_OPENGL");
  }
  // A virtual game controller, taken even when the test's window has no
  // focus; null when SDL cannot make one.
  static SDL_Joystick* AttachController(int* index) {
    // Without this hint, joystick events would be dropped whenever the test's window lacks focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    *index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (*index < 0) return nullptr;
    SDL_Joystick* stick = SDL_JoystickOpen(*index);
    // A virtual device that cannot be opened is detached again, so no stray controller is left for
    // later tests.
    if (!stick) SDL_JoystickDetachVirtual(*index);
    return stick;
  }
  ModeInfo Open(int choice) {
    RendererChoice = choice;
    ModeInfo m = SetUpDisplay(800, 600, 0);
    if (m.driver < 0) ADD_FAILURE() << "no display: " << m.driver;
    // Only the OpenGL path (driver 1) pins the loaded libraries.
    if (m.driver == 1) PinLoadedLibraries();
    return m;
  }
  void Push(SDL_Event e) {
    // Every event kind pushed through here (key, text, mouse motion) keeps windowID in the same
    // place in SDL's event union, so writing it through `key` also sets it for the others.
    e.key.windowID = SDL_GetWindowID(backend->Window());
    SDL_PushEvent(&e);
  }
  void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  WindowBackend* backend = nullptr;
};
}  // namespace

TEST_F(WindowBackendTest, RendererChoiceOrdersTheAttempts) {
  struct Case {
    int choice;
    bool noGL;
    int driver;
    const char* line;
  };
  const Case cases[] = {
      {1, false, 1, " - Using OpenGL driver (800x600 Windowed)"},
      {0, false, 0, " - Using software driver (800x600 Windowed)"},
      {1, true, 0, " - Using software driver (800x600 Windowed)"},
  };
  for (const Case& c : cases) {
    // FLEECEWICK_NO_OPENGL overrides a choice of 1: the third case asks for OpenGL and still gets
    // the software driver.
    if (c.noGL) setenv("FLEECEWICK_NO_OPENGL", "1", 1);
    else unsetenv("FLEECEWICK_NO_OPENGL");
    ModeInfo m = Open(c.choice);
    EXPECT_EQ(m.driver, c.driver) << c.choice << " " << c.noGL;
    EXPECT_EQ(DisplayLine(m), c.line);
    EXPECT_EQ(OpenGLInUse, c.driver == 1 ? 1 : 0);
    ASSERT_NE(backend->Window(), nullptr);
    int w, h;
    SDL_GetWindowSize(backend->Window(), &w, &h);
    // A 1600x1200 window passes these checks; 1600x1000 fails the last one, since 2 != 1.
    EXPECT_EQ(w % 800, 0);
    EXPECT_EQ(h % 600, 0);
    EXPECT_EQ(w / 800, h / 600) << "a whole scale of the game's frame";
  }
}

TEST_F(WindowBackendTest, KeysAreReportedByVirtualKeyCode) {
  Open(0);
  struct Case {
    SDL_Scancode scancode;
    int code;
  };
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, 37},  {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
      {SDL_SCANCODE_DOWN, 40},  {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_A, 65},     {SDL_SCANCODE_Z, 90},      {SDL_SCANCODE_0, 48},
      {SDL_SCANCODE_9, 57},     {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_KP_0, 96},  {SDL_SCANCODE_KP_9, 105},  {SDL_SCANCODE_LSHIFT, 160},
      {SDL_SCANCODE_RALT, 165}, {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
      {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_RETURN, 13},
  };
  // Each key is checked both pressed and released, so a key that stuck down would show on the
  // release check.
  for (const Case& c : cases) {
    Key(c.scancode, true);
    EXPECT_EQ(IsKeyDown(c.code), 1) << SDL_GetScancodeName(c.scancode);
    Key(c.scancode, false);
    EXPECT_EQ(IsKeyDown(c.code), 0) << SDL_GetScancodeName(c.scancode);
  }
  // A scancode with no mapping gives 0 rather than some other key's code.
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_MUTE), 0);
}

TEST_F(WindowBackendTest, TypedTextBecomesEightBitCharacters) {
  Open(0);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC" "b");  // a, e acute, euro sign, b
  Push(e);
  // The text event is queued before the two key presses, and the typed characters come out in that
  // same order.
  Key(SDL_SCANCODE_BACKSPACE, true);
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(NextTypedChar(), 'a');
  EXPECT_EQ(NextTypedChar(), 0xE9);
  EXPECT_EQ(NextTypedChar(), 'b') << "the euro sign does not fit 8 bits";
  EXPECT_EQ(NextTypedChar(), 8);
  EXPECT_EQ(NextTypedChar(), 13);
  // An empty queue answers 0.
  EXPECT_EQ(NextTypedChar(), 0);
}

TEST_F(WindowBackendTest, MouseIsInGamePixelsWhateverTheWindowSize) {
  Open(0);
  SDL_SetWindowSize(backend->Window(), 1000, 600);  // bars left and right
  // Pumping lets the backend see the resize before any motion is pushed.
  SDL_PumpEvents();
  struct Case {
    int wx, wy, gx, gy;
  };
  // The window is 1000x600 and the game 800x600, so the scale is 1 with 100-pixel bars on each
  // side: window x 500 gives 500-100=400, 899 gives 799, and 0, which lies inside the left bar, is
  // held at the edge 0.
  const Case cases[] = {{500, 300, 400, 300}, {100, 0, 0, 0}, {899, 599, 799, 599}, {0, 10, 0, 10}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = c.wx;
    e.motion.y = c.wy;
    Push(e);
    EXPECT_EQ(MouseXPos(), c.gx) << c.wx << "," << c.wy;
    EXPECT_EQ(MouseYPos(), c.gy) << c.wx << "," << c.wy;
  }
  // Moving the pointer from the game is reported back in game pixels.
  MoveMousePointer(123, 45);
  EXPECT_EQ(MouseXPos(), 123);
  EXPECT_EQ(MouseYPos(), 45);
}

TEST_F(WindowBackendTest, FocusAndCloseEvents) {
  Open(0);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(backend->Window());
  SDL_PushEvent(&e);
  EXPECT_EQ(AppSuspended(), 1);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  EXPECT_EQ(AppSuspended(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(AppCloseRequested(), 1);
  // A close request is reported once; reading it clears it.
  EXPECT_EQ(AppCloseRequested(), 0);
}

TEST_F(WindowBackendTest, ScreenshotOfTheLastFrameWithEitherRenderer) {
  // One image, loaded once, drawn by both renderers in turn: a display set
  // up again with the other renderer needs no reloading.
  Image image;
  image.width = image.height = 8;
  image.handleX = image.handleY = 4;
  image.pixels.assign(64, 0xFF10E020u);
  // Software, OpenGL, then software again, each on a newly set-up display, all drawing the same
  // Image.
  for (int choice : {0, 1, 0}) {
    CloseOpenDisplay();
    Open(choice);
    ClearScreen();
    SetBlendMode(kBlendSolid);
    SetDrawColour(200, 40, 10);
    DrawRectAt(100, 100, 50, 50);
    SetDrawColour(255, 255, 255);
    DrawImageAt(&image, 300, 300, 0);
    PresentFrame(-1);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(dir / "shot.png", &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "shot.png", &bytes, 1 << 24));
    DecodedPicture picture;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), &picture, &error)) << error;
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // Pixel (120,120) lies inside the rectangle from 100 to 150; 200, 40 and 10 are 0xC8, 0x28 and
    // 0x0A. The index is y*800+x, and the mask drops the alpha byte.
    EXPECT_EQ(picture.pixels[120 * 800 + 120] & 0xFFFFFF, 0xC8280Au) << "choice " << choice;
    // (10,10) is outside everything drawn, so it keeps the black of ClearScreen.
    EXPECT_EQ(picture.pixels[10 * 800 + 10] & 0xFFFFFF, 0u);
    // The 8x8 image with handle (4,4) drawn at 300 covers 296 to 303, and the white draw colour
    // leaves its colour 0x10E020 unchanged.
    EXPECT_EQ(picture.pixels[300 * 800 + 300] & 0xFFFFFF, 0x10E020u) << "choice " << choice;
  }
}

TEST_F(WindowBackendTest, NoFrameNoScreenshot) {
  std::string error;
  TempDir dir;
  // With no display opened and no frame presented, the screenshot fails and says why.
  EXPECT_FALSE(backend->SaveScreenshot(dir / "shot.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(WindowBackendTest, ChannelsRunWithoutASoundDevice) {
  Sound s;
  s.sampleRate = 1000;
  // 50 samples at 1000 Hz; the loop below allows up to 100 waits of 10 ms, about one second, for
  // them to finish.
  s.samples.assign(50, 1000);  // 50 ms
  ChannelId c = AllocateChannel();
  CueOnChannel(&s, c);
  ResumeChannel(c);
  EXPECT_EQ(IsChannelPlaying(c), 1);
  for (int i = 0; i < 100 && IsChannelPlaying(c); ++i) {
    SleepMs(10);
    IsKeyDown(32);  // input queries pump events and move the channels along
  }
  EXPECT_EQ(IsChannelPlaying(c), 0);
}

TEST_F(WindowBackendTest, GamepadStickButtonAndUnplug) {
  Open(0);
  int index = -1;
  SDL_Joystick* stick = AttachController(&index);
  if (!stick) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  // The backend only picks up the new controller when events are pumped, which any input query
  // does.
  IsKeyDown(0);  // the backend sees the new controller and opens it
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  SDL_GameControllerUpdate();
  // 32767 is SDL's largest axis value, which reads back as full deflection, 1.0.
  EXPECT_NEAR(JoyXAxis(0), 1.0f, 1e-4);
  EXPECT_EQ(IsJoyButtonDown(0, 0), 1);
  EXPECT_EQ(JoyXAxis(1), 0.0f) << "only port 0 has a joystick";
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  // Pumping again lets the backend notice the detach.
  IsKeyDown(0);
  EXPECT_EQ(JoyXAxis(0), 0.0f) << "an unplugged controller rests";
  EXPECT_EQ(IsJoyButtonDown(0, 0), 0);
}

// The controller's buttons reach a screen through the frame loop: the south
// button clicks the GUI's button under the game's pointer, the east button is
// Escape.
TEST_F(WindowBackendTest, ControllerButtonsClickAndGoBackThroughTheFrameLoop) {
  Open(0);
  int index = -1;
  SDL_Joystick* stick = AttachController(&index);
  if (!stick) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();

  // A screen that is one big button, and counts the frames Escape is down.
  struct Probe : Event {
    void Update(float dt) override {
      GUI::UpdateAll(dt);
      escapes += IsEscapeDown();
    }
    int escapes = 0;
  };
  auto probe = std::make_unique<Probe>();
  Probe* screen = probe.get();
  CurrentScreen.Replace(std::move(probe));
  int clicks = 0;
  auto button = std::make_shared<Button>();
  button->width = 800;
  button->height = 600;
  button->onClick = [&clicks, &button] {
    ++clicks;
    button->enabled = 1;
  };
  GUI::Add(button);

  MainLoop loop;
  loop.Start();
  // Each step passes the loop until one more frame has been presented (at most 1000 passes), for
  // up to `limit` frames, and then checks `done` one last time.
  auto runUntil = [&loop](const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) {
      const int before = loop.framesPresented;
      for (int k = 0; k < 1000 && loop.framesPresented == before; ++k) loop.Pass();
    }
    return done();
  };
  auto press = [stick](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
  };
  // A condition that never holds simply runs five frames, long enough for the controller to be
  // opened.
  runUntil([] { return false; }, 5);  // the controller is seen and opened
  press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(runUntil([&clicks] { return clicks == 1; }));
  press(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(screen->escapes, 0);
  press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(runUntil([screen] { return screen->escapes > 0; }));
  press(SDL_CONTROLLER_BUTTON_B, false);
  // B gives an Escape, counted by the probe, and no further click.
  EXPECT_EQ(clicks, 1) << "the east button clicks nothing";
  press(SDL_CONTROLLER_BUTTON_START, true);
  // Start is checked as a button on port 0.
  EXPECT_TRUE(runUntil([] { return IsJoyButtonDown(kPadStart, 0) == 1; }));
  press(SDL_CONTROLLER_BUTTON_START, false);

  // The GUI and screen are cleared before the controller goes, so the button's callback and the
  // probe do not outlive the test.
  GUI::Clear();
  CurrentScreen.Clear();
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
}

TEST_F(WindowBackendTest, OnTheVirtualClockTimeAndSoundMoveOnlyBySleeping) {
  // The variable only matters when the backend is created, so it can be unset right after.
  setenv("FLEECEWICK_VIRTUAL_CLOCK", "1", 1);
  InstallBackend(WindowBackend::Create());
  unsetenv("FLEECEWICK_VIRTUAL_CLOCK");
  const int start = Milliseconds();
  // 30 ms of real time leaves the virtual clock where it was.
  SDL_Delay(30);
  EXPECT_EQ(Milliseconds(), start) << "real time passing does not count";
  Sound s;
  s.sampleRate = 1000;
  s.samples.assign(50, 1000);  // 50 ms
  ChannelId c = AllocateChannel();
  CueOnChannel(&s, c);
  ResumeChannel(c);
  // Only sleeping moves virtual time: after 40 ms the 50 ms sound still plays, and 20 ms more (60
  // in all) passes its end.
  SleepMs(40);
  IsKeyDown(32);
  EXPECT_EQ(Milliseconds(), start + 40);
  EXPECT_EQ(IsChannelPlaying(c), 1);
  SleepMs(20);
  EXPECT_EQ(IsChannelPlaying(c), 0) << "the sound ends after 50 ms of virtual time";
}

TEST_F(WindowBackendTest, ThePacedVirtualClockWaitsForRealTime) {
  setenv("FLEECEWICK_VIRTUAL_CLOCK", "1", 1);
  InstallBackend(WindowBackend::Create());
  // "1" gives a clock on which the game speed does not apply; "paced" below gives one on which it
  // does.
  EXPECT_TRUE(CurrentBackend()->VirtualClock()) << "the game speed does not apply";
  setenv("FLEECEWICK_VIRTUAL_CLOCK", "paced", 1);
  InstallBackend(WindowBackend::Create());
  unsetenv("FLEECEWICK_VIRTUAL_CLOCK");
  EXPECT_FALSE(CurrentBackend()->VirtualClock()) << "the game speed applies";
  const int start = Milliseconds();
  const Uint32 before = SDL_GetTicks();
  SDL_Delay(5);
  EXPECT_EQ(Milliseconds(), start) << "real time passing does not count";
  // Forty 1 ms sleeps move the clock by exactly 40, and each one also waits in real time, so at
  // least 40 real ticks pass.
  for (int i = 0; i < 40; ++i) SleepMs(1);
  EXPECT_EQ(Milliseconds(), start + 40);
  EXPECT_GE(SDL_GetTicks() - before, 40u) << "the sleeps waited for real time";
}
