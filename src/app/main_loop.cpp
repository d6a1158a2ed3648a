/*
 * Runs the game from the command line to exit. RunGame parses the arguments, checks the data,
 * home, input, level and record paths, and installs a headless or windowed backend. It then calls
 * StartUp, drives MainLoop::Pass until AppRunning drops, and calls ShutDown. StartUp finds the
 * application-data folder, loads files.xml, the messages, the settings and the extras, and sets up
 * the screen; it ends the program if files.xml or the message list does not load. Each Pass
 * handles suspend and resume, turns elapsed real time into a game step at the game speed, reads
 * pointer and direction input, and updates and draws the current screen, sharing global flags with
 * the rest of the game.
 */
#include "app/main_loop.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/display_setup.h"
#include "core/event.h"
#include "core/globals.h"
#include "core/logging.h"
#include "app/data_check.h"
#include "data/file_loader.h"
#include "screens/loading_event.h"
#include "persist/extras_file.h"
#include "persist/profile.h"
#include "persist/settings_file.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/input_recorder.h"
#include "platform/screen_scaling.h"
#include "platform/services.h"
#include "screens/level_run.h"
#include "ui/catalogue_seen_messages.h"
#include "ui/message_list.h"

namespace {
// Set from --home by RunGame before StartUp runs; while non-empty, AppDataFolder returns it as it
// is.
std::string AppDataOverride;

// Ends the program after a display set-up that found nothing to open.
void ReportDisplayFailure(const ModeInfo& mode) {
  ShowMessageBox("Error: Failed to select a graphics driver!", 1);
  // The log line tells a missing mode (driver -2) from a missing driver.
  Log(mode.driver == -2 ? " - Failed to select a graphics mode!"
                        : " - Failed to select a graphics driver!");
  EndProgram();
}

// Runs display set-up and adopts what it obtained.
void SetUpScreen() {
  Log("# Setting up screen");
  ModeInfo mode = SetUpDisplay(ScreenWidth, ScreenHeight, FullScreen);
  // Only -1 and -2 count as failure; otherwise the width, height and full-screen flag the set-up
  // actually obtained replace the requested ones.
  if (mode.driver == -1 || mode.driver == -2) ReportDisplayFailure(mode);
  ScreenWidth = mode.width;
  ScreenHeight = mode.height;
  FullScreen = mode.fullScreen;
  Log(DisplayLine(mode));
}
}  // namespace

void SetAppDataOverride(const std::string& folder) { AppDataOverride = folder; }

std::string AppDataFolder() {
  if (!AppDataOverride.empty()) return AppDataOverride;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; a relative or empty one falls through to HOME.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string base;
  if (home && home[0]) {
    base = home;
  } else if (const passwd* pw = ::getpwuid(::getuid())) {
    base = pw->pw_dir;
  }
  std::string folder = base + "/.local/share";
  // A fresh account may not have it yet; the game folder goes inside it.
  CreateFolder(folder, 1);
  return folder;
}

void StartUp(bool windowedSwitch) {
  SetWindowTitle("Fleecewick");
  // GameFolder must be set first: the log, the gamepad mappings, the settings and the extras are
  // all found inside it.
  GameFolder = AppDataFolder() + "/Fleecewick";
  CreateFolder(GameFolder, 0);
  LoadGamepadMappings(GameFolder + "/gamecontrollerdb.txt");
  LogFilePath = GameFolder + "/Fleecewick.log";
  // Both logs are emptied at each start, so they hold only this run.
  Logging::ClearLog(LogFilePath);
  Logging::ClearLog(GameFolder + "/Results.log");
  Log("# Fleecewick started " + CurrentDateText() + " " + CurrentTimeText());
  if (FileLoader::Read("files.xml") == 0) {
    ShowMessageBox("Error: 'files.xml' invalid!", 1);
    Log("# File 'files.xml' not valid!");
    EndProgram();
  }
  if (MessageList::Load("Data/messages.xml") == 0) {
    ShowMessageBox("Error: 'Data/messages.xml' invalid!", 1);
    Log("# File 'Data/messages.xml' not valid!");
    EndProgram();
  }
  // From here on profiles save and restore the catalogue's shown messages.
  InstallSeenMessages(std::make_unique<CatalogueSeenMessages>());
  // The settings, and through them the last player's profile.  A file that
  // exists but is not valid is replaced at shutdown.
  const std::string settings = GameFolder + "/Fleecewick.ini";
  // A missing settings file (type 0) is not logged; only one that exists and fails to read is.
  if (ReadSettings(settings) == 0 && FileTypeOf(settings) != 0)
    Log("# Options file not valid. Creating new settings.");
  ReadExtras(GameFolder + "/" + kExtrasFileName);
  SetWholeNumberScaling(Extras.wholeNumberScaling != 0);
  // The windowed switch overrides the saved full-screen setting before the screen is set up.
  if (windowedSwitch) FullScreen = 0;
  SetUpScreen();
  SetWindowIconFile("Data/icon.ico");
  LoadingEvent::Create();
}

