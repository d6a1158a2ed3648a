#include "platform/frame_placement.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The pixel of a run of `to` pixels under the centre of pixel `at` of a run of
// `from` pixels laid over it.
int CentreMap(int at, int from, int to) {
  return static_cast<int>(FloorDiv((2 * static_cast<int64_t>(at) + 1) * to, 2 * int64_t{from}));
}

}  // namespace

FramePlacement PlaceFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight,
                          bool wholeNumbersOnly) {
  FramePlacement p;
  if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return p;
  const int64_t ow = outputWidth, oh = outputHeight, fw = frameWidth, fh = frameHeight;
  if (wholeNumbersOnly) {
    p.factor = std::max<int64_t>(1, std::min(ow / fw, oh / fh));
    p.width = frameWidth * p.factor;
    p.height = frameHeight * p.factor;
  } else if (ow * fh <= oh * fw) {
    // The width limits: the picture spans it, the height follows, rounded.
    p.width = outputWidth;
    p.height = static_cast<int>(std::min(oh, std::max<int64_t>(1, (ow * fh * 2 + fw) / (2 * fw))));
  } else {
    p.height = outputHeight;
    p.width = static_cast<int>(std::min(ow, std::max<int64_t>(1, (oh * fw * 2 + fh) / (2 * fh))));
  }
  if (!wholeNumbersOnly) {
    // The nearest whole factor at or above the fit, so that filtering only
    // shrinks; a fit that is itself whole needs no filtering.
    const int64_t whole = p.width / fw;
    if (whole >= 1 && whole * fw == p.width && whole * fh == p.height) {
      p.factor = static_cast<int>(whole);
    } else {
      p.factor = static_cast<int>(std::max<int64_t>(1, (p.width + fw - 1) / fw));
      p.filtered = true;
    }
  }
  // Centred; an odd margin leaves its extra pixel on the right or bottom.
  p.x = static_cast<int>(FloorDiv(ow - p.width, 2));
  p.y = static_cast<int>(FloorDiv(oh - p.height, 2));
  return p;
}

void DrawableToFrame(const FramePlacement& placement, int frameWidth, int frameHeight, int ox,
                     int oy, int* fx, int* fy) {
  if (placement.width <= 0 || placement.height <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    *fx = *fy = 0;
    return;
  }
  *fx = std::clamp(CentreMap(ox - placement.x, placement.width, frameWidth), 0, frameWidth - 1);
  *fy = std::clamp(CentreMap(oy - placement.y, placement.height, frameHeight), 0, frameHeight - 1);
}

void FrameToDrawable(const FramePlacement& placement, int frameWidth, int frameHeight, int fx,
                     int fy, int* ox, int* oy) {
  if (placement.width <= 0 || placement.height <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    *ox = *oy = 0;
    return;
  }
  *ox = placement.x + CentreMap(fx, frameWidth, placement.width);
  *oy = placement.y + CentreMap(fy, frameHeight, placement.height);
}
