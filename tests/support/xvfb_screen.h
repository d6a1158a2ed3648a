// A private X server (Xvfb) with a screen of a chosen size for window tests,
// whose screen is kept in a file, so a test reads what the server really
// shows, bars and all.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TempDir;

class XvfbScreen {
 public:
  // Starts the server; Running() tells whether it came up.
  XvfbScreen(int width, int height);
  ~XvfbScreen();
  XvfbScreen(const XvfbScreen&) = delete;
  XvfbScreen& operator=(const XvfbScreen&) = delete;

  bool Running() const { return pid_ > 0 && !display_.empty(); }
  // The value for DISPLAY, e.g. ":12".
  const std::string& DisplayName() const { return display_; }
  // Why the server is not running.
  const std::string& Failure() const { return failure_; }

  // The whole screen as 0xRRGGBB, row by row; false when it cannot be read.
  bool ReadScreen(std::vector<uint32_t>* pixels, int* width, int* height) const;
  // No window manager runs here: does what one does for a window that asks
  // for full screen, and moves the topmost shown window over the whole
  // screen; false when there is none.
  bool CoverScreenWithTopWindow() const;

 private:
  std::unique_ptr<TempDir> dir_;
  pid_t pid_ = -1;
  int width_, height_;
  std::string display_;
  std::string failure_;
};