void MainLoop::Start() {
  // With no carry, the first frame is due once 1000 hundredths of a millisecond of game time have
  // built up.
  lastTime_ = Milliseconds();
  carry_ = 0;
}

void MainLoop::Pass() {
  if (AppCloseRequested()) AppRunning = 0;

  // Suspend and Resume are each called once per change, since AppActive records which state was
  // last handled.
  if (AppSuspended()) {
    if (AppActive == 1) {
      if (CurrentScreen) CurrentScreen->Suspend();
      AppActive = 0;
    }
  } else if (AppActive == 0) {
    if (CurrentScreen) CurrentScreen->Resume();
    AppActive = 1;
    if (!DisplayStillValid()) RedoDisplaySetup = 1;
  }

  // The clock restarts after a display redo, so the time spent setting up is not run as game time.
  if (RedoDisplaySetup == 1) {
    RedoDisplaySetup = 0;
    SetUpScreen();
    lastTime_ = Milliseconds();
    carry_ = 0;
  }

  // Game time is real time at the game speed, in whole milliseconds, ten to
  // the tick.  The part of a millisecond not yet reached is carried to the
  // next frame, so a loop that looks every millisecond runs frames of exactly
  // one tick at every speed.
  int now = Milliseconds();
  // A clock reading below the last one restarts the count instead of giving a negative due.
  if (now < lastTime_) {
    lastTime_ = now;
    carry_ = 0;
  }
  // due is game time in hundredths of a millisecond. At 150 percent, 7 ms elapsed with no carry
  // gives 1050: a step of 10 / 10 = 1.0 tick, and 50 carried over.
  const long long due = static_cast<long long>(now - lastTime_) * speedPercent + carry_;
  // lastTime_ is kept, so the elapsed time keeps growing until a whole tick is due.
  if (due < 1000) {
    SleepMs(1);
    return;
  }
  float step = static_cast<float>(due / 100) / 10.0f;
  carry_ = static_cast<int>(due % 100);
  lastTime_ = now;
  // Frames still run while inactive; only ActiveTime stops.
  if (AppActive == 1) ActiveTime += step;

  if (KeyCaptureRequested != 0) {
    // A requested key capture blocks here before anything else runs this frame.
    CapturedKeyCode = WaitForKey();
    KeyCaptureRequested = 0;
  }

  if (autoplay) autoplay->Act();
  UpdatePointerButton();
  UpdateDirections();
  // Uses the Move flags just set, so the directions must be read first.
  UpdateGamePointer(step);

  TintRed.Update(step);
  TintGreen.Update(step);
  TintBlue.Update(step);

  if (CurrentScreen) CurrentScreen->Update(step);
  // Read again: a screen that replaced itself is drawn by its successor.
  if (CurrentScreen) CurrentScreen->Draw();
  PresentFrame(FullScreen == 1 ? 0 : -1);
  // Screens retired during Update are released only after the frame is drawn and presented.
  CurrentScreen.ReleaseRetired();

  ++framesPresented;
  if (framesLimit > 0 && framesPresented >= framesLimit) AppRunning = 0;
}

