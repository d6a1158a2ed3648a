// Where the 800 by 600 frame goes in drawables of many sizes, in both scaling
// modes, and the mapping of drawable pixels to frame pixels and back.
#include "platform/frame_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePlacement, FitsTheLargestPictureOrTheLargestWholeMultiple) {
  struct Case {
    int outW, outH;
    bool whole;
    FramePlacement want;
  };
  const Case cases[] = {
      // Full HD: as tall as the screen, enlarged twice and filtered down.
      {1920, 1080, false, {240, 0, 1440, 1080, 2, true}},
      {1920, 1080, true, {560, 240, 800, 600, 1, false}},
      // A resized window: the height limits, the width is rounded.
      {1000, 700, false, {33, 0, 933, 700, 2, true}},
      {1000, 700, true, {100, 50, 800, 600, 1, false}},
      // Whole fits are plain nearest-pixel enlargements in both modes.
      {1600, 1200, false, {0, 0, 1600, 1200, 2, false}},
      {1700, 1200, false, {50, 0, 1600, 1200, 2, false}},
      {800, 600, false, {0, 0, 800, 600, 1, false}},
      {800, 600, true, {0, 0, 800, 600, 1, false}},
      // One pixel more each way: enlarged twice, then shrunk to fit.
      {801, 601, false, {0, 0, 801, 601, 2, true}},
      {801, 601, true, {0, 0, 800, 600, 1, false}},
      // Wide and tall drawables, and ones that need a factor of three.
      {2560, 1440, false, {320, 0, 1920, 1440, 3, true}},
      {2560, 1440, true, {480, 120, 1600, 1200, 2, false}},
      {800, 1000, false, {0, 200, 800, 600, 1, false}},
      {3840, 2160, true, {720, 180, 2400, 1800, 3, false}},
      // Smaller than the frame: shrunk when fitting; whole numbers keep the
      // frame at its size, centred, and cut on every side.
      {400, 300, false, {0, 0, 400, 300, 1, true}},
      {400, 300, true, {-200, -150, 800, 600, 1, false}},
      {1, 1, false, {0, 0, 1, 1, 1, true}},
      {3, 200, false, {0, 99, 3, 2, 1, true}},
  };
  for (const Case& c : cases) {
    const FramePlacement p = PlaceFrame(c.outW, c.outH, 800, 600, c.whole);
    const std::string name =
        std::to_string(c.outW) + "x" + std::to_string(c.outH) + (c.whole ? " whole" : " fit");
    EXPECT_EQ(p.x, c.want.x) << name;
    EXPECT_EQ(p.y, c.want.y) << name;
    EXPECT_EQ(p.width, c.want.width) << name;
    EXPECT_EQ(p.height, c.want.height) << name;
    EXPECT_EQ(p.factor, c.want.factor) << name;
    EXPECT_EQ(p.filtered, c.want.filtered) << name;
    if (!c.whole) {
      EXPECT_LE(p.x + p.width, c.outW) << name;
      EXPECT_LE(p.y + p.height, c.outH) << name;
      // Filtering only ever shrinks, by less than half.
      if (p.filtered && p.factor > 1) {
        EXPECT_LT(p.width, 800 * p.factor) << name;
        EXPECT_GT(2 * p.width, 800 * p.factor) << name;
      }
    }
  }
}

TEST(FramePlacement, NothingToShowInAnEmptyDrawable) {
  for (bool whole : {false, true}) {
    for (const auto& size : {std::pair<int, int>{0, 600}, {800, 0}, {-5, 10}}) {
      const FramePlacement p = PlaceFrame(size.first, size.second, 800, 600, whole);
      EXPECT_EQ(p.width, 0);
      EXPECT_EQ(p.height, 0);
    }
  }
}

TEST(FramePlacement, DrawablePixelsMapToTheFramePixelsShownThere) {
  const FramePlacement hd = PlaceFrame(1920, 1080, 800, 600, false);
  struct Case {
    int ox, oy, fx, fy;
  };
  const Case cases[] = {
      {240, 0, 0, 0},         {1679, 1079, 799, 599},  // the picture's corners
      {241, 1, 0, 0},         {242, 2, 1, 1},          // 1.8 drawable pixels a frame pixel
      {960, 540, 400, 300},   {0, 0, 0, 0},            // the middle; a bar
      {1919, 500, 799, 278},  {239, -40, 0, 0},        // bars and beyond
  };
  for (const Case& c : cases) {
    int fx, fy;
    DrawableToFrame(hd, 800, 600, c.ox, c.oy, &fx, &fy);
    EXPECT_EQ(fx, c.fx) << c.ox << "," << c.oy;
    EXPECT_EQ(fy, c.fy) << c.ox << "," << c.oy;
  }
  // Each frame pixel sent to the drawable comes back as itself, at every
  // placement where a frame pixel spans at least one drawable pixel.
  const FramePlacement placements[] = {hd, PlaceFrame(1000, 700, 800, 600, false),
                                       PlaceFrame(801, 601, 800, 600, false),
                                       PlaceFrame(2560, 1440, 800, 600, true),
                                       PlaceFrame(400, 300, 800, 600, true)};
  for (const FramePlacement& p : placements) {
    for (int f = 0; f < 800; ++f) {
      int ox, oy, fx, fy;
      FrameToDrawable(p, 800, 600, f, f % 600, &ox, &oy);
      DrawableToFrame(p, 800, 600, ox, oy, &fx, &fy);
      ASSERT_EQ(fx, f) << p.width << "x" << p.height;
      ASSERT_EQ(fy, f % 600) << p.width << "x" << p.height;
    }
  }
  // A picture smaller than the frame still reaches both of its last pixels.
  const FramePlacement small = PlaceFrame(400, 300, 800, 600, false);
  int fx, fy;
  DrawableToFrame(small, 800, 600, 399, 299, &fx, &fy);
  EXPECT_EQ(fx, 799);
  EXPECT_EQ(fy, 599);
}

}  // namespace
