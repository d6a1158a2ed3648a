// Pixel tests of the SDL software renderer: draw into a real (offscreen when
// there is no X display) window, present, and read the frame back.
#include "platform/soft_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/builtin_font.h"
#include "platform/services.h"

namespace {

// The logical frame size the renderer is opened with and the hidden window is created at; Show()
// and At() rely on the frame read back being exactly kWidth by kHeight, with kWidth as the row
// stride.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The two renderers must agree within a few levels per channel.
constexpr int kTolerance = 3;

// Channels are kept as int, not uint8_t, so the differences taken in Near() can go negative before
// std::abs.
struct Rgb {
  int r, g, b;
};

// Reads the 0xAARRGGBB layout that Argb() writes and ignores alpha; for example 0xFF336699 gives
// (51, 102, 153).
Rgb RgbOf(uint32_t p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

::testing::AssertionResult Near(uint32_t pixel, Rgb want, int tolerance = kTolerance) {
  // Each channel must be within the tolerance on its own, inclusive, so a tolerance of 0 demands
  // an exact match; a failure reports both colours.
  const Rgb got = RgbOf(pixel);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b
                                       << ") want (" << want.r << "," << want.g << ","
                                       << want.b << ")";
}

// Inverse of RgbOf plus alpha. Arguments must stay in 0..255 or they spill into the next channel;
// Argb(128, 200, 100, 50) is 0x80C86432.
uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// An image made of rows of pixels, one frame unless more rows are given.
Image MakeImage(int width, int height, std::vector<uint32_t> pixels, bool filtered = false) {
  Image image;
  image.width = width;
  image.height = height;
  // Frames come from integer division: eight pixels for a 2x2 image give 2 frames, as
  // DrawsTheRequestedFrame relies on. A leftover that is not a whole frame is not counted.
  image.frames = static_cast<int>(pixels.size()) / (width * height);
  image.filtered = filtered;
  image.masked = false;
  image.pixels = std::move(pixels);
  return image;
}

Image SolidImage(int width, int height, uint32_t pixel) {
  return MakeImage(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, pixel));
}

DrawState StateWith(int blend, int r = 255, int g = 255, int b = 255, int alpha = 255) {
  // Defaults are white at full alpha, so an image draws in its own colours unless a test tints it;
  // every other DrawState field, such as the viewport and scale, keeps its default.
  DrawState s;
  s.blend = blend;
  s.r = r;
  s.g = g;
  s.b = b;
  s.alpha = static_cast<uint8_t>(alpha);
  return s;
}

class SoftRendererTest : public ::testing::Test {
 protected:
  // Without a usable DISPLAY the offscreen driver is chosen. The 0 passed to setenv lets an
  // SDL_VIDEODRIVER that is already set win. Failure leaves window_ null with a reason, so each
  // test skips in SetUp instead of failing.
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      skipReason_ = new std::string(std::string("SDL video: ") + SDL_GetError());
      return;
    }
    window_ = SDL_CreateWindow("soft renderer test", SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window_) {
      skipReason_ = new std::string(std::string("SDL_CreateWindow: ") + SDL_GetError());
      // Balances the init above, because TearDownTestSuite quits the subsystem only when a window
      // exists.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  static void TearDownTestSuite() {
    if (window_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Deleting a null skipReason_ is a no-op, so this runs whether or not setup failed.
    delete skipReason_;
    skipReason_ = nullptr;
  }

  void SetUp() override {
    if (!window_) GTEST_SKIP() << (skipReason_ ? *skipReason_ : "no window");
    // Each test gets a fresh renderer on the one shared window; a failed Open aborts the test
    // before its body runs.
    renderer_ = std::make_unique<SoftwareRenderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Open(window_, kWidth, kHeight, &error)) << error;
  }
  // The renderer is destroyed here so that the next test's renderer is the only one opened on the
  // shared window.
  void TearDown() override { renderer_.reset(); }

  // Fills the frame with one opaque colour.
  void Background(Rgb c) {
    // Drawn solid so every pixel is replaced, whatever the frame held before.
    renderer_->DrawRect(0, 0, kWidth, kHeight, StateWith(kBlendSolid, c.r, c.g, c.b));
  }
  // Presents and reads the frame back.
  void Show() {
    renderer_->Present(false);
    // ReadLastFrame gives the presented frame and fails before the first present. The size check
    // guards the indexing in At().
    ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
    ASSERT_EQ(frame_.size(), static_cast<size_t>(kWidth) * kHeight);
  }
  // No bounds check: x must be in 0..799 and y in 0..599.
  uint32_t At(int x, int y) const { return frame_[static_cast<size_t>(y) * kWidth + x]; }

