/*
 * Starts a private Xvfb server in a child process, learns its display number through a pipe, and
 * stops it when destroyed. The server draws its screen into an XWD file in the owned temporary
 * folder, which ReadScreen parses into 0xRRGGBB pixels. CoverScreenWithTopWindow connects as an X
 * client and stretches the topmost viewable window over the screen. Both need Running(), which
 * holds only once the constructor has received a display number; otherwise failure_ says why.
 */
#include "support/xvfb_screen.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/temp_dir.h"

XvfbScreen::XvfbScreen(int width, int height)
    : dir_(std::make_unique<TempDir>()), width_(width), height_(height) {
  // Without a folder the server would have nowhere to keep its screen file.
  if (dir_->path().empty()) {
    failure_ = "no temporary folder";
    return;
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    failure_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // pipe() sets no close-on-exec flag, so this write end stays open in the server after exec and
  // its number is passed with -displayfd.
  const std::string fd = std::to_string(fds[1]);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(fds[0]);
    // The server's own output goes to /dev/null so it does not mix with the test's.
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, 0);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    // The screen lives in DIR/Xvfb_screen0, an XWD file the server draws into.
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-fbdir",
             dir_->path().c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    failure_ = "cannot fork";
    return;
  }
  // The server writes its display number once it accepts clients.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The wait lasts at most 20 seconds; poll wakes every 200 ms so the deadline is checked even
  // while nothing arrives.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char c;
    // The parent closed its copy of the write end, so a server that exits without writing makes
    // read return 0 and ends the wait.
    if (::read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  // No digits arrived: the server is killed and reaped, and pid_ set to -1 so the destructor does
  // not kill it again.
  if (number.empty()) {
    failure_ = "Xvfb did not start (is it installed?)";
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  // Digits "12" give the display name ":12".
  display_ = ":" + number;
}

XvfbScreen::~XvfbScreen() {
  // pid_ stays positive only for a server that started and was not already reaped.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool XvfbScreen::CoverScreenWithTopWindow() const {
  if (!Running()) return false;
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return false;
  // top stays 0 when no child is viewable, and the method then returns false.
  Window root = 0, parent = 0, *children = nullptr, top = 0;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    // Children come bottom first.
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
        top = children[i];
    }
    // XQueryTree allocates the children list, which is released with XFree.
    if (children) XFree(children);
  }
  if (top) {
    XMoveResizeWindow(x, top, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    // XSync waits until the server has handled the move, so the window has its new size when the
    // method returns.
    XSync(x, False);
  }
  XCloseDisplay(x);
  return top != 0;
}

namespace {
uint32_t BigEndianWord(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  // Bytes 00 00 03 20 give 800.
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
}  // namespace

bool XvfbScreen::ReadScreen(std::vector<uint32_t>* pixels, int* width, int* height) const {
  if (!Running()) return false;
  const std::string file = ReadFileBytes(*dir_ / "Xvfb_screen0");
  // 100 bytes cover every header word read below, the last of which ends at byte 80.
  if (file.size() < 100) return false;
  // XWD header words (big-endian): 0 header size, 4 and 5 width and height,
  // 7 pixel byte order, 11 bits per pixel, 12 bytes per line, 14 to 16 the
  // colour masks, 19 colour map entries (12 bytes each) before the pixels.
  const uint32_t headerSize = BigEndianWord(file, 0);
  const int w = static_cast<int>(BigEndianWord(file, 4 * 4));
  const int h = static_cast<int>(BigEndianWord(file, 5 * 4));
  const uint32_t byteOrder = BigEndianWord(file, 7 * 4);
  const uint32_t bitsPerPixel = BigEndianWord(file, 11 * 4);
  const size_t bytesPerLine = BigEndianWord(file, 12 * 4);
  const uint32_t redMask = BigEndianWord(file, 14 * 4);
  const uint32_t colours = BigEndianWord(file, 19 * 4);
  // Pixels begin after the header and the colour map; a 100-byte header with 0 colours puts them
  // at byte 100.
  const size_t start = headerSize + size_t{colours} * 12;
  // Only 32-bit pixels with red in bits 16 to 23 are accepted, and the size check keeps every row
  // read below inside the file.
  if (bitsPerPixel != 32 || redMask != 0xFF0000u || w <= 0 || h <= 0 ||
      start + bytesPerLine * static_cast<size_t>(h) > file.size())
    return false;
  pixels->resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(file.data()) + start + y * bytesPerLine;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row + x * 4;
      // Byte order 0 stores the least significant byte first, so the four bytes are put together
      // back to front; the mask then drops the top byte.
      const uint32_t v = byteOrder == 0
                             ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                             : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
      (*pixels)[static_cast<size_t>(y) * w + x] = v & 0xFFFFFFu;
    }
  }
  *width = w;
  *height = h;
  return true;
}

// SDL's X11 driver starts the D-Bus library (screen saver, input methods),
// which keeps a little memory until the process ends; the leak checker of the
// sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
