/*
 * Tests for shared helpers: an Interpolation value that steps toward a target by a fixed rate on
 * each Update and lands exactly on it, splitting '|'-separated text into lines, drawing and
 * measuring those lines through a headless backend that records every text call, and an overlap
 * check on two rectangles. An Interpolation gets its target from SetTarget, which takes a rate, or
 * SetTargetIn, which takes a tick count, and then moves when Update is called with a number of
 * ticks. The drawing tests need the HeadlessTest fixture, whose backend->FrameCalls() lists the
 * calls of the current frame.
 */
#include <gtest/gtest.h>

#include "core/geometry.h"
#include "core/interpolation.h"
#include "core/text_lines.h"
#include "support/headless_fixture.h"

TEST(Interpolation, FadeArrivesExactlyAndClearsRate) {
  Interpolation i = Interpolation::Create(255.0f);
  // The rate is distance over ticks: (0 − 255) / 51 = −5 per tick, so Update(10) gives 255 − 50 =
  // 205.
  i.SetTargetIn(0.0f, 51);
  EXPECT_FLOAT_EQ(i.rate, -5.0f);
  i.Update(10.0f);
  EXPECT_FLOAT_EQ(i.current, 205.0f);
  // 205 − 5 × 50 would be −45, but the value stops on the target 0 and the rate is cleared.
  i.Update(50.0f);
  EXPECT_EQ(i.Value(), 0.0);
  EXPECT_EQ(i.rate, 0.0f);
}

TEST(Interpolation, NeverOvershootsUpward) {
  Interpolation i = Interpolation::Create(98.0f);
  // SetTarget takes the rate itself. One tick would reach 101, past 100, so Update stops on 100
  // and clears the rate.
  i.SetTarget(100.0f, 3.0f);
  EXPECT_EQ(i.rate, 3.0f);
  i.Update(1.0f);
  EXPECT_EQ(i.Value(), 100.0);
  EXPECT_EQ(i.rate, 0.0f);
}

TEST(Interpolation, TargetEqualToValueStaysStill) {
  Interpolation i = Interpolation::Create(42.0f);
  // There is no distance to cover, so even with a rate of 7 three ticks leave the value at 42.
  i.SetTarget(42.0f, 7.0f);
  i.Update(3.0f);
  EXPECT_EQ(i.Value(), 42.0);
}

TEST(Interpolation, CurrentWrittenAfterTargetMovesAwayWithoutEnd) {
  // A fade set up the wrong way round: the rate points away from the target.
  Interpolation i = Interpolation::Create(0.0f);
  i.SetTarget(100.0f, 10.0f);
  // The rate of +10 was set for going from 0 toward 100. With current moved to 150, each Update
  // keeps adding 10 (160, then 170) and the value never settles on 100.
  i.current = 150.0f;
  i.Update(1.0f);
  EXPECT_EQ(i.Value(), 160.0);
  i.Update(1.0f);
  EXPECT_EQ(i.Value(), 170.0);
}

TEST(Interpolation, ZeroTicksArriveAtTheNextUpdate) {
  Interpolation i = Interpolation::Create(10.0f);
  // A tick count of 0 still gives a fade that completes: the first Update, here of one tick, puts
  // the value on 200.
  i.SetTargetIn(200.0f, 0);
  i.Update(1.0f);
  EXPECT_EQ(i.Value(), 200.0);
}

TEST(TextLines, Splitting) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A trailing '|' adds no empty last line, while a leading or doubled one does, and empty text
  // has no lines at all. CountTextLines must agree with the size of every split.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"no bar at all", {"no bar at all"}},
      {"ab|c", {"ab", "c"}},
      {"ab|", {"ab"}},
      {"|ab", {"", "ab"}},
      {"ab||cd", {"ab", "", "cd"}},
      {"|", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitTextLines(c.text), c.lines) << "text: '" << c.text << "'";
    EXPECT_EQ(CountTextLines(c.text), static_cast<int>(c.lines.size())) << c.text;
  }
}