  static SDL_Window* window_;
  static std::string* skipReason_;
  std::unique_ptr<SoftwareRenderer> renderer_;
  std::vector<uint32_t> frame_;
};

SDL_Window* SoftRendererTest::window_ = nullptr;
std::string* SoftRendererTest::skipReason_ = nullptr;

const Rgb kBlack{0, 0, 0};
// No channel of this backdrop is 0 or 255, so adding, multiplying and mixing each give a result
// distinct from both the source and the backdrop in the blend cases.
const Rgb kBack{100, 150, 200};

TEST_F(SoftRendererTest, NamesItselfAndTracksDeviceResets) {
  // The software renderer asks for no extra window flags. OnRenderReset marks the device unusable
  // until the renderer is closed and opened again.
  EXPECT_EQ(renderer_->Name(), "software");
  EXPECT_EQ(renderer_->WindowFlags(), 0u);
  EXPECT_TRUE(renderer_->DeviceUsable());
  renderer_->OnRenderReset();
  EXPECT_FALSE(renderer_->DeviceUsable());
  renderer_->Close();
  EXPECT_FALSE(renderer_->DeviceUsable());
  std::string error;
  ASSERT_TRUE(renderer_->Open(window_, kWidth, kHeight, &error)) << error;
  EXPECT_TRUE(renderer_->DeviceUsable());
}

TEST_F(SoftRendererTest, HasNoFrameBeforeTheFirstPresentAndClearsToBlack) {
  std::vector<uint32_t> pixels;
  EXPECT_FALSE(renderer_->ReadLastFrame(&pixels));
  Background(kBack);
  // Clear after Background must wipe the blue, so every presented pixel is opaque black,
  // 0xFF000000.
  renderer_->Clear();
  ASSERT_NO_FATAL_FAILURE(Show());
  for (uint32_t p : frame_) ASSERT_EQ(p, 0xFF000000u);
}

// The shown frame is read back only when asked for: it must stay what was
// presented while the next one is drawn, whether that starts with a clear or
// builds on it, and a frame shown again is the same.
TEST_F(SoftRendererTest, TheShownFrameStaysReadableWhileTheNextIsDrawn) {
  // Same stride as At(), but for any frame vector, because `shown` is read rather than frame_.
  auto pixelAt = [](const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * kWidth + x]; };
  std::vector<uint32_t> shown;
  renderer_->Clear();
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, 255, 0, 0));
  renderer_->Present(false);
  // Built on the shown frame: a green square beside the red one.
  renderer_->DrawRect(20, 0, 10, 10, StateWith(kBlendSolid, 0, 255, 0));
  // Read before presenting: the green square exists only in the frame being drawn and must not
  // show here.
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(pixelAt(shown, 25, 5), 0xFF000000u) << "the frame in progress leaked into the shown one";
  // The second present shows red and green together, because the green was drawn on top of the
  // frame the red was presented in.
  renderer_->Present(false);
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 5, 5), 0xFFFF0000u) << "a frame drawn over the last lost it";
  EXPECT_EQ(pixelAt(shown, 25, 5), 0xFF00FF00u);
  // Started with a clear: only the blue square; the shown frame keeps both.
  renderer_->Clear();
  renderer_->DrawRect(40, 0, 10, 10, StateWith(kBlendSolid, 0, 0, 255));
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 25, 5), 0xFF00FF00u);
  EXPECT_EQ(pixelAt(shown, 45, 5), 0xFF000000u);
  renderer_->Present(false);
  renderer_->Present(false);  // nothing drawn: the same frame again
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  // The red square from two presents ago is gone, because Clear began this frame.
  EXPECT_EQ(pixelAt(shown, 5, 5), 0xFF000000u);
  EXPECT_EQ(pixelAt(shown, 45, 5), 0xFF0000FFu);
  // Started by a picture drawn solid over the whole frame (as a backdrop is):
  // nothing of the last frame is needed, and it stays readable meanwhile.
  Image backdrop = SolidImage(kWidth, kHeight, 0xFF336699u);
  renderer_->DrawImage(backdrop, 0, 0, 0, StateWith(kBlendSolid));
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, 255, 255, 0));
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 45, 5), 0xFF0000FFu);
  renderer_->Present(false);
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 5, 5), 0xFFFFFF00u);
  EXPECT_EQ(pixelAt(shown, 45, 5), 0xFF336699u);
  // The whole frame through a viewport a pixel narrower builds on the last.
  DrawState narrower = StateWith(kBlendSolid, 0, 255, 0);
  // The rectangle covers the whole frame but the viewport leaves out column 799, so this draw may
  // not stand in for a clear; that column must keep the backdrop colour.
  narrower.viewW = kWidth - 1;
  renderer_->DrawRect(0, 0, kWidth, kHeight, narrower);
  renderer_->Present(false);
  ASSERT_TRUE(renderer_->ReadLastFrame(&shown));
  EXPECT_EQ(pixelAt(shown, 45, 5), 0xFF00FF00u);
  EXPECT_EQ(pixelAt(shown, kWidth - 1, 5), 0xFF336699u) << "the column outside the viewport lost the last frame";
}

