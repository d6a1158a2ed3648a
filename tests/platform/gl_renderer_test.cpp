// Pixel tests of the OpenGL frame renderer: draw into a real GL context (SDL's
// offscreen video driver when there is no display), present, read the frame
// back and look at single pixels.
#include "platform/gl_renderer.h"
#include "support/pin_libraries.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <cmath>
#include <string>
#include <vector>

#include "platform/services.h"

namespace {

// Logical frame size: the window is made at this size, Open is given it, each frame read back must
// hold exactly kWidth*kHeight pixels, and the resize tests put the window back to it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Channels are plain ints in 0..255, so cases can compute them, as in {f % 256, f / 256 * 100, 7}.
struct Rgb {
  int r, g, b;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// Packs alpha and colour as 0xAARRGGBB, the layout PixelIs unpacks; Argb(255, kRed) is 0xFFFF0000
// and Argb(0, kBlack) is 0.
uint32_t Argb(int a, Rgb c) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(c.r) << 16 |
         static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}

// One frame of solid colour per entry of `frames`, each w x h.
Image SolidFrames(int w, int h, const std::vector<uint32_t>& frames) {
  // Frames lie one after another in pixels, row-major, w*h each; for a 2x2 image of three colours
  // that is 12 pixels, with frame 1 at indices 4..7.
  Image image;
  image.width = w;
  image.height = h;
  image.frames = static_cast<int>(frames.size());
  for (uint32_t colour : frames) image.pixels.insert(image.pixels.end(), w * h, colour);
  return image;
}

// 4x4: red top-left, green top-right, blue bottom-left, white bottom-right
// quarters, handle in the middle.
Image Quarters() {
  // Pixels are pushed row by row, so index y*4+x holds the quarter colour of (x, y); the handle at
  // (2,2) centres the image on its drawing point, so drawn unscaled at (100,100) it spans pixels
  // 98..101 both ways.
  Image image;
  image.width = image.height = 4;
  image.handleX = image.handleY = 2;
  // Unfiltered, so scaled or mirrored drawings keep sharp borders between the quarters and single
  // pixels can be checked exactly.
  image.filtered = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      image.pixels.push_back(Argb(255, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite)));
  return image;
}

// All other DrawState fields keep their defaults; only blend, tint and drawing alpha are set, and
// alpha is narrowed to uint8_t, so it must stay within 0..255.
DrawState StateWith(int blend, Rgb colour = kWhite, int alpha = 255) {
  DrawState s;
  s.blend = blend;
  s.r = colour.r;
  s.g = colour.g;
  s.b = colour.b;
  s.alpha = static_cast<uint8_t>(alpha);
  return s;
}

// Every test in the suite shares one hidden SDL window made once, but gets its own renderer opened
// on it in SetUp and closed in TearDown, so no renderer state carries over between tests.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Only when neither an X11 nor a Wayland display is named does SDL fall back to its offscreen
    // driver; the last argument 0 keeps a driver already chosen in the environment.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Each failure below only records skipReason_ and leaves window_ null; SetUp then skips every
    // test, so a machine without video or OpenGL skips instead of failing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      skipReason_ = std::string("SDL video does not start: ") + SDL_GetError();
      return;
    }
    window_ = SDL_CreateWindow("gl renderer test", 0, 0, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      skipReason_ = std::string("SDL cannot make an OpenGL window: ") + SDL_GetError();
      return;
    }
    // Tell "no OpenGL on this machine" (skip) from "the renderer fails" (fail).
    SDL_GLContext probe = SDL_GL_CreateContext(window_);
    // The window is dropped here so that window_ stays null and marks the suite as skipped.
    if (!probe) {
      skipReason_ = std::string("SDL cannot make an OpenGL context: ") + SDL_GetError();
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return;
    }
    // Runs while the probe context is still alive; the probe is deleted right after, and the
    // renderers under test make their own contexts.
    PinLoadedLibraries();
    SDL_GL_DeleteContext(probe);
  }
  // Runs even after a skip, hence the null check; the subsystem started in SetUpTestSuite is shut
  // down once for the whole suite.
  static void TearDownTestSuite() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body too, and renderer_ stays null for TearDown.
    if (!window_) GTEST_SKIP() << skipReason_;
    renderer_ = CreateOpenGLRenderer();
    std::string error;
    // An ASSERT in SetUp ends the test here with the renderer's own error text, so a renderer that
    // fails to open fails the test instead of skipping it.
    ASSERT_TRUE(renderer_->Open(window_, kWidth, kHeight, &error)) << error;
  }
  void TearDown() override {
    // Null when SetUp skipped before creating a renderer.
    if (renderer_) renderer_->Close();
  }

  // Starts a frame filled with one colour.
  void Background(Rgb colour) {
    // A solid full-frame rectangle after the clear, so the background colour is exact and opaque
    // whatever Clear leaves.
    renderer_->Clear();
    renderer_->DrawRect(0, 0, kWidth, kHeight, StateWith(kBlendSolid, colour));
  }
  // Presents and reads the frame back.
  void Show() {
    renderer_->Present(false);
    // ReadLastFrame returns the frame just presented, which the tests below show stays true while
    // the next frame is being drawn.
    ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
    // The read is at the logical size, one uint32_t per pixel, whatever size the window has.
    ASSERT_EQ(frame_.size(), static_cast<size_t>(kWidth * kHeight));
  }
  ::testing::AssertionResult PixelIs(int x, int y, Rgb want, int tolerance = 0) const {
    // Row y starts at y*kWidth, with row 0 at the top of the frame; the viewport tests depend on
    // that.
    const uint32_t p = frame_[static_cast<size_t>(y) * kWidth + x];
    const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
    // Alpha must be exactly 255 while each channel may differ by up to tolerance; e.g. 151 against
    // a wanted 150 passes with tolerance 2 but not with 0.
    if ((p >> 24) == 255 && std::abs(r - want.r) <= tolerance &&
        std::abs(g - want.g) <= tolerance && std::abs(b - want.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << r << "," << g << "," << b << " alpha "
           << (p >> 24) << ", wanted " << want.r << "," << want.g << "," << want.b;
  }

  // Null means the suite is skipped; skipReason_ then says why.
  static SDL_Window* window_;
  static std::string skipReason_;
  std::unique_ptr<FrameRenderer> renderer_;
  // The last frame read back by Show or a direct ReadLastFrame; PixelIs indexes into it.
  std::vector<uint32_t> frame_;
};

SDL_Window* GlRendererTest::window_ = nullptr;
std::string GlRendererTest::skipReason_;

// One expected colour at one frame pixel, shared by the tables of cases below.
struct PixelCheck {
  int x, y;
  Rgb colour;
};

// other is never opened, so it also checks the refusals of a renderer that has no context.
TEST_F(GlRendererTest, NameWindowFlagsAndRefusals) {
  EXPECT_EQ(renderer_->Name(), "OpenGL");
  EXPECT_EQ(renderer_->WindowFlags(), static_cast<uint32_t>(SDL_WINDOW_OPENGL));
  auto other = CreateOpenGLRenderer();
  std::string error;
  // Opening on a null window must fail and fill in an error message.
  EXPECT_FALSE(other->Open(nullptr, kWidth, kHeight, &error));
  EXPECT_FALSE(error.empty());
  std::vector<uint32_t> pixels;
  EXPECT_FALSE(other->ReadLastFrame(&pixels)) << "not open";
  // renderer_ is open but has presented nothing, so there is still no last frame to read.
  EXPECT_FALSE(renderer_->ReadLastFrame(&pixels)) << "nothing presented yet";
}

// The white fill and the Clear share one frame, so what shows proves that Clear overwrites and
// leaves alpha 255, which PixelIs demands.
TEST_F(GlRendererTest, ClearIsBlackWithOpaqueAlpha) {
  Background(kWhite);
  renderer_->Clear();
  Show();
  EXPECT_TRUE(PixelIs(0, 0, kBlack));
  EXPECT_TRUE(PixelIs(799, 599, kBlack));
}

TEST_F(GlRendererTest, BlendModesOverKnownBackground) {
  // Background (100,150,200); an opaque (200,100,50) image at drawing alpha
  // 128, i.e. a = 128/255.
  struct Case {
    int blend;
    Rgb expected;
  } cases[] = {
      {kBlendMask, {200, 100, 50}},    // alpha 0.502 > 0.5: drawn, not blended
      {kBlendSolid, {200, 100, 50}},   // replaces
      {kBlendAlpha, {150, 125, 125}},  // src*a + dst*(1-a)
      {kBlendLight, {200, 200, 225}},  // src*a + dst
      {kBlendShade, {78, 59, 39}},     // src*dst
  };
  // One opaque 4x4 frame drawn at (10,10), covering pixels 10..13 in both directions.
  Image image = SolidFrames(4, 4, {Argb(255, {200, 100, 50})});
  for (const Case& c : cases) {
    SCOPED_TRACE("blend " + std::to_string(c.blend));
    Background({100, 150, 200});
    // Alpha 128 gives a = 0.502: alpha is 200*0.502+100*0.498 = 150, 100*0.502+150*0.498 = 125,
    // 50*0.502+200*0.498 = 125; light adds: 100+100 = 200, 50+150 = 200, 25+200 = 225; shade
    // ignores alpha: 200*100/255 = 78, 100*150/255 = 59, 50*200/255 = 39.
    renderer_->DrawImage(image, 10, 10, 0, StateWith(c.blend, kWhite, 128));
    Show();
    // A tolerance of 2 absorbs rounding in the blend arithmetic; the background checks below must
    // be exact.
    EXPECT_TRUE(PixelIs(11, 11, c.expected, 2));
    EXPECT_TRUE(PixelIs(13, 13, c.expected, 2));
    // (14,11) is the column just right of the image and (9,9) the pixel diagonally before it, so
    // neither may change in any mode.
    EXPECT_TRUE(PixelIs(14, 11, {100, 150, 200}));
    EXPECT_TRUE(PixelIs(9, 9, {100, 150, 200}));
  }
}

TEST_F(GlRendererTest, LightModeSaturates) {
  Background({200, 200, 200});
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendLight, {200, 100, 0}));
  Show();
  // Light adds without wrapping: 200+200 and 200+100 clamp to 255, while 200+0 stays 200.
  EXPECT_TRUE(PixelIs(5, 5, {255, 255, 200}, 1));
}