// After a consumer cleared PointerArmed, the button must be seen up once
// before it reports down again.
void MainLoop::UpdatePointerButton() {
  // Mouse button 1, the action key and the south button of pad 0 all count as the pointer button.
  PointerDown = (IsMouseDown(1) || IsKeyDown(KeyCodeAction) || IsJoyButtonDown(kPadSouth, 0)) ? 1 : 0;
  if (PointerArmed == 0) {
    if (PointerDown == 1) {
      PointerDown = 0;
    } else {
      PointerArmed = 1;
    }
  }
}

void MainLoop::UpdateDirections() {
  const float deadZone = 0.1f;
  // While PadDirectionsTaken is set, the stick is ignored and only the keys set the directions.
  const float joyX = PadDirectionsTaken ? 0.0f : JoyXAxis(0);
  const float joyY = PadDirectionsTaken ? 0.0f : JoyYAxis(0);
  // A stick value past 0.1 either way counts as held: -0.05 is ignored, -0.2 sets MoveLeft.
  MoveLeft = (IsKeyDown(KeyCodeLeft) || joyX < -deadZone) ? 1 : 0;
  MoveRight = (IsKeyDown(KeyCodeRight) || joyX > deadZone) ? 1 : 0;
  MoveUp = (IsKeyDown(KeyCodeUp) || joyY < -deadZone) ? 1 : 0;
  MoveDown = (IsKeyDown(KeyCodeDown) || joyY > deadZone) ? 1 : 0;
}

void MainLoop::UpdateGamePointer(float step) {
  // Any held direction switches to the virtual pointer and remembers where the mouse was.
  if (VirtualPointer == 0 && (MoveLeft || MoveRight || MoveUp || MoveDown)) {
    VirtualPointer = 1;
    PointerAnchorX = MouseXPos();
    PointerAnchorY = MouseYPos();
  }
  // Moving the real mouse off that anchor gives control back; the mouse is first moved to the
  // virtual pointer so it does not jump.
  if (VirtualPointer == 1 && (MouseXPos() != PointerAnchorX || MouseYPos() != PointerAnchorY)) {
    VirtualPointer = 0;
    MoveMousePointer(PointerX, PointerY);
  }
  if (VirtualPointer == 0) {
    PointerX = MouseXPos();
    PointerY = MouseYPos();
    return;
  }
  // Four pixels per tick, and each axis is clamped to 0 .. size - 1.
  const float speed = step * 4.0f;
  if (MoveLeft) {
    PointerX = TruncToInt(PointerX - speed);
    if (PointerX < 0) PointerX = 0;
  }
  if (MoveRight) {
    PointerX = TruncToInt(PointerX + speed);
    if (PointerX > ScreenWidth - 1) PointerX = ScreenWidth - 1;
  }
  if (MoveUp) {
    PointerY = TruncToInt(PointerY - speed);
    if (PointerY < 0) PointerY = 0;
  }
  if (MoveDown) {
    PointerY = TruncToInt(PointerY + speed);
    if (PointerY > ScreenHeight - 1) PointerY = ScreenHeight - 1;
  }
}

void ShutDown() {
  // The profile first, then the settings that name it.
  Profile::SaveProfile();
  WriteSettings(GameFolder + "/Fleecewick.ini");
  WriteExtras(GameFolder + "/" + kExtrasFileName);
  // Screens are cleared before the display they draw on is closed.
  CurrentScreen.Clear();
  CloseOpenDisplay();
}

namespace {
std::string Absolute(const std::string& path) {
  // Empty and absolute paths come back as given; if the working folder cannot be read, the
  // relative path comes back unchanged.
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  // Only a regular file (type 1) is read; a folder gets its own message, other failures use errno,
  // or ENOENT when errno is zero.
  if (!in || FileTypeOf(path) != 1) {
    *error = FileTypeOf(path) == 2 ? "it is a folder" : std::strerror(errno ? errno : ENOENT);
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) {
    *error = "read error";
    return false;
  }
  *text = all.str();
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "fleecewick: %s\n", message.c_str());
  // Every argument or file error ends RunGame with status 2 after one line on stderr.
  return 2;
}
}  // namespace