TEST_F(SoftRendererTest, CountsTheDrawCallsOfEachFrame) {
  Image image = SolidImage(2, 2, 0xFFFFFFFFu);
  renderer_->Clear();
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid));
  renderer_->DrawImage(image, 20, 20, 0, StateWith(kBlendAlpha));
  renderer_->DrawOval(40, 40, 10, 10, StateWith(kBlendAlpha));
  renderer_->Present(false);
  // Clear, rectangle, image and oval make 4, so Clear counts as a draw call. The second present,
  // with nothing drawn since, gives 0: the count restarts at each present.
  EXPECT_EQ(renderer_->DrawCallsLastFrame(), 4);
  renderer_->Present(false);
  EXPECT_EQ(renderer_->DrawCallsLastFrame(), 0);
}

// One half-transparent pixel colour drawn in each mode over a known background.
TEST_F(SoftRendererTest, BlendModesCombineSourceAndFrame) {
  const Rgb src{200, 100, 50};
  const int a = 128;
  // f is 128/255, about 0.502. Alpha gives red 200*0.502 + 100*0.498 ≈ 150. Light gives blue
  // 50*0.502 + 200 ≈ 225, below the 255 cap. Shade ignores alpha: red 200*100/255 ≈ 78. Mask keeps
  // the texel because 128*255 is above one half (see the mask test) and draws it unmixed.
  const double f = a / 255.0;
  auto mix = [](double v) { return static_cast<int>(std::lround(v)); };
  struct Case {
    const char* name;
    int blend;
    Rgb want;
  };
  const Case cases[] = {
      {"mask keeps alpha above one half", kBlendMask, src},
      {"solid replaces", kBlendSolid, src},
      {"alpha mixes",
       kBlendAlpha,
       {mix(src.r * f + kBack.r * (1 - f)), mix(src.g * f + kBack.g * (1 - f)),
        mix(src.b * f + kBack.b * (1 - f))}},
      {"light adds",
       kBlendLight,
       {mix(src.r * f + kBack.r), mix(src.g * f + kBack.g), std::min(255, mix(src.b * f + kBack.b))}},
      {"shade multiplies",
       kBlendShade,
       {mix(src.r * kBack.r / 255.0), mix(src.g * kBack.g / 255.0), mix(src.b * kBack.b / 255.0)}},
  };
  // The 4x4 image at (50, 60) covers x 50..53 and y 60..63; columns 49 and 54 lie just outside it.
  Image image = SolidImage(4, 4, Argb(a, src.r, src.g, src.b));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Background(kBack);
    renderer_->DrawImage(image, 50, 60, 0, StateWith(c.blend));
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Near(At(51, 61), c.want));
    EXPECT_TRUE(Near(At(53, 63), c.want));
    EXPECT_TRUE(Near(At(49, 61), kBack));
    EXPECT_TRUE(Near(At(54, 61), kBack));
  }
}

