/*
 * Opens the game's display by trying the two renderers in the order RendererChoice sets. Each try
 * closes any display opened earlier, looks for a usable mode, and opens it. The try reports the
 * outcome in `driver`: 0 for Direct3D7, 1 for OpenGL, -1 when opening failed and -2 when no mode
 * fits. OpenGLInUse and OpenedDisplay are shared state that the later calls here read.
 */
#include "app/display_setup.h"

#include "core/globals.h"
#include "platform/services.h"

int OpenGLInUse = 0;

namespace {
Display* OpenedDisplay = nullptr;
// Depths are tried from highest to lowest, and the first one the display offers is used.
const int kDepths[] = {32, 24, 16, 15};

bool TryFullScreenDepths(ModeInfo& mode) {
  for (int depth : kDepths) {
    mode.depth = depth;
    mode.fullScreen = 1;
    if (DisplayModeExists(mode.width, mode.height, depth, 0)) return true;
  }
  return false;
}

ModeInfo TryRenderer(int renderer, int success, int width, int height, int fullScreen) {
  CloseOpenDisplay();
  SelectRenderer(renderer, 2);
  ModeInfo mode = FindDisplayMode(width, height, fullScreen);
  // With no fitting mode, nothing is opened, and the display closed just above stays closed.
  if (mode.driver == -2) return mode;
  Display* display = OpenDisplay(mode.width, mode.height, mode.depth, -1, 2);
  if (!display) {
    mode.driver = -1;
  } else {
    OpenedDisplay = display;
    MakeDisplayCurrent(display);
    mode.driver = success;
  }
  return mode;
}
}  // namespace

// A window is only offered for a size that the display can also show.
ModeInfo FindDisplayMode(int width, int height, int fullScreen) {
  ModeInfo mode;
  mode.width = width;
  mode.height = height;
  // Full screen falls back to a window of the same size, and a window falls back to full screen.
  // For example, a full-screen 800x600 with no depth offered becomes an 800x600 window if one
  // exists, and otherwise gets driver -2.
  if (fullScreen == 1) {
    if (TryFullScreenDepths(mode)) return mode;
    mode.depth = 0;
    mode.fullScreen = 0;
    if (!DisplayModeExists(width, height, 0, 0)) mode.driver = -2;
    return mode;
  }
  mode.depth = 0;
  mode.fullScreen = 0;
  if (DisplayModeExists(width, height, 0, 0)) return mode;
  if (!TryFullScreenDepths(mode)) mode.driver = -2;
  return mode;
}

ModeInfo TryDirect3D7(int width, int height, int fullScreen) {
  return TryRenderer(kRendererDirect3D7, 0, width, height, fullScreen);
}

ModeInfo TryOpenGL(int width, int height, int fullScreen) {
  return TryRenderer(kRendererOpenGL, 1, width, height, fullScreen);
}

ModeInfo SetUpDisplay(int width, int height, int fullScreen) {
  OpenGLInUse = 0;
  ModeInfo mode;
  // If both renderers fail, the second try's result (-1 or -2) is returned. The input and random
  // setup below is then skipped, and OpenGLInUse stays 0.
  if (RendererChoice == 0) {
    mode = TryDirect3D7(width, height, fullScreen);
    if (mode.driver != 0) {
      mode = TryOpenGL(width, height, fullScreen);
      if (mode.driver != 1) return mode;
    }
  } else {
    mode = TryOpenGL(width, height, fullScreen);
    if (mode.driver != 1) {
      mode = TryDirect3D7(width, height, fullScreen);
      if (mode.driver != 0) return mode;
    }
  }
  OpenGLInUse = mode.driver == 1 ? 1 : 0;
  EnablePolledInput();
  EnableAutoMidHandle(1);
  HideMousePointer();
  SeedRandom(Milliseconds());
  return mode;
}

// OpenGL is always treated as still valid. For Direct3D7, the answer comes from asking whether its
// device is usable.
int DisplayStillValid() { return OpenGLInUse == 1 ? 1 : Direct3D7DeviceUsable(); }

void CloseOpenDisplay() {
  if (OpenedDisplay) {
    CloseDisplay(OpenedDisplay);
    OpenedDisplay = nullptr;
  }
}

// Example: an OpenGL full-screen 800x600 at depth 32 gives DriverText(1) followed by "(800x600x32
// Fullscreen)". A window omits the depth.
std::string DisplayLine(const ModeInfo& mode) {
  std::string line = DriverText(mode.driver) + "(" + IntToText(mode.width) + "x" +
                     IntToText(mode.height);
  if (mode.fullScreen == 1) {
    line += "x" + IntToText(mode.depth) + " Fullscreen";
  } else {
    line += " Windowed";
  }
  return line + ")";
}