int RunGame(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, &cl, &error)) {
    return Fail(error + "\nTry 'fleecewick --help'.");
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("Fleecewick %s\n", FLEECEWICK_VERSION);
    return 0;
  }

  // The data check runs and returns its own status before any folder or backend is set up.
  if (!cl.check.empty()) return CheckDataFiles(cl.check, stdout);

  // The data folder must already exist as a folder, while the home folder is created if missing.
  if (!cl.data.empty() && FileTypeOf(Absolute(cl.data)) != 2) {
    return Fail("the data folder '" + cl.data + "' does not exist");
  }
  SetDataFolder(cl.data.empty() ? ChooseDataFolder() : Absolute(cl.data));

  if (!cl.home.empty()) {
    std::string home = Absolute(cl.home);
    if (!CreateFolder(home, 1)) {
      return Fail("cannot create the home folder '" + cl.home + "'");
    }
    SetAppDataOverride(home);
  }

  std::vector<ScriptEvent> events;
  if (!cl.inputFile.empty()) {
    std::string script;
    if (!ReadTextFile(Absolute(cl.inputFile), &script, &error)) {
      return Fail("cannot read the input file '" + cl.inputFile + "': " + error);
    }
    if (!ParseInputScript(script, &events, &error)) {
      return Fail(cl.inputFile + ":" + error);
    }
  }
  std::string level;
  if (!cl.levelFile.empty()) {
    level = Absolute(cl.levelFile);
    if (FileTypeOf(level) != 1) return Fail("cannot read the level file '" + cl.levelFile + "'");
  }
  std::unique_ptr<InputRecorder> recorder;
  if (!cl.recordFile.empty()) {
    // The recorder stamps input with the backend's presented-frame count, or 0 while no backend is
    // installed.
    recorder = InputRecorder::Open(
        Absolute(cl.recordFile),
        [] { return CurrentBackend() ? CurrentBackend()->FramesPresented() : 0; }, &error);
    if (!recorder) return Fail("cannot write the record file '" + cl.recordFile + "': " + error);
  }
  HeadlessBackend* headlessBackend = nullptr;
  if (cl.headless) {
    auto headless = std::make_unique<HeadlessBackend>();
    headlessBackend = headless.get();
    InstallBackend(std::move(headless));
  } else {
    InstallBackend(CreateWindowBackend());
  }
  // The script is handed over here but armed only after StartUp, just before the first frame.
  CurrentBackend()->SetScript(std::move(events));
  Input().SetObserver(recorder.get());
  LevelRunFile = level;

  StartUp(cl.windowed);
  MainLoop loop;
  loop.framesLimit = cl.frames;
  // On a virtual clock (headless runs) time is frames, not seconds to stretch.
  if (!CurrentBackend()->VirtualClock()) loop.speedPercent = Extras.gameSpeed;
  Autoplay autoplay;
  if (cl.autoplay) loop.autoplay = &autoplay;
  CurrentBackend()->ArmScript();
  loop.Start();
  while (AppRunning == 1) loop.Pass();
  // The recorder is detached before it is flushed, so nothing reaches it afterwards.
  Input().SetObserver(nullptr);
  if (recorder && !recorder->Flush()) {
    std::fprintf(stderr, "fleecewick: the record file '%s' could not be written whole\n",
                 cl.recordFile.c_str());
  }

  // A failed screenshot makes the exit status 1; ShutDown still runs.
  int status = 0;
  if (!cl.screenshot.empty()) {
    if (!CurrentBackend()->SaveScreenshot(Absolute(cl.screenshot), &error)) {
      std::fprintf(stderr, "fleecewick: no screenshot written: %s\n", error.c_str());
      status = 1;
    }
  }
  ShutDown();
  // What a script or a test needs to know about the run it drove.
  if (headlessBackend) std::printf("Fleecewick headless: %d frames presented\n", loop.framesPresented);
  // The backend goes last, after ShutDown has closed the display through it.
  InstallBackend(nullptr);
  return status;
}
