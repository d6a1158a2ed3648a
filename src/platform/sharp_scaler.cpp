/*
 * Scales a frame into a larger or smaller picture on the CPU. For each axis it first works out a
 * tap for every picture pixel: the one or two frame pixels that pixel mixes, and a weight out of
 * 256. Scale rebuilds these tap tables only when the frame size or the placement changes. It
 * builds each output row from frame rows already scaled across, which ScaledRow keeps in a
 * two-slot cache that is emptied at the start of every call. When a row tap has a weight, the two
 * cached rows are blended with it. Every written pixel has its alpha forced to 255.
 */
#include "platform/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// (a * (256 - w) + b * w) / 256 per colour channel, rounded; opaque.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  // Red and blue share one multiply: each 8-bit channel times at most 256 stays below the 16-bit
  // gap between them. 0x80 in each channel rounds the result. For example, a channel of 0 mixed
  // with 255 at w = 128 gives (0·128 + 255·128 + 128) >> 8 = 128.
  const uint32_t v = 256 - w;
  const uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w + 0x800080u) >> 8 & 0xFF00FFu;
  const uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w + 0x008000u) >> 8 & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::TapsFor(int framePixels, int picturePixels, int factor,
                                                  bool filtered) {
  // There is one tap per picture pixel. When either size is not positive, every tap stays
  // all-zero, which means frame pixel 0 alone.
  std::vector<Tap> taps(static_cast<size_t>(std::max(picturePixels, 0)));
  if (framePixels <= 0 || picturePixels <= 0) return taps;
  const int64_t enlarged = int64_t{framePixels} * std::max(factor, 1);
  for (int i = 0; i < picturePixels; ++i) {
    Tap& t = taps[static_cast<size_t>(i)];
    if (!filtered) {
      // The frame pixel under the picture pixel's centre.
      t.first = t.second = static_cast<int>((2 * int64_t{i} + 1) * framePixels / (2 * int64_t{picturePixels}));
      continue;
    }
    // Linear filtering between the two enlarged pixels whose centres are
    // either side of the picture pixel's centre; each is one frame pixel.
    const double at = (i + 0.5) * static_cast<double>(enlarged) / picturePixels - 0.5;
    int64_t e = static_cast<int64_t>(std::floor(at));
    double f = at - static_cast<double>(e);
    // Clamping at both edges keeps both taps inside the frame and drops the mix there.
    if (e < 0) {
      e = 0;
      f = 0;
    } else if (e >= enlarged - 1) {
      e = enlarged - 1;
      f = 0;
    }
    t.first = static_cast<int>(e / std::max(factor, 1));
    t.second = static_cast<int>(std::min(e + 1, enlarged - 1) / std::max(factor, 1));
    // A weight of 0 means first alone. A weight that rounds up to 256 becomes second alone. This
    // keeps every stored weight in 1..255 whenever two distinct pixels are mixed.
    t.weight = t.first == t.second ? 0 : static_cast<uint32_t>(std::lround(f * 256));
    if (t.weight == 0) t.second = t.first;
    if (t.weight == 256) {
      t.first = t.second;
      t.weight = 0;
    }
  }
  return taps;
}

const uint32_t* SharpScaler::ScaledRow(const uint32_t* frame, int frameWidth, int row) {
  for (int slot = 0; slot < 2; ++slot)
    if (cachedRow_[slot] == row) return cache_[slot].data();
  // Rows are asked for in order: the slot of the lower row is done with.
  const int slot = cachedRow_[0] < cachedRow_[1] ? 0 : 1;
  std::vector<uint32_t>& out = cache_[slot];
  out.resize(columns_.size());
  const uint32_t* in = frame + static_cast<size_t>(row) * frameWidth;
  for (size_t x = 0; x < columns_.size(); ++x) {
    const Tap& t = columns_[x];
    // Pixels that are not mixed are also made opaque, matching what Mix returns.
    out[x] = t.weight ? Mix(in[t.first], in[t.second], t.weight) : (in[t.first] | 0xFF000000u);
  }
  cachedRow_[slot] = row;
  return out.data();
}

void SharpScaler::Scale(const uint32_t* frame, int frameWidth, int frameHeight,
                        const FramePlacement& placement, uint32_t* picture, int pitch) {
  if (frameWidth != frameWidth_ || frameHeight != frameHeight_ ||
      placement.width != placement_.width || placement.height != placement_.height ||
      placement.factor != placement_.factor || placement.filtered != placement_.filtered) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    placement_ = placement;
    columns_ = TapsFor(frameWidth, placement.width, placement.factor, placement.filtered);
    rows_ = TapsFor(frameHeight, placement.height, placement.factor, placement.filtered);
  }
  // The cache is emptied on every call because the frame's contents may have changed even when its
  // size has not.
  cachedRow_[0] = cachedRow_[1] = -1;  // a new frame
  const size_t width = columns_.size();
  for (size_t y = 0; y < rows_.size(); ++y) {
    const Tap& t = rows_[y];
    uint32_t* out = picture + y * static_cast<size_t>(pitch);
    const uint32_t* a = ScaledRow(frame, frameWidth, t.first);
    if (!t.weight) {
      std::memcpy(out, a, width * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = ScaledRow(frame, frameWidth, t.second);
    for (size_t x = 0; x < width; ++x) out[x] = Mix(a[x], b[x], t.weight);
  }
}
