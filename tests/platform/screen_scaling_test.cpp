// The frame scaled into a real window on a private 1920x1080 X server, with
// each renderer: the picture is read back from the server's screen (bars,
// edges and sharpness by pixel) and the mouse is mapped through it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_scaling.h"
#include "platform/services.h"
#include "platform/window_backend.h"
#include "support/pin_libraries.h"
#include "support/sharpness.h"
#include "support/xvfb_screen.h"

namespace {

constexpr uint32_t kFill = 0xC8280A;   // the frame's colour
constexpr uint32_t kFirst = 0xFFFFFF;  // its top-left pixel
constexpr uint32_t kLast = 0x1040F0;   // its bottom-right pixel

TEST(ScreenScalingCheck, TellsSharpScalingFromPlainNearestAndPlainLinear) {
  EXPECT_TRUE(ScaledSharply(ScaleAlternatingLine(800, 1440, 2, true), 800, 1.8));
  EXPECT_TRUE(ScaledSharply(ScaleAlternatingLine(600, 1080, 2, true), 600, 1.8));
  EXPECT_FALSE(ScaledSharply(ScaleAlternatingLine(800, 1440, 1, false), 800, 1.8)) << "uneven widths";
  EXPECT_FALSE(ScaledSharply(ScaleAlternatingLine(800, 1440, 1, true), 800, 1.8)) << "blurred";
}

class ScreenScalingTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { screen_ = new XvfbScreen(1920, 1080); }
  static void TearDownTestSuite() {
    delete screen_;
    screen_ = nullptr;
  }

  void SetUp() override {
    if (!screen_->Running()) GTEST_SKIP() << screen_->Failure();
    for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? value : "");
      saved_.back().second.insert(0, value ? "=" : "");
    }
    setenv("DISPLAY", screen_->DisplayName().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("FLEECEWICK_MESSAGE_BOX", "stderr", 1);
    ResetServices();
    auto backend = WindowBackend::Create();
    backend_ = backend.get();
    InstallBackend(std::move(backend));
  }
  void TearDown() override {
    if (display_) CloseDisplay(display_);
    display_ = nullptr;
    ResetServices();
    for (const auto& [name, value] : saved_) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str() + 1, 1);
    }
  }

  // Opens the display with the renderer of the test, full screen or in a
  // window; skips the test when OpenGL cannot run here.
  void Open(bool fullScreen) {
    SelectRenderer(GetParam(), 0);
    display_ = OpenDisplay(800, 600, fullScreen ? 32 : 0, 0, 0);
    if (!display_ && GetParam() == 1) GTEST_SKIP() << "no OpenGL on this X server";
    ASSERT_NE(display_, nullptr);
    MakeDisplayCurrent(display_);
    if (GetParam() == 1) PinLoadedLibraries();
    if (fullScreen) {
      ASSERT_TRUE(screen_->CoverScreenWithTopWindow());
    }
  }
  bool Opened(bool fullScreen) {
    Open(fullScreen);
    return !IsSkipped() && !HasFatalFailure();
  }
  // Waits until the window (and what is drawn into it) has the size.
  void WaitForSize(int w, int h) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int ww = 0, wh = 0, dw = 0, dh = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      SDL_PumpEvents();
      SDL_GetWindowSize(backend_->Window(), &ww, &wh);
      backend_->ActiveRenderer()->DrawableSize(&dw, &dh);
      if (ww == w && wh == h && dw == w && dh == h) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the window is " << ww << "x" << wh << ", drawn " << dw << "x" << dh
                  << ", not " << w << "x" << h;
  }
  // Presents the frame until the screen shows `colour` at (x, y) (a driver may
  // take a frame or two to follow a change of the window's size), then keeps
  // the screen in `pixels_`.
  void PresentUntil(int x, int y, uint32_t colour) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      PresentFrame(0);
      SDL_PumpEvents();
      int w = 0, h = 0;
      if (screen_->ReadScreen(&pixels_, &w, &h) && w == 1920 && h == 1080 && At(x, y) == colour)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the screen never showed the frame";
  }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 1920 + x]; }
  // Black everywhere on the screen outside the rectangle.
  ::testing::AssertionResult BlackAround(int x0, int y0, int x1, int y1) const {
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
        if (At(x, y) != 0)
          return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << std::hex
                                               << At(x, y);
      }
    return ::testing::AssertionSuccess();
  }
  // The frame: one colour with distinct first and last pixels.
  void DrawMarkedFrame() {
    ClearScreen();
    SetBlendMode(kBlendSolid);
    SetDrawColour(kFill >> 16, kFill >> 8 & 255, kFill & 255);
    DrawRectAt(0, 0, 800, 600);
    SetDrawColour(kFirst >> 16, kFirst >> 8 & 255, kFirst & 255);
    DrawRectAt(0, 0, 1, 1);
    SetDrawColour(kLast >> 16, kLast >> 8 & 255, kLast & 255);
    DrawRectAt(799, 599, 1, 1);
  }
  // The mouse at window point (wx, wy) is at game pixel (gx, gy).
  ::testing::AssertionResult MouseMaps(int wx, int wy, int gx, int gy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(backend_->Window());
    e.motion.x = wx;
    e.motion.y = wy;
    SDL_PushEvent(&e);
    const int x = MouseXPos(), y = MouseYPos();
    if (x == gx && y == gy) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << wx << "," << wy << ") maps to (" << x << ","
                                         << y << "), not (" << gx << "," << gy << ")";
  }

  static XvfbScreen* screen_;
  std::vector<std::pair<std::string, std::string>> saved_;
  WindowBackend* backend_ = nullptr;
  Display* display_ = nullptr;
  std::vector<uint32_t> pixels_;
};

