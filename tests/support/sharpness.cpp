/*
 * Measures how sharply a line of grey values shows a scaled one-pixel alternating pattern, and
 * builds such lines to test the measure with. MeasureSharpness groups near-pure pixels into runs,
 * then scores each inner run by its pure width plus its part of the blended pixels beside it.
 * ScaledSharply turns those scores into a gtest verdict, and ScaleAlternatingLine makes nearest or
 * linear scaled lines of the kind it judges.
 */
#include "support/sharpness.h"

#include <algorithm>
#include <cmath>

Sharpness MeasureSharpness(const std::vector<int>& line) {
  // 1 marks near white, 0 near black, and -1 a blended pixel that belongs to no run.
  auto kind = [](int v) { return v >= 247 ? 1 : (v <= 8 ? 0 : -1); };
  struct Run {
    int colour, begin, end;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < line.size();) {
    const int k = kind(line[i]);
    size_t j = i + 1;
    if (k >= 0) {
      while (j < line.size() && kind(line[j]) == k) ++j;
      runs.push_back({k, static_cast<int>(i), static_cast<int>(j)});
    }
    // A blended pixel leaves j at i + 1, so it is stepped over alone.
    i = j;
  }
  Sharpness s;
  s.runs = static_cast<int>(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    // The edge is the count of blended pixels between neighbouring runs: a run ending at 5 and the
    // next starting at 7 make an edge of 2.
    if (r > 0) s.widestEdge = std::max(s.widestEdge, run.begin - runs[r - 1].end);
    // The first and last runs get no share, since the ends of the line may cut them short.
    if (r == 0 || r + 1 == runs.size()) continue;
    double share = run.end - run.begin;
    // Each blended pixel is split between its two runs: a grey of 191 gives about 0.75 to a white
    // run and about 0.25 to a black one.
    for (int x = runs[r - 1].end; x < run.begin; ++x)
      share += run.colour ? line[x] / 255.0 : 1 - line[x] / 255.0;
    for (int x = run.end; x < runs[r + 1].begin; ++x)
      share += run.colour ? line[x] / 255.0 : 1 - line[x] / 255.0;
    s.leastShare = std::min(s.leastShare, share);
    s.mostShare = std::max(s.mostShare, share);
  }
  return s;
}

::testing::AssertionResult ScaledSharply(const std::vector<int>& line, int pixels, double scale) {
  const Sharpness s = MeasureSharpness(line);
  // With scale 2.5, every inner share must lie between 2.17 and 2.83.
  if (s.runs == pixels && s.widestEdge <= 1 && s.leastShare >= scale - 0.33 &&
      s.mostShare <= scale + 0.33)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << s.runs << " pure runs for " << pixels << " pixels, widest edge " << s.widestEdge
         << ", shares " << s.leastShare << " to " << s.mostShare << " for " << scale;
}

std::vector<int> ScaleAlternatingLine(int n, int m, int factor, bool linear) {
  auto source = [&](long i) {
    // Clamping makes linear sampling past either end repeat the edge pixel.
    i = std::clamp<long>(i, 0, static_cast<long>(n) * factor - 1);
    // i / factor maps an enlarged pixel back to its source pixel; even source pixels are white and
    // odd ones black.
    return (i / factor) % 2 ? 0 : 255;
  };
  std::vector<int> line;
  for (int i = 0; i < m; ++i) {
    // The centre of output pixel i in enlarged coordinates: with n 4, factor 1 and m 10, pixel 0
    // samples at 0.2.
    const double at = (i + 0.5) * n * factor / m;
    if (!linear) {
      line.push_back(source(static_cast<long>(at)));
      continue;
    }
    // Pixel centres sit at j + 0.5, so at 2.7 gives p 2.2, j 2 and f 0.2, and the result is 0.8 of
    // source(2) plus 0.2 of source(3).
    const double p = at - 0.5, f = p - std::floor(p);
    const long j = static_cast<long>(std::floor(p));
    line.push_back(static_cast<int>(std::lround(source(j) * (1 - f) + source(j + 1) * f)));
  }
  return line;
}