TEST_F(SoftRendererTest, ColourTintsImagesAndShapesAndAlphaIsOpacity) {
  Image white = SolidImage(4, 4, 0xFFFFFFFFu);
  struct Case {
    const char* name;
    int what;  // 0 image, 1 rectangle, 2 oval
    int alpha;
  };
  // `what` selects the shape. The 12x12 oval at (96, 96) has its centre at (102, 102), so (101,
  // 102) is inside every shape and (95, 95) outside all of them.
  const Case cases[] = {{"image opaque", 0, 255}, {"image quarter", 0, 64},
                        {"rect opaque", 1, 255},  {"rect quarter", 1, 64},
                        {"oval opaque", 2, 255},  {"oval quarter", 2, 64}};
  const Rgb tint{255, 128, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Background(kBack);
    const DrawState s = StateWith(kBlendAlpha, tint.r, tint.g, tint.b, c.alpha);
    if (c.what == 0) renderer_->DrawImage(white, 100, 100, 0, s);
    if (c.what == 1) renderer_->DrawRect(100, 100, 4, 4, s);
    if (c.what == 2) renderer_->DrawOval(96, 96, 12, 12, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    // For quarter alpha, f = 64/255 ≈ 0.251 and red is 255*0.251 + 100*0.749 ≈ 139.
    const double f = c.alpha / 255.0;
    const Rgb want{static_cast<int>(std::lround(tint.r * f + kBack.r * (1 - f))),
                   static_cast<int>(std::lround(tint.g * f + kBack.g * (1 - f))),
                   static_cast<int>(std::lround(tint.b * f + kBack.b * (1 - f)))};
    EXPECT_TRUE(Near(At(101, 102), want));
    EXPECT_TRUE(Near(At(95, 95), kBack));
  }
}

TEST_F(SoftRendererTest, TransparentPixelsLeaveTheFrameAlone) {
  // Left column transparent (with a colour that would show), right opaque.
  Image image = MakeImage(2, 1, {0x00FF00FFu, 0xFFFFFFFFu});
  // Tolerance 0: even light mode, which adds, must leave the zero-alpha texel's pixel exactly at
  // the backdrop, while the opaque white texel beside it must change its pixel.
  for (int blend : {kBlendMask, kBlendAlpha, kBlendLight}) {
    SCOPED_TRACE(blend);
    Background(kBack);
    renderer_->DrawImage(image, 10, 10, 0, StateWith(blend));
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Near(At(10, 10), kBack, 0));
    EXPECT_FALSE(Near(At(11, 10), kBack));
  }
}

TEST_F(SoftRendererTest, MaskModeDropsPixelsAtOrBelowHalfAlpha) {
  // Texel alphas 255, 129, 128, 127; a pixel is kept while
  // texel alpha * drawing alpha is above one half.
  Image image = MakeImage(4, 1,
                          {Argb(255, 10, 20, 30), Argb(129, 10, 20, 30), Argb(128, 10, 20, 30),
                           Argb(127, 10, 20, 30)});
  struct Case {
    int drawAlpha;
    bool kept[4];
  };
  // Traced: at draw alpha 255, texel 128 gives 128/255 ≈ 0.502, kept, and 127 gives 0.498,
  // dropped. At draw alpha 128, texel 255 gives 0.502, kept, and 129 gives 129*128/65025 ≈ 0.254,
  // dropped. At 127 even texel 255 gives 0.498.
  const Case cases[] = {
      {255, {true, true, true, false}},
      {128, {true, false, false, false}},
      {127, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawAlpha);
    Background(kBack);
    renderer_->DrawImage(image, 200, 200, 0, StateWith(kBlendMask, 255, 255, 255, c.drawAlpha));
    // Shapes follow the same rule with a texel alpha of one.
    renderer_->DrawRect(300, 300, 2, 2, StateWith(kBlendMask, 10, 20, 30, c.drawAlpha));
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Kept pixels are drawn as they are, not mixed with the frame.
      EXPECT_TRUE(Near(At(200 + i, 200), c.kept[i] ? Rgb{10, 20, 30} : kBack, 0));
    }
    // The rectangle's texel alpha counts as 255, so it is kept exactly when drawAlpha is above
    // 127.
    EXPECT_TRUE(Near(At(300, 300), c.drawAlpha > 127 ? Rgb{10, 20, 30} : kBack, 0));
  }
}