TEST_F(GlRendererTest, ColourAndAlphaApplyToEveryKindOfDrawing) {
  Image white = SolidFrames(8, 8, {Argb(255, kWhite)});
  Image grey = SolidFrames(8, 8, {Argb(255, {128, 128, 128})});
  Font font;
  // A single fully covered 8x8 'W' glyph, so the text case fills 20..27 like the image and
  // rectangle cases.
  font.glyphs['W'].present = true;
  font.glyphs['W'].width = font.glyphs['W'].height = 8;
  font.glyphs['W'].coverage.assign(64, 255);
  struct Case {
    const char* what;
    std::function<void(const DrawState&)> draw;
    Rgb colour;
    int alpha;
    Rgb expected;  // over a blue background, alpha blending
  } cases[] = {
      {"image, white leaves it", [&](const DrawState& s) { renderer_->DrawImage(grey, 20, 20, 0, s); },
       kWhite, 255, {128, 128, 128}},
      {"image tinted", [&](const DrawState& s) { renderer_->DrawImage(white, 20, 20, 0, s); },
       {255, 128, 0}, 255, {255, 128, 0}},
      {"image tinted and half seen", [&](const DrawState& s) { renderer_->DrawImage(grey, 20, 20, 0, s); },
       {255, 0, 255}, 64, {32, 0, 223}},
      {"rectangle", [&](const DrawState& s) { renderer_->DrawRect(20, 20, 8, 8, s); },
       {10, 20, 30}, 255, {10, 20, 30}},
      {"rectangle, quarter seen", [&](const DrawState& s) { renderer_->DrawRect(20, 20, 8, 8, s); },
       {200, 100, 0}, 64, {50, 25, 191}},
      {"oval", [&](const DrawState& s) { renderer_->DrawOval(16, 16, 16, 16, s); },
       {0, 200, 0}, 255, {0, 200, 0}},
      {"text", [&](const DrawState& s) { renderer_->DrawText("W", 20, 20, font, s); },
       {255, 255, 0}, 128, {128, 128, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Background(kBlue);
    // Each case tints, then blends over blue: grey 128 tinted (255,0,255) at alpha 64 (a = 0.251)
    // gives 128*0.251 = 32, 0, 32+255*0.749 = 223; the rectangle (200,100,0) at 64 gives 50, 25,
    // 191; yellow text at 128 gives 128, 128, 127.
    c.draw(StateWith(kBlendAlpha, c.colour, c.alpha));
    Show();
    // (23,23) lies inside every drawing (the oval's box is 16..31, centred on 24) and (30,30)
    // outside every one, including past the oval's edge on the diagonal.
    EXPECT_TRUE(PixelIs(23, 23, c.expected, 2));
    EXPECT_TRUE(PixelIs(30, 30, kBlue));
  }
}

TEST_F(GlRendererTest, MaskModeLeavesOutTexelsAtOrBelowHalfAlpha) {
  // Texel alphas 255, 128, 127, 0 in four columns, each drawn 4 pixels wide.
  Image image;
  image.width = 4;
  image.height = 1;
  image.filtered = false;
  // One row of four red texels whose alphas fall on either side of the half: 255, 128, 127 and 0.
  for (int a : {255, 128, 127, 0}) image.pixels.push_back(Argb(a, kRed));
  struct Case {
    int drawAlpha;
    Rgb columns[4];
  } cases[] = {
      {255, {kRed, kRed, kGreen, kGreen}},  // 128 is drawn fully, not blended
      {127, {kGreen, kGreen, kGreen, kGreen}},  // 1.0 * 127/255 is below the half
      {128, {kRed, kGreen, kGreen, kGreen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("drawing alpha " + std::to_string(c.drawAlpha));
    Background(kGreen);
    // Mask mode draws a texel at full strength only when texel alpha times drawing alpha exceeds
    // one half: at 255, 128/255 = 0.502 is drawn and 127/255 = 0.498 is not; at 128 only the
    // opaque texel passes, since 128*128/255² = 0.25.
    DrawState s = StateWith(kBlendMask, kWhite, c.drawAlpha);
    // Scale 4 makes each texel a 4x4 block, so columns start at 100, 104, 108 and 112; checking
    // each block's first and last pixel keeps filtering questions out.
    s.scaleX = s.scaleY = 4;
    renderer_->DrawImage(image, 100, 100, 0, s);
    Show();
    for (int col = 0; col < 4; ++col) {
      EXPECT_TRUE(PixelIs(100 + col * 4, 100, c.columns[col]));
      EXPECT_TRUE(PixelIs(103 + col * 4, 103, c.columns[col]));
    }
  }
}

TEST_F(GlRendererTest, TransparentBlackOfAPictureWithoutAlpha) {
  // What the loader makes of a picture without alpha: black became alpha 0.
  Image image;
  image.width = 3;
  image.height = 1;
  image.masked = true;
  image.filtered = false;
  // Both ends are alpha 0 and black, the middle is opaque red.
  image.pixels = {0x00000000u, Argb(255, kRed), 0x00000000u};
  struct Case {
    int blend;
    Rgb transparent;
  } cases[] = {
      {kBlendAlpha, kBlue},
      {kBlendMask, kBlue},
      {kBlendSolid, kBlack},  // no blending: even alpha-0 pixels replace
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("blend " + std::to_string(c.blend));
    Background(kBlue);
    renderer_->DrawImage(image, 50, 50, 0, StateWith(c.blend));
    Show();
    // Alpha and mask blending leave the blue background under alpha-0 texels, but solid copies
    // them, black RGB included.
    EXPECT_TRUE(PixelIs(50, 50, c.transparent));
    EXPECT_TRUE(PixelIs(51, 50, kRed));
    EXPECT_TRUE(PixelIs(52, 50, c.transparent));
  }
}

TEST_F(GlRendererTest, HandleAndScaleAndMirroring) {
  Image image = Quarters();
  const Rgb bg{40, 40, 40};
  struct Case {
    const char* what;
    float sx, sy, handleX, handleY;
    std::vector<PixelCheck> checks;
  } cases[] = {
      {"handle in the middle", 1, 1, 2, 2,
       {{98, 98, kRed}, {101, 98, kGreen}, {98, 101, kBlue}, {101, 101, kWhite},
        {97, 98, bg}, {102, 98, bg}, {98, 97, bg}, {98, 102, bg}}},
      {"mirrored left-right in the same place", -1, 1, 2, 2,
       {{98, 98, kGreen}, {101, 98, kRed}, {98, 101, kWhite}, {101, 101, kBlue},
        {97, 98, bg}, {102, 98, bg}}},
      {"mirrored upside down in the same place", 1, -1, 2, 2,
       {{98, 98, kBlue}, {101, 98, kWhite}, {98, 101, kRed}, {101, 101, kGreen},
        {98, 97, bg}, {98, 102, bg}}},
      {"mirrored about a corner handle", -1, 1, 0, 0,
       {{99, 100, kRed}, {96, 100, kGreen}, {99, 103, kBlue}, {96, 103, kWhite},
        {100, 100, bg}, {95, 100, bg}}},
      {"scaled 3 by 2 from the corner", 3, 2, 0, 0,
       {{100, 100, kRed}, {105, 103, kRed}, {106, 100, kGreen}, {111, 103, kGreen},
        {100, 104, kBlue}, {111, 107, kWhite}, {112, 100, bg}, {100, 108, bg}}},
      {"scaled with the handle kept on the spot", 2, 2, 2, 2,
       {{96, 96, kRed}, {99, 99, kRed}, {100, 96, kGreen}, {103, 103, kWhite},
        {95, 96, bg}, {104, 96, bg}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The handle moves with each case on the same image, so every drawing is anchored at
    // (100,100).
    image.handleX = c.handleX;
    image.handleY = c.handleY;
    Background(bg);
    DrawState s = StateWith(kBlendAlpha);
    s.scaleX = c.sx;
    s.scaleY = c.sy;
    // The handle lands on the drawing point and scaling and mirroring happen about it: scale 2
    // with handle (2,2) offsets by 4, spanning 96..103; scale -1 with handle (0,0) puts texel 0 at
    // 99 and texel 3 at 96; scale 3 by 2 from the corner spans 100..111 across and 100..107 down.
    renderer_->DrawImage(image, 100, 100, 0, s);
    Show();
    for (const PixelCheck& p : c.checks) EXPECT_TRUE(PixelIs(p.x, p.y, p.colour));
  }
}

// Each check runs on one frame index; the other two stacked frames must not bleed into it through
// bilinear filtering.
TEST_F(GlRendererTest, FilteredFramesDoNotBleedIntoTheirNeighbours) {
  // Stacked frames of one colour each, magnified with bilinear filtering:
  // every pixel must stay exactly that frame's colour.
  Image image = SolidFrames(2, 2, {Argb(255, kRed), Argb(255, kGreen), Argb(255, kBlue)});
  image.filtered = true;
  const Rgb colours[] = {kRed, kGreen, kBlue};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    Background(kBlack);
    DrawState s = StateWith(kBlendSolid);
    s.scaleX = s.scaleY = 8;
    // The fractional position and scale 8 give a 16-pixel square from (100.5,100.25); only pixels
    // 101..115 lie wholly inside it, so partly covered edge pixels are not checked.
    renderer_->DrawImage(image, 100.5f, 100.25f, f, s);
    Show();
    // ASSERT stops at the first bad pixel instead of reporting up to 225 failures per frame.
    for (int y = 101; y < 116; ++y)
      for (int x = 101; x < 116; ++x) ASSERT_TRUE(PixelIs(x, y, colours[f]));
  }
}

TEST_F(GlRendererTest, StripTallerThanOneTextureColumn) {
  // 300 frames of 64x62 do not fit above one another in any texture GL
  // offers here (16384 at most on llvmpipe), so they are laid out in columns.
  const int frames = 300;
  std::vector<uint32_t> colours;
  // Frame f is coloured (f % 256, f / 256 * 100, 7), so every frame differs: frame 263 is (7, 100,
  // 7), frame 150 is (150, 0, 7).
  for (int f = 0; f < frames; ++f) colours.push_back(Argb(255, {f % 256, f / 256 * 100, 7}));
  Image image = SolidFrames(64, 62, colours);
  // 300 frames of 62 rows need 18600 rows stacked; frames 0, 150, 263 and 299 sample the start,
  // the middle and the end.
  for (int f : {0, 150, 263, 299}) {
    SCOPED_TRACE("frame " + std::to_string(f));
    Background(kBlack);
    renderer_->DrawImage(image, 10, 10, f, StateWith(kBlendSolid));
    Show();
    const Rgb want{f % 256, f / 256 * 100, 7};
    EXPECT_TRUE(PixelIs(10, 10, want));
    // (73,71) is the last pixel of the 64x62 frame drawn at (10,10); (74,71) is the first column
    // past it.
    EXPECT_TRUE(PixelIs(73, 71, want));
    EXPECT_TRUE(PixelIs(74, 71, kBlack));
  }
}

TEST_F(GlRendererTest, ViewportClipsEveryKindOfDrawing) {
  Image image = SolidFrames(800, 600, {Argb(255, kRed)});
  Font font;
  font.glyphs['#'].present = true;
  font.glyphs['#'].width = 800;
  font.glyphs['#'].height = 600;
  // A single glyph as large as the frame, fully covered, so the text case paints everything the
  // viewport lets through.
  font.glyphs['#'].coverage.assign(800 * 600, 255);
  struct Case {
    const char* what;
    std::function<void(const DrawState&)> draw;
  } cases[] = {
      {"rectangle", [&](const DrawState& s) { renderer_->DrawRect(0, 0, 800, 600, s); }},
      {"image", [&](const DrawState& s) { renderer_->DrawImage(image, 0, 0, 0, s); }},
      {"oval", [&](const DrawState& s) { renderer_->DrawOval(-400, -300, 1600, 1200, s); }},
      {"text", [&](const DrawState& s) { renderer_->DrawText("#", 0, 0, font, s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Background(kBlack);
    DrawState s = StateWith(kBlendSolid, kRed);
    // Near the top, so that rows counted from the bottom would show.
    s.viewX = 10;
    s.viewY = 20;
    s.viewW = 30;
    s.viewH = 40;
    // The oval's box reaches 400 and 300 past every edge, so the ellipse covers the whole frame
    // and its outline never reaches the viewport.
    c.draw(s);
    Show();
    // The viewport is 30x40 at (10,20), so pixels 10..39 across and 20..59 down are red and the
    // ones just past each edge are black.
    EXPECT_TRUE(PixelIs(10, 20, kRed));
    EXPECT_TRUE(PixelIs(39, 59, kRed));
    EXPECT_TRUE(PixelIs(9, 20, kBlack));
    EXPECT_TRUE(PixelIs(10, 19, kBlack));
    EXPECT_TRUE(PixelIs(40, 59, kBlack));
    EXPECT_TRUE(PixelIs(39, 60, kBlack));
    // Measured from the bottom, the viewport would cover rows 540..579, which include row 560;
    // black here shows it is measured from the top.
    EXPECT_TRUE(PixelIs(20, 560, kBlack));
  }
}

TEST_F(GlRendererTest, ViewportOutsideTheFrameDrawsNothing) {
  Background(kBlack);
  DrawState s = StateWith(kBlendSolid, kRed);
  // Wholly to the right of the 800-pixel-wide frame.
  s.viewX = 900;
  renderer_->DrawRect(0, 0, 800, 600, s);
  s.viewX = 0;
  // Zero width at the origin: nothing may be drawn either.
  s.viewW = 0;
  renderer_->DrawRect(0, 0, 800, 600, s);
  Show();
  EXPECT_TRUE(PixelIs(0, 0, kBlack));
  EXPECT_TRUE(PixelIs(799, 599, kBlack));
}

TEST_F(GlRendererTest, OvalFillsTheInscribedEllipse) {
  struct Case {
    float w, h, sx, sy;
  } cases[] = {{40, 20, 1, 1}, {20, 20, 2, 1}};  // the same 40x20 box at (100,100)
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " scaled " + std::to_string(c.sx));
    Background(kBlack);
    DrawState s = StateWith(kBlendAlpha, kRed);
    s.scaleX = c.sx;
    s.scaleY = c.sy;
    // Both cases describe the same 40x20 box at (100,100); in the second a 20x20 oval is stretched
    // by scaleX 2 from its left edge.
    renderer_->DrawOval(100, 100, c.w, c.h, s);
    Show();
    // The ellipse is centred at (120,110) with radii 20 and 10; (105,102) has its pixel centre at
    // dx = -14.5, dy = -7.5, and 0.725² + 0.75² = 1.09 > 1 puts it outside, while (110,105) gives
    // 0.475² + 0.45² = 0.43, inside.
    for (PixelCheck p : std::vector<PixelCheck>{
             {120, 110, kRed}, {101, 110, kRed}, {138, 109, kRed}, {120, 101, kRed},
             {119, 118, kRed}, {110, 105, kRed},  // inside, near the outline
             {100, 100, kBlack}, {139, 100, kBlack}, {100, 119, kBlack}, {139, 119, kBlack},
             {105, 102, kBlack},  // just outside on the diagonal
             {99, 110, kBlack}, {140, 110, kBlack}, {120, 99, kBlack}, {120, 120, kBlack}})
      EXPECT_TRUE(PixelIs(p.x, p.y, p.colour));
  }
}

// Two glyphs and a half-covered one; 'x' is missing.
std::unique_ptr<Font> TinyFont(bool withAtlas) {
  // smooth is cleared before any glyph is set; 'x' is never set, so drawing it must neither draw
  // nor advance.
  auto font = std::make_unique<Font>();
  font->smooth = false;
  // Each glyph gets a w*h coverage bitmap of one value; e.g. 'C' is 2x2 at coverage 128.
  auto set = [&](unsigned char code, int w, int h, int advance, int ox, int oy, uint8_t cover) {
    Glyph& g = font->glyphs[code];
    g.present = true;
    g.width = w;
    g.height = h;
    g.advance = advance;
    g.offsetX = ox;
    g.offsetY = oy;
    g.coverage.assign(static_cast<size_t>(w) * h, cover);
  };
  set('A', 2, 3, 5, 1, 2, 255);
  set('B', 1, 1, 3, 0, 0, 255);
  set('C', 2, 2, 2, 0, 0, 128);
  // The space has no bitmap (width and height are left unset); the text tests only need its
  // advance.
  font->glyphs[' '].present = true;  // no bitmap, only an advance
  font->glyphs[' '].advance = 4;
  // With the atlas, the same glyphs come from one image; the parameterised text test runs both
  // ways and needs identical pixels.
  if (withAtlas) {
    // White with alpha = coverage, glyphs side by side with a gap.
    auto atlas = std::make_unique<Image>();
    atlas->width = 12;
    atlas->height = 3;
    atlas->masked = false;
    // Transparent white everywhere, so the gaps between glyphs contribute nothing.
    atlas->pixels.assign(12 * 3, 0x00FFFFFFu);
    int x = 0;
    for (unsigned char code : {'A', 'B', 'C'}) {
      const Glyph& g = font->glyphs[code];
      // The glyph's position in the atlas, keyed by the same code as its glyph.
      font->atlasX[code] = x;
      font->atlasY[code] = 0;
      for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx)
          atlas->pixels[gy * 12 + x + gx] =
              static_cast<uint32_t>(g.coverage[gy * g.width + gx]) << 24 | 0xFFFFFF;
      // A one-column gap after each glyph: 'A' at x 0, 'B' at 3, 'C' at 5, all within the 12-pixel
      // width.
      x += g.width + 1;
    }
    font->atlas = std::move(atlas);
  }
  return font;
}

// The bool parameter is passed to TinyFont: true draws text from the atlas, false from the glyph
// bitmaps.
class GlRendererTextTest : public GlRendererTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GlRendererTextTest, GlyphsAdvanceAndMissingOnesAreSkipped) {
  auto font = TinyFont(GetParam());
  struct Case {
    const char* text;
    float scale;
    std::vector<PixelCheck> checks;
  } cases[] = {
      // A at pen 50 covers (51..52, 62..64); x draws nothing and does not
      // advance; B at pen 55; A again at pen 58.
      {"AxBA", 1,
       {{51, 62, kRed}, {52, 64, kRed}, {50, 62, kBlack}, {53, 62, kBlack}, {51, 61, kBlack},
        {51, 65, kBlack}, {55, 60, kRed}, {54, 60, kBlack}, {56, 60, kBlack}, {59, 62, kRed},
        {60, 64, kRed}, {58, 62, kBlack}, {61, 62, kBlack}}},
      // Doubled: A covers (52..55, 64..69), pen 60; B (60..61, 60..61); pen
      // 66; A (68..71, 64..69).
      {"AxBA", 2,
       {{52, 64, kRed}, {55, 69, kRed}, {51, 64, kBlack}, {56, 64, kBlack}, {52, 63, kBlack},
        {52, 70, kBlack}, {60, 60, kRed}, {61, 61, kRed}, {62, 60, kBlack}, {68, 64, kRed},
        {71, 69, kRed}, {67, 64, kBlack}, {72, 64, kBlack}}},
      // A space advances without drawing; C is half covered.
      {"B C", 1, {{50, 60, kRed}, {57, 60, {128, 0, 0}}, {58, 61, {128, 0, 0}}, {59, 60, kBlack}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " scaled " + std::to_string(c.scale));
    Background(kBlack);
    DrawState s = StateWith(kBlendAlpha, kRed);
    s.scaleX = s.scaleY = c.scale;
    // Pen at (50,60) and red text, so covered pixels are (255,0,0) and half-covered ones about
    // (128,0,0), within tolerance 1.
    renderer_->DrawText(c.text, 50, 60, *font, s);
    Show();
    for (const PixelCheck& p : c.checks) EXPECT_TRUE(PixelIs(p.x, p.y, p.colour, 1));
  }
}

// The name generator labels the instances Atlas and GlyphBitmaps instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(FromGlyphsAndFromAtlas, GlRendererTextTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Atlas" : "GlyphBitmaps";
                         });

// Drawing through a viewport cuts the quads rather than the run: every pixel
// inside it must be the one the whole drawing gives, filtered or not, scaled,
// mirrored and at fractional places, and nothing may show outside it.
TEST_F(GlRendererTest, AViewportCutKeepsEveryPixelOfTheWholeDrawing) {
  Image pattern;
  pattern.width = 16;
  pattern.height = 12;
  pattern.frames = 1;
  // An off-centre handle, so that mirrored and scaled placements do not fall on whole pixels.
  pattern.handleX = 5;
  pattern.handleY = 3;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      pattern.pixels.push_back(Argb(255, {x * 16, y * 20, (x * 7 + y * 13) % 256}));
  auto font = TinyFont(false);
  for (bool filtered : {false, true}) {
    pattern.filtered = filtered;
    // Both passes draw the same calls; only the base state differs, with the viewport in the
    // second.
    auto draw = [&](const DrawState& base) {
      DrawState s = base;
      s.scaleX = -2.75f;
      s.scaleY = 3.5f;
      renderer_->DrawImage(pattern, 120.25f, 90.5f, 0, s);
      s.scaleX = 1.0f;
      s.scaleY = 1.0f;
      renderer_->DrawImage(pattern, 200, 100, 0, s);
      renderer_->DrawRect(60.5f, 70.25f, 300, 7.5f, s);
      renderer_->DrawText("ABBA", 80, 95, *font, s);
    };
    Background(kBlack);
    draw(StateWith(kBlendAlpha));
    Show();
    // A copy of the full drawing before frame_ is overwritten by the clipped pass.
    const std::vector<uint32_t> whole = frame_;
    DrawState cut = StateWith(kBlendAlpha);
    cut.viewX = 97;
    cut.viewY = 83;
    cut.viewW = 111;
    cut.viewH = 29;
    Background(kBlack);
    draw(cut);
    Show();
    int differ = 0, inside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The viewport 97..207 by 83..111, that is 111 x 29 pixels from (97,83).
        const bool in = x >= 97 && x < 208 && y >= 83 && y < 112;
        // Outside the viewport every pixel must match frame_[0], pixel (0,0), which lies outside
        // the viewport and keeps the black background.
        const uint32_t want = in ? whole[static_cast<size_t>(y) * kWidth + x] : frame_[0];
        if (in && want != frame_[0]) ++inside;
        if (frame_[static_cast<size_t>(y) * kWidth + x] != want) ++differ;
      }
    }
    // Counts viewport pixels that differ from the background, so the comparison proves something
    // only if enough of the drawing falls inside.
    EXPECT_GT(inside, 500) << "the viewport shows too little of the drawing to tell";
    EXPECT_EQ(differ, 0) << (filtered ? "filtered" : "unfiltered");
  }
}

TEST_F(GlRendererTest, ImagesSurviveReopeningAndOtherRenderers) {
  Image image = Quarters();
  auto drawAndCheck = [&](FrameRenderer& r) {
    r.Clear();
    r.DrawImage(image, 100, 100, 0, StateWith(kBlendSolid));
    r.Present(false);
    ASSERT_TRUE(r.ReadLastFrame(&frame_));
    EXPECT_TRUE(PixelIs(98, 98, kRed));
    EXPECT_TRUE(PixelIs(101, 101, kWhite));
  };
  drawAndCheck(*renderer_);
  ASSERT_TRUE(image.copy);
  // The renderer attaches a copy to the image on its first draw; its generation is remembered to
  // tell a new copy from the old one.
  const uint64_t firstGeneration = image.copy->generation;

  // Closing and opening again must give a new copy, not reuse the one made in the closed context.
  renderer_->Close();
  std::string error;
  ASSERT_TRUE(renderer_->Open(window_, kWidth, kHeight, &error)) << error;
  drawAndCheck(*renderer_);
  EXPECT_NE(image.copy->generation, firstGeneration);
  renderer_->Close();

  // A copy made by another renderer object.
  auto second = CreateOpenGLRenderer();
  ASSERT_TRUE(second->Open(window_, kWidth, kHeight, &error)) << error;
  drawAndCheck(*second);
  // After a second renderer object draws the image, the copy's owner is that renderer.
  EXPECT_EQ(image.copy->owner, second.get());

  // A copy of a different kind of renderer is replaced, not misread.
  struct OtherCopy : RendererCopy {
    int notATexture = 42;
  };
  // A copy of another RendererCopy type, with an owner that is not any renderer, must be replaced
  // when drawn.
  image.copy = std::make_unique<OtherCopy>();
  image.copy->owner = &image;
  drawAndCheck(*second);
  EXPECT_EQ(image.copy->owner, second.get());
  second->Close();

  // The image outlives every context; dropping its stale copy must not call GL.
  image.copy.reset();
}

TEST_F(GlRendererTest, ChangedPixelsAreUploadedAgain) {
  Image image = SolidFrames(4, 4, {Argb(255, kRed)});
  Background(kBlack);
  renderer_->DrawImage(image, 0, 0, 0, StateWith(kBlendSolid));
  Show();
  EXPECT_TRUE(PixelIs(1, 1, kRed));
  // Replaced in place, the copy made of the old pixels still attached.
  image.frames = 2;
  image.pixels = SolidFrames(4, 4, {Argb(255, kGreen), Argb(255, kBlue)}).pixels;
  ASSERT_TRUE(image.copy);
  Background(kBlack);
  // Frame 1 of the new pixels is blue; showing blue proves the pixels were uploaded again.
  renderer_->DrawImage(image, 0, 0, 1, StateWith(kBlendSolid));
  Show();
  EXPECT_TRUE(PixelIs(1, 1, kBlue));
}

// Each case draws one frame and compares DrawCallsLastFrame with the number of GL draw calls its
// case name implies.
TEST_F(GlRendererTest, DrawCallsAreBatchedPerAtlasPageBlendAndViewport) {
  Image a = SolidFrames(4, 4, {Argb(255, kRed)});
  Image b = SolidFrames(4, 4, {Argb(255, kGreen)});
  Image wide = SolidFrames(600, 600, {Argb(255, kBlue)});
  Image sharpA = SolidFrames(3, 3, {Argb(255, kRed)}), sharpB = SolidFrames(5, 5, {Argb(255, kBlue)});
  sharpA.filtered = sharpB.filtered = false;
  auto font = TinyFont(false);
  struct Case {
    const char* what;
    std::function<void()> draw;
    int calls;
  } cases[] = {
      {"100 draws of one image in one state",
       [&] {
         // Images 4 wide spaced 5 apart never overlap.
         for (int i = 0; i < 100; ++i) renderer_->DrawImage(a, i * 5.0f, 10, 0, StateWith(kBlendAlpha));
       },
       1},
      {"colour, alpha and scale do not break a run",
       [&] {
         for (int i = 0; i < 100; ++i) {
           DrawState s = StateWith(kBlendAlpha, {i, 255 - i, 7}, 100 + i);
           s.scaleX = (i % 2) ? -1.5f : 2.0f;
           renderer_->DrawImage(a, i * 5.0f, 10, 0, s);
         }
       },
       1},
      {"alternating small images share their atlas page",
       [&] {
         for (int i = 0; i < 100; ++i)
           renderer_->DrawImage(i % 2 ? a : b, i * 5.0f, 10, 0, StateWith(kBlendAlpha));
       },
       1},
      {"a large picture has a texture of its own",
       [&] {
         // Alternating with the 600x600 picture, which has its own texture, breaks every run: 100
         // calls.
         for (int i = 0; i < 100; ++i)
           renderer_->DrawImage(i % 2 ? a : wide, i % 2 ? i * 5.0f : 0.0f, 10, 0, StateWith(kBlendAlpha));
       },
       100},
      {"sprites, rectangles and ovals in one run",
       [&] {
         for (int i = 0; i < 20; ++i) {
           renderer_->DrawImage(i % 2 ? a : b, i * 5.0f, 10, 0, StateWith(kBlendAlpha));
           renderer_->DrawRect(i * 10.0f, 100, 5, 5, StateWith(kBlendAlpha));
           renderer_->DrawOval(i * 10.0f, 200, 9, 9, StateWith(kBlendAlpha));
         }
       },
       1},
      {"unfiltered sprites and unscaled text in one run",
       [&] {
         for (int i = 0; i < 20; ++i) {
           renderer_->DrawImage(i % 2 ? sharpA : sharpB, i * 5.0f, 10, 0, StateWith(kBlendAlpha));
           renderer_->DrawText("AB", 10, i * 10.0f, *font, StateWith(kBlendAlpha));
         }
       },
       1},
      {"alternating blend modes, apart: each joins the earlier run of its mode",
       [&] {
         // Spaced 5 apart nothing overlaps, so each draw joins the earlier run of its blend mode:
         // 2 calls.
         for (int i = 0; i < 100; ++i)
           renderer_->DrawImage(a, i * 5.0f, 10, 0, StateWith(i % 2 ? kBlendAlpha : kBlendLight));
       },
       2},
      {"alternating blend modes, overlapping: drawn in order",
       [&] {
         // Spaced 3 apart, neighbours overlap, so order matters and each of the 100 draws is its
         // own call.
         for (int i = 0; i < 100; ++i)
           renderer_->DrawImage(a, i * 3.0f, 10, 0, StateWith(i % 2 ? kBlendAlpha : kBlendLight));
       },
       100},
      {"alternating blend modes, touching: no pixel is shared",
       [&] {
         // At spacing 4 the images touch without sharing a pixel, so they may be reordered: 2
         // calls.
         for (int i = 0; i < 100; ++i)
           renderer_->DrawImage(a, i * 4.0f, 10, 0, StateWith(i % 2 ? kBlendAlpha : kBlendLight));
       },
       2},
      {"texts' shadows and faces at the sheep they score for",
       [&] {
         for (int i = 0; i < 60; ++i) {
           const float x = 20.0f + (i % 12) * 60, y = 30.0f + (i / 12) * 50;
           renderer_->DrawText("AB", x + 1, y + 1, *font, StateWith(kBlendAlpha, kBlack));
           renderer_->DrawText("AB", x, y, *font, StateWith(kBlendLight));
         }
       },
       2},
      {"more states in turn than runs wait: the oldest is drawn",
       [&] {
         for (int i = 0; i < 40; ++i) {
           DrawState s = StateWith(kBlendAlpha);
           // viewW cycles through ten values, and 40 calls means each oval ended up in its own
           // call.
           s.viewW = 700 + i % 10;  // ovals keep the viewport as their clip: ten states
           renderer_->DrawOval(i * 15.0f, 300, 9, 9, s);
         }
       },
       40},
      {"quads are cut to a changed viewport in the same run",
       [&] {
         for (int i = 0; i < 100; ++i) {
           DrawState s = StateWith(kBlendAlpha);
           // viewW changes every ten images, yet images stay in one run because their quads are
           // cut to the viewport.
           s.viewW = 700 + i / 10;
           renderer_->DrawImage(a, i * 5.0f, 10, 0, s);
         }
       },
       1},
      {"ovals keep the viewport in the run's clip",
       [&] {
         for (int i = 0; i < 100; ++i) {
           DrawState s = StateWith(kBlendAlpha);
           s.viewW = 700 + i / 10;
           // The same viewport changes with ovals give ten runs, one per viewW value.
           renderer_->DrawOval(i * 5.0f, 10, 9, 9, s);
         }
       },
       10},
      {"rectangles and ovals share a run",
       [&] {
         for (int i = 0; i < 50; ++i) {
           renderer_->DrawRect(i * 10.0f, 100, 5, 5, StateWith(kBlendAlpha));
           renderer_->DrawOval(i * 10.0f, 200, 9, 9, StateWith(kBlendAlpha));
         }
       },
       1},
      {"lines of text",
       [&] {
         for (int i = 0; i < 10; ++i) renderer_->DrawText("ABCAB", 10, i * 10.0f, *font, StateWith(kBlendAlpha));
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer_->Clear();
    c.draw();
    renderer_->Present(false);
    // The frame is presented so that DrawCallsLastFrame reports it.
    EXPECT_EQ(renderer_->DrawCallsLastFrame(), c.calls);
  }
}

// Runs drawn out of order must give the very picture of drawing each call in
// turn: random pictures, rectangles, ovals and texts in four blend modes, many
// overlapping, compared pixel for pixel with a renderer that draws every call
// at once.
TEST_F(GlRendererTest, RunsDrawnOutOfOrderGiveThePictureOfDrawingInTurn) {
  Image small = Quarters();
  Image other = SolidFrames(6, 5, {Argb(200, {10, 200, 90}), Argb(90, {250, 40, 40})});
  Image wide = SolidFrames(600, 600, {Argb(120, {30, 60, 250})});
  auto font = TinyFont(true);
  // A fixed seed makes the same 800 steps on every run, so a failure can be reproduced.
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<float> px(-20, kWidth), py(-20, kHeight), scale(0.5f, 2.0f);
  // kind picks the drawing by range: 0..15 the quarters image, 16..23 the two-frame image, 24 the
  // large picture, 25..28 a rectangle, 29..32 an oval, 33..39 text.
  std::uniform_int_distribution<int> kind(0, 39), blend(0, 3), channel(0, 255), whole(0, 1);
  const int blends[] = {kBlendAlpha, kBlendLight, kBlendShade, kBlendMask};
  struct Step {
    int kind, blend, frame;
    float x, y, sx, sy;
    Rgb colour;
    int alpha;
  };
  std::vector<Step> steps(800);
  for (Step& s : steps) {
    s.kind = kind(rng);
    s.blend = blends[blend(rng)];
    s.frame = whole(rng);
    // Half the positions are whole pixels and half fractional, to cover both placements.
    s.x = whole(rng) ? std::floor(px(rng)) : px(rng);
    s.y = whole(rng) ? std::floor(py(rng)) : py(rng);
    s.sx = whole(rng) ? 1.0f : scale(rng);
    // sy follows sx: an unscaled step stays unscaled on both axes.
    s.sy = s.sx == 1.0f ? 1.0f : scale(rng);
    s.colour = {channel(rng), channel(rng), channel(rng)};
    s.alpha = channel(rng);
  }
  auto draw = [&](FrameRenderer& r) {
    r.Clear();
    r.DrawRect(0, 0, kWidth, kHeight, StateWith(kBlendSolid, {90, 120, 60}));
    for (const Step& s : steps) {
      DrawState state = StateWith(s.blend, s.colour, s.alpha);
      state.scaleX = s.sx;
      state.scaleY = s.sy;
      // The same steps go to both renderers, so any difference in the frames comes from batching.
      if (s.kind < 16) r.DrawImage(small, s.x, s.y, 0, state);
      else if (s.kind < 24) r.DrawImage(other, s.x, s.y, s.frame, state);
      else if (s.kind == 24) r.DrawImage(wide, s.x, s.y, 0, state);
      else if (s.kind < 29) r.DrawRect(s.x, s.y, 11, 7, state);
      else if (s.kind < 33) r.DrawOval(s.x, s.y, 13, 9, state);
      else r.DrawText("AB", s.x, s.y, *font, state);
    }
    r.Present(false);
  };
  draw(*renderer_);
  ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
  const std::vector<uint32_t> batched = frame_;
  // Taken before Close, as is the count from the renderer without batching.
  const int batchedCalls = renderer_->DrawCallsLastFrame();
  renderer_->Close();

  GlRendererOptions inTurn;
  // With batching off, every call is drawn in turn; that frame serves as the reference.
  inTurn.batching = false;
  auto each = CreateOpenGLRenderer(inTurn);
  std::string error;
  ASSERT_TRUE(each->Open(window_, kWidth, kHeight, &error)) << error;
  draw(*each);
  ASSERT_TRUE(each->ReadLastFrame(&frame_));
  const int eachCalls = each->DrawCallsLastFrame();
  each->Close();
  int differ = 0;
  // Counts differing pixels over the whole frame, comparing the packed ARGB values exactly.
  for (size_t i = 0; i < frame_.size(); ++i) differ += frame_[i] != batched[i];
  EXPECT_EQ(differ, 0);
  // Batching must cut draw calls to under a third, or the equality above proves little.
  EXPECT_LT(batchedCalls * 3, eachCalls) << "too few runs were joined to tell";
}

TEST_F(GlRendererTest, LastFrameStaysReadableWhileTheNextIsDrawn) {
  Background(kRed);
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kRed));

  // Drawing over the presented frame without clearing: the read shows the
  // presented frame; the next present shows both.
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kGreen));
  // Read between draws, it still shows the presented red frame, not the green rectangle in
  // progress.
  ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
  EXPECT_TRUE(PixelIs(5, 5, kRed));
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kGreen));
  EXPECT_TRUE(PixelIs(20, 20, kRed));

  // A frame that starts with a clear.
  renderer_->Clear();
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kBlue));
  // Even after a Clear in the frame being drawn, the read returns the last presented frame.
  ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
  EXPECT_TRUE(PixelIs(5, 5, kGreen));
  EXPECT_TRUE(PixelIs(20, 20, kRed));
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kBlue));
  EXPECT_TRUE(PixelIs(20, 20, kBlack));

  // Presenting again without drawing shows the same frame.
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kBlue));

  // A frame that starts with a picture drawn solid over the whole frame (as a
  // backdrop is) needs nothing of the last one, which stays readable.
  Image backdrop = SolidFrames(kWidth, kHeight, {Argb(255, kGreen)});
  // A solid image that covers the whole frame, then a rectangle; the read still gives the previous
  // frame.
  renderer_->DrawImage(backdrop, 0, 0, 0, StateWith(kBlendSolid));
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kRed));
  ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
  EXPECT_TRUE(PixelIs(5, 5, kBlue));
  EXPECT_TRUE(PixelIs(20, 20, kBlack));
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kRed));
  EXPECT_TRUE(PixelIs(20, 20, kGreen));
  // The whole frame through a viewport a pixel narrower builds on the last.
  DrawState narrower = StateWith(kBlendSolid, kBlue);
  // One column short of the frame, so the last frame's green must stay in column 799.
  narrower.viewW = kWidth - 1;
  renderer_->DrawRect(0, 0, kWidth, kHeight, narrower);
  Show();
  EXPECT_TRUE(PixelIs(20, 20, kBlue));
  EXPECT_TRUE(PixelIs(kWidth - 1, 20, kGreen)) << "the column outside the viewport lost the last frame";
}