XvfbScreen* ScreenScalingTest::screen_ = nullptr;

TEST_P(ScreenScalingTest, FullScreenFillsTheScreensHeight) {
  if (!Opened(true)) return;
  WaitForSize(1920, 1080);
  DrawMarkedFrame();
  PresentUntil(240, 0, kFirst);
  // 1440x1080 from x = 240, the bars black to the last pixel.
  EXPECT_TRUE(BlackAround(240, 0, 1680, 1080));
  EXPECT_EQ(At(240, 0), kFirst);
  EXPECT_EQ(At(1679, 1079), kLast);
  for (auto [x, y] : {std::pair<int, int>{240, 540}, {1679, 540}, {960, 0}, {960, 1079},
                      {240, 1079}, {1679, 0}, {243, 3}})
    EXPECT_EQ(At(x, y), kFill) << x << "," << y;
  // The mouse at the picture's corners is at the frame's.
  EXPECT_TRUE(MouseMaps(240, 0, 0, 0));
  EXPECT_TRUE(MouseMaps(1679, 1079, 799, 599));
  EXPECT_TRUE(MouseMaps(960, 540, 400, 300));
  EXPECT_TRUE(MouseMaps(100, 1079, 0, 599)) << "on a bar: the nearest edge";
  // The game placing the pointer puts the real one on the picture.
  const std::pair<int, int> corners[][2] = {{{0, 0}, {240, 0}}, {{799, 599}, {1679, 1079}}};
  for (const auto& corner : corners) {
    MoveMousePointer(corner[0].first, corner[0].second);
    int x = -1, y = -1;
    SDL_GetGlobalMouseState(&x, &y);
    EXPECT_EQ(x, corner[1].first);
    EXPECT_EQ(y, corner[1].second);
  }
}

TEST_P(ScreenScalingTest, FullScreenScalesSharply) {
  if (!Opened(true)) return;
  WaitForSize(1920, 1080);
  Image board;
  board.width = 800;
  board.height = 600;
  board.masked = false;
  board.filtered = false;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) board.pixels.push_back((x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  ClearScreen();
  SetBlendMode(kBlendSolid);
  SetDrawColour(255, 255, 255);
  DrawImageAt(&board, 0, 0, 0);
  PresentUntil(240, 0, 0xFFFFFF);
  std::vector<int> row, column;
  for (int x = 240; x < 1680; ++x) row.push_back(At(x, 540) >> 8 & 255);
  for (int y = 0; y < 1080; ++y) column.push_back(At(249, y) >> 8 & 255);
  EXPECT_TRUE(ScaledSharply(row, 800, 1.8)) << "across";
  EXPECT_TRUE(ScaledSharply(column, 600, 1.8)) << "down";
}

TEST_P(ScreenScalingTest, WholeNumberScalingShowsTheFrameAtItsSize) {
  if (!Opened(true)) return;
  WaitForSize(1920, 1080);
  DrawMarkedFrame();
  PresentUntil(240, 0, kFirst);
  // From the next present on; what the larger picture covered becomes bars.
  SetWholeNumberScaling(true);
  PresentUntil(560, 240, kFirst);
  EXPECT_TRUE(BlackAround(560, 240, 1360, 840));
  EXPECT_EQ(At(1359, 839), kLast);
  EXPECT_EQ(At(561, 240), kFill);
  EXPECT_EQ(At(1358, 839), kFill);
  EXPECT_TRUE(MouseMaps(560, 240, 0, 0));
  EXPECT_TRUE(MouseMaps(1359, 839, 799, 599));
  SetWholeNumberScaling(false);
  PresentUntil(240, 0, kFirst);
  EXPECT_TRUE(BlackAround(240, 0, 1680, 1080));
  EXPECT_TRUE(MouseMaps(1679, 1079, 799, 599));
}

TEST_P(ScreenScalingTest, AResizedWindowIsLetterboxed) {
  if (!Opened(false)) return;
  SDL_SetWindowSize(backend_->Window(), 1000, 700);
  WaitForSize(1000, 700);
  int left = 0, top = 0;
  SDL_GetWindowPosition(backend_->Window(), &left, &top);
  ASSERT_LE(left + 1000, 1920);
  ASSERT_LE(top + 700, 1080);
  DrawMarkedFrame();
  // 933x700 from 33 pixels into the window.
  PresentUntil(left + 33, top, kFirst);
  EXPECT_EQ(At(left + 33, top), kFirst);
  EXPECT_EQ(At(left + 965, top + 699), kLast);
  for (int y : {0, 350, 699}) {
    EXPECT_EQ(At(left + 32, top + y), 0u) << y;
    EXPECT_EQ(At(left + 966, top + y), 0u) << y;
    EXPECT_EQ(At(left, top + y), 0u) << y;
    EXPECT_EQ(At(left + 999, top + y), 0u) << y;
  }
  EXPECT_EQ(At(left + 34, top + 350), kFill);
  EXPECT_EQ(At(left + 964, top + 350), kFill);
  EXPECT_TRUE(MouseMaps(33, 0, 0, 0));
  EXPECT_TRUE(MouseMaps(965, 699, 799, 599));
  EXPECT_TRUE(MouseMaps(0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScreenScalingTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? "OpenGL" : "Software";
                         });

}  // namespace