class TextDrawing : public HeadlessTest {};

// Going by the expectations, the arguments are text, x, y, line step and width. Only the marked
// first line is centred: "abcd" is 4 × 8 = 32 pixels, so x = 100 + (200 − 32) / 2 = 184. "xy"
// stays at x 100 and one step of 20 lower, at y 70.
TEST_F(TextDrawing, CentredLineAndLineStep) {
  // The built-in font advances 8 pixels a character.
  const std::string text = std::string(1, kCentreMark) + "abcd|xy";
  DrawTextLines(text, 100, 50, 20, 200);
  const auto& calls = backend->FrameCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "abcd");
  EXPECT_EQ(calls[0].x, 100 + (200 - 32) / 2);
  EXPECT_EQ(calls[0].y, 50);
  EXPECT_EQ(calls[1].text, "xy");
  EXPECT_EQ(calls[1].x, 100);
  EXPECT_EQ(calls[1].y, 70);
}

TEST_F(TextDrawing, MeasuresWithoutTheCentreMark) {
  const std::string text = std::string(1, kCentreMark) + "abcdef|xy";
  // The centre mark is not measured: "abcdef" is 6 × 8 = 48 pixels. Each line of the built-in font
  // is 16 high, and empty text measures 0 both ways.
  EXPECT_EQ(WidestTextLine(text), 48);
  EXPECT_EQ(TallestTextLine(text), 16);
  EXPECT_EQ(WidestTextLine(""), 0);
  EXPECT_EQ(TallestTextLine(""), 0);
}

TEST_F(TextDrawing, CentringNarrowerThanTextRoundsTowardZero) {
  // (width - text width) / 2 with a negative numerator rounds toward zero.
  DrawTextLines(std::string(1, kCentreMark) + "abc", 0, 0, 16, 9);  // 24 wide
  ASSERT_EQ(backend->FrameCalls().size(), 1u);
  // (9 − 24) / 2 = −15 / 2, which is −7 rather than −8.
  EXPECT_EQ(backend->FrameCalls()[0].x, -7);
}

// Each case holds x, y, width and height of the first rectangle, then those of the second. A
// second rectangle starting on the first's right or bottom edge counts as overlapping; one ending
// on its left or top edge does not.
TEST(RectsOverlap, Edges) {
  struct Case {
    int r[8];
    int expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10, 10, 0, 5, 5}, 1},    // second starts on the first's right edge
      {{10, 0, 5, 5, 0, 0, 10, 10}, 0},    // second ends on the first's left edge
      {{0, 0, 10, 10, 0, 10, 5, 5}, 1},    // bottom edge touches
      {{0, 10, 5, 5, 0, 0, 10, 10}, 0},    // top edge touches
      {{0, 0, 10, 10, 2, 2, 3, 3}, 1},     // inside
      {{0, 0, 10, 10, 11, 0, 5, 5}, 0},    // apart
      {{0, 0, 10, 10, -5, -5, 30, 30}, 1}, // enclosed by the second
      {{0, 0, 10, 10, 0, 20, 10, 10}, 0},  // apart vertically
  };
  for (const Case& c : cases) {
    const int* r = c.r;
    EXPECT_EQ(RectsOverlap(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]), c.expected)
        << r[0] << "," << r[1] << "," << r[2] << "," << r[3] << " vs " << r[4] << "," << r[5]
        << "," << r[6] << "," << r[7];
  }
}

TEST(RectsOverlap, ExtremeCoordinatesDoNotOverflow) {
  // 2147483000 + 600 does not fit in a 32-bit int. These pairs check that a rectangle this far out
  // still compares as apart from one at the origin, and that two rectangles at opposite extremes
  // do too.
  EXPECT_EQ(RectsOverlap(2147483000, 0, 600, 10, 0, 0, 10, 10), 0);
  EXPECT_EQ(RectsOverlap(-2147483000, 0, 10, 10, 2147483000, 0, 600, 10), 0);
}
