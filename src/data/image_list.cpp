/*
 * Keeps loaded images in containers that each own one image and a run of consecutive identifiers,
 * one per frame. Lookups go through a cache that registration and Reset empty. Each drawing call
 * finds the container, takes the frame as the identifier minus the container's first identifier
 * and draws it centred on the given point. OpaqueBounds scans a frame's pixels for its visible
 * box, measured from the frame's centre.
 */
#include "data/image_list.h"

#include <unordered_map>
#include <vector>

#include "core/globals.h"
#include "platform/services.h"

namespace {

// Registration order; containers never move, so found pointers stay valid.
std::vector<std::unique_ptr<ImageContainer>>& Images() {
  static std::vector<std::unique_ptr<ImageContainer>> images;
  return images;
}

// What FindImage has answered for each identifier asked, misses included:
// every image drawn is looked up each frame, and the list is walked only the
// first time.  Emptied whenever the list changes.
std::unordered_map<int, ImageContainer*>& Found() {
  static std::unordered_map<int, ImageContainer*> found;
  return found;
}

bool Opaque(const Image* image, int frame, int x, int y) {
  // A pixel counts as opaque when the top byte of its value is non-zero.
  return (ReadFramePixel(image, frame, x, y) >> 24) != 0;
}

bool RowHasOpaque(const Image* image, int frame, int width, int y) {
  for (int x = 0; x < width; ++x) {
    if (Opaque(image, frame, x, y)) return true;
  }
  return false;
}

bool ColumnHasOpaque(const Image* image, int frame, int height, int x) {
  for (int y = 0; y < height; ++y) {
    if (Opaque(image, frame, x, y)) return true;
  }
  return false;
}

// Takes ownership of a freshly loaded image (none when loading failed).
int Register(int id, int frames, Image* loaded) {
  // A failed load registers nothing and returns 0.
  if (loaded == nullptr) return 0;
  auto container = std::make_unique<ImageContainer>();
  container->firstId = id;
  container->frameCount = frames;
  container->image.reset(loaded);
  Images().push_back(std::move(container));
  // The cache must be emptied, since a cached miss for an identifier inside the new run would
  // otherwise stay a miss.
  Found().clear();
  return 1;
}

}  // namespace

std::optional<Area> ImageList::OpaqueBounds(int id) {
  const ImageContainer* c = FindImage(id);
  if (c == nullptr) return std::nullopt;
  const Image* image = c->image.get();
  const int frame = id - c->firstId;
  const int w = ImageWidthOf(image);
  const int h = ImageHeightOf(image);

  int top = 0;
  while (top < h && !RowHasOpaque(image, frame, w, top)) ++top;
  Area area;
  if (top == h) {
    // Nothing opaque: an empty box at the frame's top-left corner.
    area.width = 0;
    area.height = 0;
    // The empty box is placed relative to the frame's centre, so -(w/2), -(h/2) is the frame's
    // top-left corner.
    area.x = -(w / 2);
    area.y = -(h / 2);
    return area;
  }
  int bottom = h - 1;
  while (bottom > top && !RowHasOpaque(image, frame, w, bottom)) --bottom;
  int left = 0;
  while (left < w && !ColumnHasOpaque(image, frame, h, left)) ++left;
  int right = w - 1;
  while (right > left && !ColumnHasOpaque(image, frame, h, right)) --right;

  area.width = right - left + 1;
  area.height = bottom - top + 1;
  // Offsets run from the frame's centre to the box's centre: in a 64-wide frame with opaque
  // columns 10 to 29, width is 20 and x is 10 - (64 - 20) / 2 = -12.
  area.x = left - (w - area.width) / 2;
  area.y = top - (h - area.height) / 2;
  return area;
}

ImageContainer* ImageList::FindImage(int id) {
  auto known = Found().find(id);
  if (known != Found().end()) return known->second;
  ImageContainer* match = nullptr;
  for (const auto& c : Images()) {
    // An identifier matches the first registered container whose run from firstId to firstId +
    // frameCount - 1 holds it.
    if (c->firstId <= id && id < c->firstId + c->frameCount) {
      match = c.get();
      break;
    }
  }
  Found().emplace(id, match);
  return match;
}

int ImageList::LoadImage(const std::string& path, int id) {
  // An identifier already inside a registered run is refused, returning 0 without loading the
  // file.
  if (FindImage(id) != nullptr) return 0;
  return Register(id, 1, LoadImageFile(path, kDefaultImageFlags));
}

int ImageList::LoadImageFrames(const std::string& path, int id, int frameWidth,
                               int frameHeight, int frames) {
  if (FindImage(id) != nullptr) return 0;
  return Register(id, frames,
                  LoadImageStrip(path, frameWidth, frameHeight, 0, frames, kDefaultImageFlags));
}

void ImageList::DrawWithShadow(int id, int x, int y, int mirrored, int nearShadow) {
  ImageContainer* c = FindImage(id);
  if (c == nullptr) return;
  Image* image = c->image.get();
  const int frame = id - c->firstId;
  const float facing = mirrored ? -1.0f : 1.0f;
  // The shadow is drawn first so the image covers it: black, translucent, squashed vertically and
  // moved down by the image height times the drop factor.
  const float drop = nearShadow != 0 ? kNearShadowDrop : kFarShadowDrop;

  SetDrawColour(0, 0, 0);
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(kShadowAlpha);
  SetDrawScale(facing, kShadowSquash);
  DrawImageAt(image, static_cast<float>(x),
              static_cast<float>(y) + static_cast<float>(ImageHeightOf(image)) * drop, frame);

  // ApplyTint replaces the shadow's black with the global tint before the image itself is drawn.
  ApplyTint();
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1.0f);
  SetDrawScale(facing, 1.0f);
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), frame);
}

void ImageList::DrawImage(int id, int x, int y) {
  ImageContainer* c = FindImage(id);
  if (c == nullptr) return;
  DrawImageAt(c->image.get(), static_cast<float>(x), static_cast<float>(y), id - c->firstId);
}

void ImageList::DrawRegion(int id, int srcX, int srcY, int width, int height, int x, int y) {
  ImageContainer* c = FindImage(id);
  if (c == nullptr) return;
  Image* image = c->image.get();
  // The viewport clips drawing to a width by height rectangle centred on (x, y).
  SetViewportRect(x - width / 2, y - height / 2, width, height);
  // The frame is drawn centred, so this puts its pixel (srcX, srcY) on the
  // clip rectangle's top-left corner.
  const int drawX = x + ImageWidthOf(image) / 2 - width / 2 - srcX;
  // With a 100-wide image, x 50, width 20 and srcX 30: drawX is 50 + 50 - 10 - 30 = 60, so the
  // image's left edge is at 10 and its pixel 30 lands at 40, the clip's left edge.
  const int drawY = y + ImageHeightOf(image) / 2 - height / 2 - srcY;
  DrawImageAt(image, static_cast<float>(drawX), static_cast<float>(drawY), id - c->firstId);
  // The full-screen viewport must be restored, or later drawing would stay clipped.
  SetViewportRect(0, 0, ScreenWidth, ScreenHeight);
}

void ImageList::Reset() {
  // Pointers returned by earlier FindImage calls are invalid after this, and clearing the cache
  // keeps it from handing them out again.
  Images().clear();
  Found().clear();
}
