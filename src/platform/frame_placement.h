// Where the game's frame is shown in a window's drawable and how it is scaled
// there; both renderers present through it and the mouse is mapped back
// through it, so what is seen and what is pointed at always agree.
#pragma once

struct FramePlacement {
  // The picture's rectangle in the drawable, in pixels from the top left; it
  // may reach past the drawable's edges (whole-number scaling of a frame
  // larger than the drawable), the rest of the drawable is black.
  int x = 0, y = 0, width = 0, height = 0;
  // The frame is first enlarged to `factor` times its size with nearest-pixel
  // sampling, then filtered (linearly) to the picture's size when `filtered`.
  // Without filtering the picture is exactly `factor` times the frame.
  int factor = 1;
  bool filtered = false;
};

// The largest picture of the frame's shape that fits the drawable, centred;
// with `wholeNumbersOnly` the largest whole multiple of the frame that fits
// (at least the frame itself).  Nothing to show (an empty picture) when either
// size is empty.
FramePlacement PlaceFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight,
                          bool wholeNumbersOnly);

// The frame pixel under the centre of drawable pixel (ox, oy), kept inside the
// frame when the point is on a bar.
void DrawableToFrame(const FramePlacement& placement, int frameWidth, int frameHeight, int ox,
                     int oy, int* fx, int* fy);
// The drawable pixel under the centre of frame pixel (fx, fy).
void FrameToDrawable(const FramePlacement& placement, int frameWidth, int frameHeight, int fx,
                     int fy, int* ox, int* oy);
