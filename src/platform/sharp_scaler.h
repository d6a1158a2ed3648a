// Sharp scaling on the CPU, for the software renderer: the frame enlarged by
// a whole factor with nearest-pixel sampling and then filtered linearly to the
// picture's size, done in one pass (a picture pixel mixes at most two frame
// pixels each way, most of them none), as the OpenGL renderer does in two.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame_placement.h"

class SharpScaler {
 public:
  // Writes the picture of `frame` (frameWidth by frameHeight pixels,
  // 0xAARRGGBB) at the placement's size into `picture`, `pitch` pixels a row;
  // opaque.
  void Scale(const uint32_t* frame, int frameWidth, int frameHeight,
             const FramePlacement& placement, uint32_t* picture, int pitch);

  // One picture pixel along an axis: the frame pixels it mixes and the
  // second one's weight out of 256 (0: the first one alone).
  struct Tap {
    int first = 0, second = 0;
    uint32_t weight = 0;
  };
  static std::vector<Tap> TapsFor(int framePixels, int picturePixels, int factor, bool filtered);

 private:
  // The frame's row `row` scaled across, from a cache of the last two.
  const uint32_t* ScaledRow(const uint32_t* frame, int frameWidth, int row);

  int frameWidth_ = 0, frameHeight_ = 0;
  FramePlacement placement_;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> cache_[2];
  int cachedRow_[2] = {-1, -1};
};