TEST_F(SoftRendererTest, NegativeScaleMirrorsAboutTheHandle) {
  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  // 4x2: left half red, right half blue; the handle in the middle.
  Image image = MakeImage(4, 2, {red, red, blue, blue, red, red, blue, blue});
  // With the handle at (2, 1) and the image drawn at (100, 100), it covers x 98..101 and y
  // 99..100. Mirroring about the handle keeps that extent and swaps the halves horizontally; both
  // rows are identical, so a vertical mirror changes no colour.
  image.handleX = 2;
  image.handleY = 1;
  struct Case {
    float sx, sy;
    Rgb left, right;
  };
  const Case cases[] = {
      {1, 1, {255, 0, 0}, {0, 0, 255}},
      {-1, 1, {0, 0, 255}, {255, 0, 0}},
      {1, -1, {255, 0, 0}, {0, 0, 255}},
      {-1, -1, {0, 0, 255}, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy);
    Background(kBlack);
    DrawState s = StateWith(kBlendAlpha);
    s.scaleX = c.sx;
    s.scaleY = c.sy;
    renderer_->DrawImage(image, 100, 100, 0, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    // The same place every time: x 98..101, y 99..100.
    for (int y : {99, 100}) {
      EXPECT_TRUE(Near(At(98, y), c.left, 0));
      EXPECT_TRUE(Near(At(99, y), c.left, 0));
      EXPECT_TRUE(Near(At(100, y), c.right, 0));
      EXPECT_TRUE(Near(At(101, y), c.right, 0));
    }
    EXPECT_TRUE(Near(At(97, 99), kBlack, 0));
    EXPECT_TRUE(Near(At(102, 99), kBlack, 0));
    EXPECT_TRUE(Near(At(98, 98), kBlack, 0));
    EXPECT_TRUE(Near(At(98, 101), kBlack, 0));
  }
}

TEST_F(SoftRendererTest, VerticalMirrorSwapsRows) {
  Image image = MakeImage(1, 2, {0xFFFF0000u, 0xFF00FF00u});
  DrawState s = StateWith(kBlendAlpha);
  s.scaleY = -1;
  Background(kBlack);
  // With scaleY -1 the image extends upward from y 10: row 0, red, lands at y 9 and row 1, green,
  // at y 8.
  renderer_->DrawImage(image, 10, 10, 0, s);  // rows land at y 8 and 9
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_TRUE(Near(At(10, 8), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(10, 9), {255, 0, 0}, 0));
}

TEST_F(SoftRendererTest, ScaleStretchesAroundTheHandle) {
  // 2x2 checker, unfiltered, drawn three times wider and twice as tall with
  // the handle at its bottom-right corner.
  const uint32_t w = 0xFFFFFFFFu, k = 0xFF000000u;
  Image image = MakeImage(2, 2, {w, k, k, w});
  image.handleX = 2;
  image.handleY = 2;
  DrawState s = StateWith(kBlendAlpha);
  s.scaleX = 3;
  s.scaleY = 2;
  Background(kBack);
  // The image scaled to 6x4 ends at its handle (106, 104). For example, (103, 101) gives (3/3 +
  // 1/2) = 1, odd, so that pixel is black.
  renderer_->DrawImage(image, 106, 104, 0, s);  // covers x 100..105, y 100..103
  ASSERT_NO_FATAL_FAILURE(Show());
  for (int y = 100; y < 104; ++y) {
    for (int x = 100; x < 106; ++x) {
      const bool white = ((x - 100) / 3 + (y - 100) / 2) % 2 == 0;
      ASSERT_TRUE(Near(At(x, y), white ? Rgb{255, 255, 255} : kBlack, 0)) << x << "," << y;
    }
  }
  EXPECT_TRUE(Near(At(99, 100), kBack, 0));
  // (106, 103) and (100, 104) sit just past the right and bottom edges, checking that the stretch
  // does not overrun by a pixel.
  EXPECT_TRUE(Near(At(106, 103), kBack, 0));
  EXPECT_TRUE(Near(At(100, 104), kBack, 0));
}

TEST_F(SoftRendererTest, FilteredImagesBlendNeighbouringTexelsWhenScaled) {
  // Black and white texels stretched eight times: unfiltered gives a hard
  // edge, filtered a ramp across the middle with the ends unchanged.
  for (bool filtered : {false, true}) {
    SCOPED_TRACE(filtered);
    Image image = MakeImage(2, 1, {0xFF000000u, 0xFFFFFFFFu}, filtered);
    DrawState s = StateWith(kBlendAlpha);
    s.scaleX = 8;
    Background(kBack);
    // Scaled eight times, the two texels span x 100..115. The green channel must never fall from
    // left to right. Filtered drawing must give at least 4 levels strictly between 20 and 235;
    // unfiltered drawing must give none.
    renderer_->DrawImage(image, 100, 100, 0, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Near(At(100, 100), kBlack));
    EXPECT_TRUE(Near(At(115, 100), {255, 255, 255}));
    int between = 0;
    for (int x = 100; x < 116; ++x) {
      const int level = RgbOf(At(x, 100)).g;
      if (level > 20 && level < 235) ++between;
      if (x > 100) {
        EXPECT_GE(level, RgbOf(At(x - 1, 100)).g) << x;
      }
    }
    if (filtered) {
      EXPECT_GE(between, 4);
    } else {
      EXPECT_EQ(between, 0);
    }
  }
}

TEST_F(SoftRendererTest, DrawsTheRequestedFrame) {
  Image image = MakeImage(2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u});
  ASSERT_EQ(image.frames, 2);
  Background(kBack);
  renderer_->DrawImage(image, 10, 10, 1, StateWith(kBlendAlpha));
  renderer_->DrawImage(image, 20, 10, 0, StateWith(kBlendAlpha));
  // frames is 2, so index 2 is out of range and must draw nothing at (30, 10).
  renderer_->DrawImage(image, 30, 10, 2, StateWith(kBlendAlpha));  // no such frame
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_TRUE(Near(At(11, 11), {0, 255, 0}, 0));
  // (10, 12) is just below the 2x2 image at (10, 10), so it keeps the backdrop.
  EXPECT_TRUE(Near(At(10, 12), kBack, 0));
  EXPECT_TRUE(Near(At(21, 11), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(30, 10), kBack, 0));
}

