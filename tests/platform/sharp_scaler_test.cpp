// The software renderer's sharp scaling on the CPU: which frame pixels each
// picture pixel mixes, whole factors as plain repetition, and the picture of
// a one-pixel checkerboard at 1440x1080.
#include "platform/sharp_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sharpness.h"

namespace {

std::vector<uint32_t> Checkerboard(int w, int h) {
  std::vector<uint32_t> frame;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame.push_back((x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  return frame;
}

TEST(SharpScaler, TapsMixNeighboursOnlyAtEdgesOfTheEnlargedPixels) {
  // 800 to 1440 through 1600: 1.8 picture pixels a frame pixel.
  const auto taps = SharpScaler::TapsFor(800, 1440, 2, true);
  ASSERT_EQ(taps.size(), 1440u);
  struct Case {
    int at, first, second;
    uint32_t weight;
  };
  const Case cases[] = {
      {0, 0, 0, 0},       // inside frame pixel 0
      {1, 0, 1, 43},      // its edge, a sixth of the way to pixel 1
      {2, 1, 1, 0},       // inside pixel 1
      {1439, 799, 799, 0}  // the last, clamped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(taps[c.at].first, c.first) << c.at;
    EXPECT_EQ(taps[c.at].second, c.second) << c.at;
    EXPECT_EQ(taps[c.at].weight, c.weight) << c.at;
  }
  int mixed = 0;
  for (size_t i = 0; i < taps.size(); ++i) {
    if (taps[i].weight) {
      ++mixed;
      EXPECT_EQ(taps[i].second, taps[i].first + 1) << i;
    }
    if (i > 0) {
      EXPECT_GE(taps[i].first, taps[i - 1].first) << i;
    }
  }
  // At most one mixed pixel at each of the 799 edges.
  EXPECT_LE(mixed, 799);
  EXPECT_GT(mixed, 600);
}

TEST(SharpScaler, WholeFactorsRepeatEveryPixel) {
  std::vector<uint32_t> frame(8 * 6);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 4099);
  FramePlacement place;
  place.width = 24;
  place.height = 18;
  place.factor = 3;
  std::vector<uint32_t> picture(24 * 18 + 5 * 18);  // a pitch wider than the picture
  SharpScaler scaler;
  scaler.Scale(frame.data(), 8, 6, place, picture.data(), 29);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(picture[y * 29 + x], frame[(y / 3) * 8 + x / 3]) << x << "," << y;
}

TEST(SharpScaler, ACheckerboardAt1440x1080HasEvenEdges) {
  const std::vector<uint32_t> frame = Checkerboard(800, 600);
  const FramePlacement place = PlaceFrame(1920, 1080, 800, 600, false);
  std::vector<uint32_t> picture(static_cast<size_t>(place.width) * place.height);
  SharpScaler scaler;
  for (int pass = 0; pass < 2; ++pass) {  // the second with its tables kept
    scaler.Scale(frame.data(), 800, 600, place, picture.data(), place.width);
    std::vector<int> row, column;
    for (int x = 0; x < place.width; ++x) row.push_back(picture[540 * 1440 + x] & 255);
    for (int y = 0; y < place.height; ++y) column.push_back(picture[y * 1440 + 9] & 255);
    EXPECT_TRUE(ScaledSharply(row, 800, 1.8)) << "across";
    EXPECT_TRUE(ScaledSharply(column, 600, 1.8)) << "down";
    EXPECT_EQ(picture[0], 0xFFFFFFFFu);
    EXPECT_EQ(picture.back(), 0xFFFFFFFFu) << "pixel (799, 599) is white";
  }
}

TEST(SharpScaler, ShrinkingBelowTheFrameFiltersLinearly) {
  // A window smaller than the frame: factor 1, every picture pixel between
  // two frame pixels; a checkerboard halves to grey.
  const std::vector<uint32_t> frame = Checkerboard(800, 600);
  const FramePlacement place = PlaceFrame(400, 300, 800, 600, false);
  std::vector<uint32_t> picture(static_cast<size_t>(place.width) * place.height);
  SharpScaler scaler;
  scaler.Scale(frame.data(), 800, 600, place, picture.data(), place.width);
  EXPECT_EQ(picture[150 * 400 + 200], 0xFF808080u);
}

}  // namespace
