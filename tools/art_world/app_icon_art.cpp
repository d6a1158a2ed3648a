// The game's icon: a sheep's face in its fleece on a round patch of meadow
// under a strip of sky.  The desktop's sizes (hicolor theme, 32 to 256
// pixels) and the 64-pixel window icon are all drawn from the same shapes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art_world/groups.h"
#include "art_world/world_common.h"

namespace world {
namespace {

namespace pal = art::palette;

const Rgb kInk{0.10, 0.08, 0.07};

// Draws the icon into a `size` x `size` picture.  The shapes are laid out on a
// 256-unit square; outlines keep at least about a pixel whatever the size, and
// the smallest sizes drop the fine fleece detail that would only blur.
void PaintIcon(cairo_t* cr, int size) {
  const double scale = size / 256.0;
  const bool small = size <= 48;
  // An outline `px` pixels wide at 256, never thinner than `minPx` pixels.
  auto line = [&](double px, double minPx) { return std::max(px, minPx / scale); };
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  art::Rng rng(256);

  // The badge: sky above a meadow hill, in a circle with a dark green rim.
  const double cx = 128, cy = 130, r = 120;
  cairo_save(cr);
  art::Ellipse(cr, cx, cy, r, r);
  cairo_clip(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, cy - r, 0, cy);
  const Rgb hi = art::Hex(pal::kSkyHigh), lo = art::Hex(pal::kSkyLow);
  cairo_pattern_add_color_stop_rgb(sky, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 150);
  cairo_curve_to(cr, 70, 118, 180, 112, 256, 140);
  cairo_line_to(cr, 256, 256);
  cairo_line_to(cr, 0, 256);
  cairo_close_path(cr);
  art::FillShaded(cr, art::Hex(pal::kMeadowLight), 90, 150, 170);
  cairo_new_path(cr);
  cairo_restore(cr);
  art::Ellipse(cr, cx, cy, r, r);
  art::SetColour(cr, art::Hex(pal::kMeadowDark));
  cairo_set_line_width(cr, line(7, 1.2));
  cairo_stroke(cr);

  const Rgb face = art::Hex(pal::kDarkWool), wool = art::Hex(pal::kWool);
  // Ears, sticking out sideways below the fleece.
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, 128 + side * 74, 124);
    cairo_rotate(cr, side * 0.35);
    art::Ellipse(cr, 0, 0, 34, 16);
    art::FillShadedOutlined(cr, face, -8, -6, 30, line(4, 1));
    cairo_restore(cr);
  }
  // The fleece on top of the head.
  BumpyBlob(cr, 128, 88, 80, 56, small ? 9 : 12, 0.13, rng);
  art::FillShadedOutlined(cr, wool, 104, 60, 90, line(5, 1));
  // The face: long and round-nosed.
  cairo_new_path(cr);
  cairo_move_to(cr, 80, 112);
  cairo_curve_to(cr, 80, 70, 176, 70, 176, 112);
  cairo_curve_to(cr, 176, 170, 162, 218, 128, 218);
  cairo_curve_to(cr, 94, 218, 80, 170, 80, 112);
  cairo_close_path(cr);
  art::FillShadedOutlined(cr, face, 112, 130, 80, line(5, 1));
  // The fringe of fleece over the brow: round tufts filled as one, outlined
  // only along their lower edge where they lie on the face.
  const int tufts = small ? 3 : 4;
  const double span = 74, tuftR = span / tufts * 0.62;
  auto tuftX = [&](int i) { return 128 - span / 2 + span * (i + 0.5) / tufts; };
  auto tuftY = [&](int i) { return 94.0 + (i % 2) * 4; };
  for (int i = 0; i < tufts; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, tuftX(i), tuftY(i), tuftR, 0, 2 * M_PI);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  art::FillShaded(cr, wool, 112, 84, 40);
  cairo_new_path(cr);
  for (int i = 0; i < tufts; ++i) {
    cairo_new_sub_path(cr);
    const double from = i == 0 ? 0.2 : 0.25, to = M_PI - (i == tufts - 1 ? 0.2 : 0.25);
    cairo_arc(cr, tuftX(i), tuftY(i), tuftR, from, to);
  }
  art::SetColour(cr, art::Shade(wool, 0.55));
  cairo_set_line_width(cr, line(4, 0.8));
  cairo_stroke(cr);
  // Eyes: big enough to read as two bright dots at 32 pixels.
  const double eyeR = small ? 17 : 14;
  for (int side = -1; side <= 1; side += 2) {
    const double ex = 128 + side * 25, ey = 140;
    art::Ellipse(cr, ex, ey, eyeR, eyeR * 1.1);
    art::SetColour(cr, art::Rgb{1, 1, 1});
    cairo_fill(cr);
    art::Ellipse(cr, ex + 2, ey + 3, eyeR * 0.55, eyeR * 0.62);
    art::SetColour(cr, kInk);
    cairo_fill(cr);
    if (!small) {
      art::Ellipse(cr, ex - 1.5, ey - 1, eyeR * 0.2, eyeR * 0.2);
      art::SetColour(cr, art::Rgb{1, 1, 1});
      cairo_fill(cr);
    }
  }
  // Nostrils and a small smile.
  for (int side = -1; side <= 1; side += 2) art::Ellipse(cr, 128 + side * 13, 190, 7, 5);
  art::SetColour(cr, kInk);
  cairo_fill(cr);
  if (!small) {
    cairo_move_to(cr, 115, 203);
    cairo_curve_to(cr, 122, 209, 134, 209, 141, 203);
    art::SetColour(cr, kInk);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void SaveIcon(const std::string& dir, int size, const std::string& relative) {
  art::Picture pic(size, size);
  PaintIcon(pic.Context(), size);
  SaveOrDie(pic, dir, relative);
}

}  // namespace

void DrawAppIcons(const std::string& dir, const std::string& appId, const std::vector<int>& sizes) {
  SaveIcon(dir, 64, "Data/icon.png");
  for (int size : sizes) {
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "world_art: no icon of %d pixels\n", size);
      std::exit(2);
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    SaveIcon(dir, size, "icons/hicolor/" + folder + "/apps/" + appId + ".png");
  }
}

}  // namespace world
