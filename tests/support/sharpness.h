// Checks of sharp scaling along one line of pixels across a scaled one-pixel
// alternating black and white pattern.
#pragma once

#include <gtest/gtest.h>

#include <vector>

// What the line shows: pure runs (within 8 of black or white) separated by
// edges of blended pixels.
struct Sharpness {
  int runs = 0;
  int widestEdge = 0;
  // Each inner run's share of the line: its pure pixels plus its part of the
  // blended pixels on both sides.
  double leastShare = 1e9, mostShare = 0;
};
Sharpness MeasureSharpness(const std::vector<int>& line);

// Every one of the `pixels` source pixels shows pure somewhere, no edge is
// wider than one blended pixel, and each covers its `scale` pixels of the
// line to within a third of a pixel (no uneven widths).
::testing::AssertionResult ScaledSharply(const std::vector<int>& line, int pixels, double scale);

// One alternating line (white first) scaled from `n` to `m` pixels by
// sampling the source, already enlarged `factor` times by repetition, at
// the output pixels' centres, nearest or linear.
std::vector<int> ScaleAlternatingLine(int n, int m, int factor, bool linear);