TEST_F(GlRendererTest, AFrameShownAgainOrDrawnOverKeepsEveryStep) {
  // Nothing of the first fill survives the clear in the middle of the frame.
  Background(kGreen);
  renderer_->Clear();
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kRed));
  // Shade multiplies red by red, so the top half stays red.
  renderer_->DrawRect(0, 0, 10, 5, StateWith(kBlendShade, {255, 0, 0}));
  // Presented here, then again by Show with nothing drawn in between.
  renderer_->Present(false);
  // Presented again without drawing, then read.
  Show();
  EXPECT_TRUE(PixelIs(5, 2, kRed));
  EXPECT_TRUE(PixelIs(5, 7, kRed));
  EXPECT_TRUE(PixelIs(20, 20, kBlack));
  // Drawn over without a clear.
  renderer_->Present(false);
  renderer_->DrawRect(20, 20, 10, 10, StateWith(kBlendSolid, kBlue));
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kRed));
  EXPECT_TRUE(PixelIs(25, 25, kBlue));
  EXPECT_TRUE(PixelIs(50, 50, kBlack));
}

TEST_F(GlRendererTest, LastFrameKeepsTheTexturesItWasDrawnWith) {
  Image image = SolidFrames(4, 4, {Argb(255, kRed)});
  Background(kBlack);
  renderer_->DrawImage(image, 0, 0, 0, StateWith(kBlendSolid));
  // New pixels within the same frame: the red texture is dropped.
  image.pixels = SolidFrames(4, 4, {Argb(255, kGreen)}).pixels;
  renderer_->DrawImage(image, 10, 0, 0, StateWith(kBlendSolid));
  renderer_->Present(false);
  // The next frame makes a new texture before the presented frame is read.
  Image other = SolidFrames(4, 4, {Argb(255, kBlue)});
  renderer_->Clear();
  // The new image is drawn before the read; the read must still show the presented frame with red
  // and green.
  renderer_->DrawImage(other, 20, 0, 0, StateWith(kBlendSolid));
  ASSERT_TRUE(renderer_->ReadLastFrame(&frame_));
  EXPECT_TRUE(PixelIs(1, 1, kRed));
  EXPECT_TRUE(PixelIs(11, 1, kGreen));
  EXPECT_TRUE(PixelIs(21, 1, kBlack));
  Show();
  EXPECT_TRUE(PixelIs(1, 1, kBlack));
  EXPECT_TRUE(PixelIs(21, 1, kBlue));
}

TEST_F(GlRendererTest, WindowResizedWhileTheFrameIsDrawn) {
  Background(kBlack);
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kGreen));
  // The window is resized between drawing and presenting; the read must stay at the logical size
  // with pixels in place.
  SDL_SetWindowSize(window_, 1000, 500);
  Show();
  // Restored right after the read, before the checks, so the size is back for later tests even if
  // a check fails.
  SDL_SetWindowSize(window_, kWidth, kHeight);
  EXPECT_TRUE(PixelIs(5, 5, kGreen));
  EXPECT_TRUE(PixelIs(15, 15, kBlack));
}

TEST_F(GlRendererTest, PresentsIntoAWindowOfAnotherShape) {
  // The frame read back stays at the logical size whatever the window is.
  SDL_SetWindowSize(window_, 1000, 500);
  Background(kBlack);
  renderer_->DrawRect(0, 0, 10, 10, StateWith(kBlendSolid, kGreen));
  Show();
  EXPECT_TRUE(PixelIs(5, 5, kGreen));
  EXPECT_TRUE(PixelIs(15, 15, kBlack));
  // Restores the window size so later tests start at 800x600.
  SDL_SetWindowSize(window_, kWidth, kHeight);
}

}  // namespace