TEST_F(SoftRendererTest, RectanglesNormaliseNegativeSizes) {
  struct Case {
    float x, y, w, h, sx, sy;
  };
  // All cover x 20..29, y 40..44.
  const Case cases[] = {{20, 40, 10, 5, 1, 1},   {30, 45, -10, -5, 1, 1},
                        {20, 40, 5, 5, 2, 1},    {30, 40, 5, 5, -2, 1},
                        {20, 45, 10, 5, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    Background(kBlack);
    DrawState s = StateWith(kBlendSolid, 0, 255, 0);
    s.scaleX = c.sx;
    s.scaleY = c.sy;
    renderer_->DrawRect(c.x, c.y, c.w, c.h, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    int filled = 0;
    for (int y = 30; y < 60; ++y) {
      for (int x = 10; x < 40; ++x) {
        const bool inside = x >= 20 && x < 30 && y >= 40 && y < 45;
        if (At(x, y) != 0xFF000000u) ++filled;
        ASSERT_TRUE(Near(At(x, y), inside ? Rgb{0, 255, 0} : kBlack, 0)) << x << "," << y;
      }
    }
    EXPECT_EQ(filled, 50);
  }
}

TEST_F(SoftRendererTest, ViewportClipsEveryKindOfDrawing) {
  Image image = SolidImage(40, 40, 0xFFFFFFFFu);
  Font font;
  // A glyph of 'x' with full coverage over 40x40, the same square as the rectangle and the image.
  font.glyphs['x'].present = true;
  font.glyphs['x'].advance = 40;
  font.glyphs['x'].width = 40;
  font.glyphs['x'].height = 40;
  font.glyphs['x'].coverage.assign(40 * 40, 255);
  DrawState s = StateWith(kBlendAlpha);
  s.viewX = 110;
  s.viewY = 120;
  s.viewW = 20;
  s.viewH = 10;
  // Each shape covers 100..139 x 100..139 and the viewport 110..129 x 120..129.
  for (int what = 0; what < 4; ++what) {
    SCOPED_TRACE(what);
    renderer_->Clear();
    if (what == 0) renderer_->DrawRect(100, 100, 40, 40, s);
    if (what == 1) renderer_->DrawImage(image, 100, 100, 0, s);
    if (what == 2) renderer_->DrawText("x", 100, 100, font, s);
    // The oval's circle, centred at (120, 120) with radius 60, contains the whole viewport region,
    // so a clipped oval must come out as the same straight-edged block as the other shapes.
    if (what == 3) renderer_->DrawOval(60, 60, 120, 120, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int y = 95; y < 145; ++y) {
      for (int x = 95; x < 145; ++x) {
        const bool inside = x >= 110 && x < 130 && y >= 120 && y < 130;
        ASSERT_TRUE(Near(At(x, y), inside ? Rgb{255, 255, 255} : kBlack, 0)) << x << "," << y;
      }
    }
  }
  // A viewport with nothing left of the frame draws nothing at all.
  DrawState empty = s;
  // A zero width, and a viewport starting at the right edge, both leave no overlap with the frame;
  // neither draw may touch a pixel.
  empty.viewW = 0;
  renderer_->Clear();
  renderer_->DrawRect(0, 0, kWidth, kHeight, empty);
  empty = s;
  empty.viewX = kWidth;
  renderer_->DrawRect(0, 0, kWidth, kHeight, empty);
  ASSERT_NO_FATAL_FAILURE(Show());
  for (uint32_t p : frame_) ASSERT_EQ(p, 0xFF000000u);
}

TEST_F(SoftRendererTest, OvalFillsTheInscribedEllipse) {
  struct Case {
    float x, y, w, h;
  };
  const Case cases[] = {{200, 200, 100, 60}, {400, 100, 31, 77}, {50, 400, 300, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    renderer_->Clear();
    renderer_->DrawOval(c.x, c.y, c.w, c.h, StateWith(kBlendAlpha, 255, 255, 0));
    ASSERT_NO_FATAL_FAILURE(Show());
    const double cx = c.x + c.w / 2.0, cy = c.y + c.h / 2.0;
    const double rx = c.w / 2.0, ry = c.h / 2.0;
    int wrong = 0;
    for (int y = static_cast<int>(c.y) - 2; y < c.y + c.h + 2; ++y) {
      for (int x = static_cast<int>(c.x) - 2; x < c.x + c.w + 2; ++x) {
        // Pixels are tested at their centres (+0.5) in radius-normalised distance. For 100x60, rx
        // is 50 and ry 30, so the tolerance band is 1/30 ≈ 0.033 on either side of the outline.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d = std::sqrt(dx * dx + dy * dy);
        const bool filled = At(x, y) != 0xFF000000u;
        // Within a pixel of the outline either answer is fine.
        const double margin = 1.0 / std::min(rx, ry);
        if (d < 1 - margin && !filled) ++wrong;
        if (d > 1 + margin && filled) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(Near(At(static_cast<int>(cx), static_cast<int>(cy)), {255, 255, 0}, 0));
    // The corners of the bounding box lie outside the inscribed ellipse, so they must stay black.
    EXPECT_TRUE(Near(At(static_cast<int>(c.x), static_cast<int>(c.y)), kBlack, 0));
    EXPECT_TRUE(Near(At(static_cast<int>(c.x + c.w) - 1, static_cast<int>(c.y + c.h) - 1), kBlack, 0));
  }
}

// A tiny font: 'A' a 3x4 full block drawn one right and two down from the pen,
// advance 5; 'B' a 2x2 half-coverage block, advance 4; nothing else.
Font TinyFont(bool withAtlas) {
  Font font;
  Glyph& a = font.glyphs['A'];
  a.present = true;
  a.advance = 5;
  a.offsetX = 1;
  a.offsetY = 2;
  a.width = 3;
  a.height = 4;
  a.coverage.assign(12, 255);
  Glyph& b = font.glyphs['B'];
  b.present = true;
  b.advance = 4;
  b.width = 2;
  b.height = 2;
  b.coverage.assign(4, 128);
  font.smooth = false;
  // With an atlas built the text takes the atlas path; without one, each glyph has its own
  // texture. Both are run so that both paths are checked.
  if (withAtlas) BuildFontAtlas(font);
  return font;
}

TEST_F(SoftRendererTest, TextAdvancesThePenAndSkipsMissingCharacters) {
  struct Case {
    const char* name;
    bool withAtlas;
    float scale;
  };
  const Case cases[] = {{"own glyph texture", false, 1},
                        {"font atlas", true, 1},
                        {"own glyph texture, doubled", false, 2},
                        {"font atlas, doubled", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Font font = TinyFont(c.withAtlas);
    DrawState s = StateWith(kBlendAlpha, 255, 0, 0);
    s.scaleX = s.scaleY = c.scale;
    renderer_->Clear();
    // 'C' and the byte 200 have no glyph: no drawing, no advance.
    renderer_->DrawText(std::string("AC\xC8") + "BA", 300, 300, font, s);
    ASSERT_NO_FATAL_FAILURE(Show());
    const int k = static_cast<int>(c.scale);
    // Traced at scale 1: 'A' at pen 300 fills x 301..303, y 302..305. 'C' and byte 200 add
    // nothing, so 'B' is at pen 305, fills 305..306, y 300..301, at 128 of red. The last 'A' is at
    // pen 309. At scale 2 every offset, size and advance doubles.
    const int bx = 300 + 5 * k;   // pen after 'A'
    const int a2x = bx + 4 * k;   // pen after 'B'
    auto isA = [&](int x, int y, int pen) {
      return x >= pen + k && x < pen + 4 * k && y >= 300 + 2 * k && y < 300 + 6 * k;
    };
    auto isB = [&](int x, int y) { return x >= bx && x < bx + 2 * k && y >= 300 && y < 300 + 2 * k; };
    for (int y = 296; y < 300 + 8 * k; ++y) {
      for (int x = 296; x < a2x + 6 * k; ++x) {
        Rgb want = kBlack;
        if (isA(x, y, 300) || isA(x, y, a2x)) want = {255, 0, 0};
        if (isB(x, y)) want = {128, 0, 0};
        ASSERT_TRUE(Near(At(x, y), want)) << x << "," << y;
      }
    }
  }
}

TEST_F(SoftRendererTest, ReopeningUploadsImagesAgain) {
  Image image = MakeImage(2, 1, {0xFFFF0000u, 0xFF00FF00u});
  Background(kBack);
  renderer_->DrawImage(image, 10, 10, 0, StateWith(kBlendAlpha));
  ASSERT_NO_FATAL_FAILURE(Show());
  ASSERT_TRUE(image.copy);
  // The first draw must have left a copy on the image; its generation is kept to compare with the
  // copy made after reopening.
  const uint64_t firstGeneration = image.copy->generation;

  renderer_->Close();
  std::string error;
  ASSERT_TRUE(renderer_->Open(window_, kWidth, kHeight, &error)) << error;
  Background(kBack);
  renderer_->DrawImage(image, 30, 10, 0, StateWith(kBlendAlpha));
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_TRUE(Near(At(30, 10), {255, 0, 0}, 0));
  EXPECT_TRUE(Near(At(31, 10), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(At(10, 10), kBack, 0));
  ASSERT_TRUE(image.copy);
  // After Close and Open the copy must be a different one, with a new generation, and belong to
  // the reopened renderer.
  EXPECT_NE(image.copy->generation, firstGeneration);
  EXPECT_EQ(image.copy->owner, renderer_.get());
}

TEST_F(SoftRendererTest, ReplacesCopiesOfOtherRenderers) {
  struct ForeignCopy : RendererCopy {};
  Image image = SolidImage(2, 2, 0xFF00FF00u);
  auto foreign = std::make_unique<ForeignCopy>();
  int otherRenderer = 0;
  // The owner is set to the address of a local int, which is no renderer, so the drawing must
  // replace the copy with one of its own.
  foreign->owner = &otherRenderer;
  image.copy = std::move(foreign);
  Background(kBack);
  renderer_->DrawImage(image, 10, 10, 0, StateWith(kBlendAlpha));
  ASSERT_NO_FATAL_FAILURE(Show());
  EXPECT_TRUE(Near(At(10, 10), {0, 255, 0}, 0));
  ASSERT_TRUE(image.copy);
  EXPECT_EQ(image.copy->owner, renderer_.get());
}

TEST_F(SoftRendererTest, CopiesMayOutliveOrPredeceaseTheRenderer) {
  // An image freed while the renderer is open, one freed after the renderer
  // is gone: neither may touch a destroyed SDL object (the sanitizers watch).
  auto early = std::make_unique<Image>(SolidImage(2, 2, 0xFFFFFFFFu));
  Image late = SolidImage(2, 2, 0xFFFFFFFFu);
  renderer_->DrawImage(*early, 0, 0, 0, StateWith(kBlendMask));  // with a mask copy
  renderer_->DrawImage(late, 0, 0, 0, StateWith(kBlendAlpha));
  // Freed while the renderer is still open, after its copy was made by a mask draw.
  early.reset();
  renderer_->Present(false);
  // The renderer is destroyed first; `late` still holds its copy and drops it afterwards.
  renderer_.reset();
  ASSERT_TRUE(late.copy);
  late.copy.reset();
}

TEST_F(SoftRendererTest, PresentLetterboxesIntoTheWindow) {
  SDL_SetWindowSize(window_, 1000, 600);
  SDL_PumpEvents();
  Background({255, 255, 255});
  renderer_->Present(false);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Pixels are compared only when the surface followed the resize and uses 4 bytes a pixel. The
  // 800x600 frame in a 1000x600 window scales by 1, leaving 100-pixel black bars on each side,
  // with the picture at x 100..899.
  if (surface && surface->w == 1000 && surface->h == 600 &&
      surface->format->BytesPerPixel == 4) {
    auto pixel = [&](int x, int y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      uint32_t p;
      std::memcpy(&p, row + x * 4, 4);
      uint8_t r, g, b;
      SDL_GetRGB(p, surface->format, &r, &g, &b);
      return Rgb{r, g, b};
    };
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    EXPECT_TRUE(same(pixel(50, 300), kBlack));
    EXPECT_TRUE(same(pixel(950, 300), kBlack));
    EXPECT_TRUE(same(pixel(500, 300), Rgb{255, 255, 255}));
    EXPECT_TRUE(same(pixel(101, 1), Rgb{255, 255, 255}));
    EXPECT_TRUE(same(pixel(98, 1), kBlack));
  } else {
    ADD_FAILURE() << "window surface did not follow the resize";
  }
  // The frame read back stays at the logical size.
  ASSERT_NO_FATAL_FAILURE(Show());
  // The frame read back keeps the logical size even when the window is wider.
  EXPECT_TRUE(Near(At(0, 0), {255, 255, 255}, 0));
  // The window is shared by every test of the suite, so the next test needs it back at its first
  // size.
  SDL_SetWindowSize(window_, kWidth, kHeight);
  SDL_PumpEvents();
}

}  // namespace
