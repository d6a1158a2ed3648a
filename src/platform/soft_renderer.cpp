/*
 * Draws the game's frames through SDL, using either SDL's software renderer or a render driver
 * named at construction. Drawing goes into one of two target textures at the logical size.
 * StartDrawing switches to the other target once the current one has been presented, copying the
 * shown frame forward unless the new frame starts by replacing every pixel. Present copies the
 * finished target into the window with black bars, first scaling it through the CPU scaler when
 * the placement's size differs. Images and fonts get per-renderer texture copies tagged with an
 * owner and a generation. Close destroys them through a registry, and a stale copy is remade on
 * its next draw.
 */
#include "platform/soft_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_placement.h"
#include "platform/services.h"

// An image's pixels as textures of one SDL renderer.  Frames are stacked
// vertically in one texture like in the image.  While the renderer that made
// it is open, `registry` points at its list of copies; Close destroys the
// textures and clears it, so a copy that outlives its renderer never calls SDL.
struct SoftTextureCopy : RendererCopy {
  std::unordered_set<SoftTextureCopy*>* registry = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Texture* mask = nullptr;
  int maskAlpha = -1;  // the drawing alpha the mask texture was thresholded for

  void DestroyTextures() {
    if (texture) SDL_DestroyTexture(texture);
    if (mask) SDL_DestroyTexture(mask);
    texture = nullptr;
    mask = nullptr;
    maskAlpha = -1;
  }
  // The destructor touches SDL only while still registered. After Close or ReleaseTextures,
  // registry is null, the textures are already gone and the set no longer holds this pointer.
  ~SoftTextureCopy() override {
    if (registry) {
      DestroyTextures();
      registry->erase(this);
    }
  }
};

// Glyph coverages packed into one white image (alpha = coverage), for fonts
// whose atlas was not made when they were loaded.
struct SoftFontAtlas {
  Image image;
  // These are each glyph code's top-left corner in the atlas image; codes without a drawable glyph
  // stay 0.
  int x[256] = {};
  int y[256] = {};
};

namespace {

// Shared by every renderer object, so a copy made by a renderer that was
// closed (or destroyed, and another one made at the same address) never looks
// current.
uint64_t NextGeneration() {
  static uint64_t counter = 0;
  return ++counter;
}

constexpr double kPi = 3.14159265358979323846;

int ClampToByte(int value) { return std::clamp(value, 0, 255); }

// The pixels whose centres lie in [lo, hi): the first one and one past the last.
void PixelSpan(float lo, float hi, int* first, int* end) {
  *first = static_cast<int>(std::ceil(lo - 0.5f));
  *end = static_cast<int>(std::ceil(hi - 0.5f));
}

// Mask mode keeps a pixel when texel alpha times drawing alpha is above one
// half (both as fractions of 255).
bool MaskKeeps(uint32_t texelAlpha, int drawAlpha) {
  // Example: at a drawing alpha of 255, a texel alpha of 128 is kept (65280 > 65025) and 127 is
  // dropped (64770). The product stays well inside uint32_t.
  return 2u * texelAlpha * static_cast<uint32_t>(drawAlpha) > 255u * 255u;
}

SDL_BlendMode SdlBlendFor(int blend) {
  switch (blend) {
    case kBlendSolid:
      return SDL_BLENDMODE_NONE;
    case kBlendLight:
      return SDL_BLENDMODE_ADD;
    case kBlendShade:
      return SDL_BLENDMODE_MOD;
    case kBlendMask:  // drawn with an alpha of exactly 0 or 255
    case kBlendAlpha:
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// Lays the glyphs left to right in rows with one pixel of padding, wrapping at rowWidth. It then
// fills a white, fully transparent image and writes each glyph's coverage as alpha. A glyph whose
// coverage is shorter than width × height keeps its slot but stays transparent.
void PackAtlas(const Font& font, SoftFontAtlas* atlas) {
  constexpr int kPadding = 1;
  int total = 0;
  int tallest = 0;
  for (const Glyph& g : font.glyphs) {
    if (!g.present || g.width <= 0 || g.height <= 0) continue;
    total += g.width + kPadding;
    tallest = std::max(tallest, g.height);
  }
  // Rows of at most 1024 pixels; glyphs are small, so a few rows suffice.
  const int rowWidth = std::max(1, std::min(total + kPadding, 1024));
  int x = kPadding, y = kPadding, rowHeight = 0, widest = 1;
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = font.glyphs[code];
    if (!g.present || g.width <= 0 || g.height <= 0) continue;
    // The `x > kPadding` test keeps a glyph wider than a row from starting an empty row; it gets a
    // row of its own instead.
    if (x + g.width + kPadding > rowWidth && x > kPadding) {
      x = kPadding;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    atlas->x[code] = x;
    atlas->y[code] = y;
    x += g.width + kPadding;
    widest = std::max(widest, x);
    rowHeight = std::max(rowHeight, g.height);
  }
  Image& image = atlas->image;
  image.width = widest;
  // A font with no drawable glyph yields a 1 by 2 transparent image: widest stays 1, y is 1 and
  // rowHeight is 0.
  image.height = y + rowHeight + kPadding;
  image.frames = 1;
  image.masked = false;
  // Smooth fonts get linear texture sampling, like filtered images.
  image.filtered = font.smooth;
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0x00FFFFFFu);
  for (int code = 0; code < 256; ++code) {
    const Glyph& g = font.glyphs[code];
    if (!g.present || g.width <= 0 || g.height <= 0) continue;
    if (g.coverage.size() < static_cast<size_t>(g.width) * g.height) continue;
    for (int gy = 0; gy < g.height; ++gy) {
      uint32_t* row = image.pixels.data() +
                      static_cast<size_t>(atlas->y[code] + gy) * image.width + atlas->x[code];
      const uint8_t* cover = g.coverage.data() + static_cast<size_t>(gy) * g.width;
      for (int gx = 0; gx < g.width; ++gx) {
        row[gx] = (static_cast<uint32_t>(cover[gx]) << 24) | 0x00FFFFFFu;
      }
    }
  }
}

}  // namespace

std::unique_ptr<FrameRenderer> CreateSoftwareRenderer() {
  return std::make_unique<SoftwareRenderer>();
}

std::unique_ptr<FrameRenderer> CreateSdlRenderer(const std::string& sdlDriver) {
  // This is the same class. A non-empty driver name makes Open look that SDL render driver up,
  // while the empty default uses SDL's software renderer.
  return std::make_unique<SoftwareRenderer>(sdlDriver);
}

SoftwareRenderer::SoftwareRenderer(const std::string& sdlDriver) : sdlDriver_(sdlDriver) {}

SoftwareRenderer::~SoftwareRenderer() { Close(); }

bool SoftwareRenderer::Open(SDL_Window* window, int logicalWidth, int logicalHeight,
                            std::string* error) {
  // Closing first frees a previous renderer, its targets and its texture copies. fail closes
  // again, so a half-opened state never remains.
  Close();
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    Close();
    return false;
  };
  if (!window || logicalWidth <= 0 || logicalHeight <= 0) {
    // Setting the SDL error lets fail report this reason through SDL_GetError like any SDL
    // failure.
    SDL_SetError("no window or an empty logical size");
    return fail("software renderer");
  }
  if (sdlDriver_.empty()) {
    // The window surface under a software renderer would otherwise be made
    // through an accelerated renderer, which is what this renderer stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) return fail("SDL_CreateRenderer (software)");
  } else {
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers() && index < 0; ++i) {
      SDL_RendererInfo info;
      // The driver is matched by its exact name, and the first match is taken.
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && sdlDriver_ == info.name) index = i;
    }
    if (index < 0) {
      SDL_SetError("SDL has no render driver \"%s\"", sdlDriver_.c_str());
      return fail("SDL_CreateRenderer");
    }
    renderer_ = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) return fail("SDL_CreateRenderer (" + sdlDriver_ + ")");
  }
  // Both targets start opaque black, so a first frame that builds on the shown one has defined
  // contents.
  for (SDL_Texture*& target : targets_) {
    target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               logicalWidth, logicalHeight);
    if (!target) return fail("SDL_CreateTexture (frame target)");
    // With no blending, copying one target onto another or onto the window replaces pixels.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    if (SDL_SetRenderTarget(renderer_, target) != 0) return fail("SDL_SetRenderTarget");
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  current_ = 0;
  // A value of -1 means nothing has been presented yet, so the first frame draws into target 0
  // without switching.
  shown_ = -1;
  frameStarted_ = false;
  if (SDL_SetRenderTarget(renderer_, targets_[current_]) != 0) return fail("SDL_SetRenderTarget");

  window_ = window;
  width_ = logicalWidth;
  height_ = logicalHeight;
  // A new generation on every Open makes copies from earlier opens of this same object look stale.
  generation_ = NextGeneration();
  usable_ = true;
  drawCalls_ = 0;
  drawCallsLastFrame_ = 0;
  return true;
}

void SoftwareRenderer::StartDrawing(bool clearing) {
  // This runs once per frame; Present sets frameStarted_ back to false.
  if (frameStarted_) return;
  frameStarted_ = true;
  // A target that has not been shown is still the frame in progress, so drawing continues in it.
  if (shown_ != current_) return;
  const int next = 1 - current_;
  SDL_SetRenderTarget(renderer_, targets_[next]);
  if (!clearing) {
    // The frame builds on the shown one, which stays as it is for reading.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, targets_[current_], nullptr, nullptr);
  }
  current_ = next;
}

void SoftwareRenderer::StartIfReplacingAll(const DrawState& state, int x0, int y0, int x1, int y1) {
  // The previous frame can be skipped only when one solid draw covers the whole viewport and the
  // viewport covers the whole frame. For example, a solid rectangle covering 0..640 by 0..480 on a
  // 640 by 480 frame qualifies.
  if (frameStarted_ || state.blend != kBlendSolid) return;
  if (state.viewX > 0 || state.viewY > 0 || state.viewX + state.viewW < width_ ||
      state.viewY + state.viewH < height_)
    return;
  if (x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_) StartDrawing(true);
}

void SoftwareRenderer::ReleaseTextures() {
  std::unordered_set<SoftTextureCopy*> copies;
  // The set is emptied before the walk, and registry is set to null, so no destructor changes a
  // set while it is being walked.
  copies.swap(copies_);
  for (SoftTextureCopy* copy : copies) {
    copy->DestroyTextures();
    copy->registry = nullptr;
  }
}

void SoftwareRenderer::Close() {
  ReleaseTextures();
  for (SDL_Texture*& target : targets_) {
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
  }
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  pictureWidth_ = pictureHeight_ = 0;
  shown_ = -1;
  frameStarted_ = false;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  window_ = nullptr;
  usable_ = false;
}

SoftTextureCopy* SoftwareRenderer::TextureOf(Image& image) {
  auto* copy = dynamic_cast<SoftTextureCopy*>(image.copy.get());
  // A copy is reused only if this object made it during the current Open and its texture exists.
  if (copy && copy->owner == this && copy->generation == generation_ && copy->texture) {
    return copy;
  }
  // A copy of another renderer, of a closed one, or one that failed: replace.
  image.copy.reset();
  const int frames = std::max(image.frames, 1);
  const size_t needed = static_cast<size_t>(image.width) * image.height * frames;
  // Pixel data shorter than width × height × frames yields null, and the draw is skipped.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < needed) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image.width,
                                           image.height * frames);
  if (!texture) return nullptr;
  // The row pitch is width × 4 bytes for ARGB8888.
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureScaleMode(texture, image.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  auto made = std::make_unique<SoftTextureCopy>();
  made->owner = this;
  made->generation = generation_;
  made->texture = texture;
  made->registry = &copies_;
  copies_.insert(made.get());
  copy = made.get();
  image.copy = std::move(made);
  return copy;
}

SDL_Texture* SoftwareRenderer::MaskTextureOf(SoftTextureCopy& copy, const Image& image,
                                             int alpha) {
  // The mask texture is created once per copy and refilled only when the drawing alpha differs
  // from the one it was thresholded for.
  if (copy.mask && copy.maskAlpha == alpha) return copy.mask;
  const int frames = std::max(image.frames, 1);
  if (!copy.mask) {
    copy.mask = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  image.width, image.height * frames);
    if (!copy.mask) return nullptr;
    SDL_SetTextureScaleMode(copy.mask,
                            image.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height * frames);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = image.pixels[i];
    // The colour is kept and the alpha becomes 0 or 255, so blending the mask either keeps a texel
    // whole or drops it.
    pixels[i] = (p & 0x00FFFFFFu) | (MaskKeeps(p >> 24, alpha) ? 0xFF000000u : 0u);
  }
  SDL_UpdateTexture(copy.mask, nullptr, pixels.data(), image.width * 4);
  copy.maskAlpha = alpha;
  return copy.mask;
}

bool SoftwareRenderer::ApplyViewport(const DrawState& state) {
  // Every drawing sets its clip here first: the frame in progress starts now.
  StartDrawing(false);
  const int x0 = std::max(state.viewX, 0);
  const int y0 = std::max(state.viewY, 0);
  const int x1 = std::min(state.viewX + std::max(state.viewW, 0), width_);
  const int y1 = std::min(state.viewY + std::max(state.viewH, 0), height_);
  // An empty clip rectangle would switch clipping off in SDL: draw nothing.
  if (x1 <= x0 || y1 <= y0) return false;
  // A clip covering the whole frame switches clipping off instead.
  if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  return true;
}

void SoftwareRenderer::Clear() {
  if (!renderer_) return;
  // Clearing starts the frame without copying the previous one forward, since every pixel is
  // replaced.
  StartDrawing(true);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  ++drawCalls_;
}

void SoftwareRenderer::CopyRegion(Image& image, const SDL_Rect& source, float left, float top,
                                  float right, float bottom, int flip, const DrawState& state) {
  int x0, x1, y0, y1;
  PixelSpan(left, right, &x0, &x1);
  PixelSpan(top, bottom, &y0, &y1);
  // A span that contains no pixel centre draws nothing. For example, lo = 1.6 and hi = 2.4 contain
  // no centre.
  if (x1 <= x0 || y1 <= y0) return;
  // This must run before ApplyViewport, because that call starts the frame with the copy this one
  // can skip.
  StartIfReplacingAll(state, x0, y0, x1, y1);
  if (!ApplyViewport(state)) return;
  SoftTextureCopy* copy = TextureOf(image);
  if (!copy) return;

  SDL_Texture* texture = copy->texture;
  int alpha = state.alpha;
  if (state.blend == kBlendMask) {
    texture = MaskTextureOf(*copy, image, state.alpha);
    if (!texture) return;
    alpha = 255;  // kept pixels replace the frame's pixels
  }
  // The colour tints the texture by channel; white draws it unchanged.
  SDL_SetTextureColorMod(texture, ClampToByte(state.r), ClampToByte(state.g), ClampToByte(state.b));
  SDL_SetTextureAlphaMod(texture, static_cast<uint8_t>(alpha));
  SDL_SetTextureBlendMode(texture, SdlBlendFor(state.blend));

  // The destination is the whole pixel span, so edges snap to pixel boundaries.
  const SDL_FRect dest{static_cast<float>(x0), static_cast<float>(y0),
                       static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, texture, &source, &dest);
  } else {
    SDL_RenderCopyExF(renderer_, texture, &source, &dest, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }
  ++drawCalls_;
}

void SoftwareRenderer::DrawImage(Image& image, float x, float y, int frame,
                                 const DrawState& state) {
  if (!renderer_ || image.width <= 0 || image.height <= 0) return;
  if (frame < 0 || frame >= std::max(image.frames, 1)) return;
  if (state.scaleX == 0.0f || state.scaleY == 0.0f) return;
  // Image pixel u lands on x + (u - handleX) * scaleX; a negative factor
  // mirrors the picture about the handle point.
  const float ax = x - image.handleX * state.scaleX;
  const float bx = x + (image.width - image.handleX) * state.scaleX;
  const float ay = y - image.handleY * state.scaleY;
  const float by = y + (image.height - image.handleY) * state.scaleY;
  int flip = SDL_FLIP_NONE;
  if (state.scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (state.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
  // Frames are stacked vertically, so frame n starts n image heights down.
  const SDL_Rect source{0, frame * image.height, image.width, image.height};
  CopyRegion(image, source, std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
             std::max(ay, by), flip, state);
}

// In mask mode a shape counts as a texel of alpha 255: it is drawn, opaque and unblended, only
// when the drawing alpha is 128 or more.
bool SoftwareRenderer::PrepareShape(const DrawState& state, SDL_Color* colour) {
  uint8_t alpha = state.alpha;
  SDL_BlendMode mode = SdlBlendFor(state.blend);
  if (state.blend == kBlendMask) {
    if (!MaskKeeps(255, alpha)) return false;
    alpha = 255;
    mode = SDL_BLENDMODE_NONE;
  }
  if (!ApplyViewport(state)) return false;
  *colour = SDL_Color{static_cast<uint8_t>(ClampToByte(state.r)),
                      static_cast<uint8_t>(ClampToByte(state.g)),
                      static_cast<uint8_t>(ClampToByte(state.b)), alpha};
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_SetRenderDrawColor(renderer_, colour->r, colour->g, colour->b, colour->a);
  return true;
}

void SoftwareRenderer::DrawRect(float x, float y, float w, float h, const DrawState& state) {
  if (!renderer_) return;
  // The scale stretches the size but not the corner. For example, x = 10, w = 20 and scaleX = -1
  // span from -10 to 10.
  const float ax = x, bx = x + w * state.scaleX;
  const float ay = y, by = y + h * state.scaleY;
  int x0, x1, y0, y1;
  PixelSpan(std::min(ax, bx), std::max(ax, bx), &x0, &x1);
  PixelSpan(std::min(ay, by), std::max(ay, by), &y0, &y1);
  if (x1 <= x0 || y1 <= y0) return;
  StartIfReplacingAll(state, x0, y0, x1, y1);
  SDL_Color colour;
  if (!PrepareShape(state, &colour)) return;
  const SDL_FRect rect{static_cast<float>(x0), static_cast<float>(y0),
                       static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
  SDL_RenderFillRectF(renderer_, &rect);
  ++drawCalls_;
}

void SoftwareRenderer::DrawOval(float x, float y, float w, float h, const DrawState& state) {
  if (!renderer_) return;
  const float ax = x, bx = x + w * state.scaleX;
  const float ay = y, by = y + h * state.scaleY;
  const float rx = std::fabs(bx - ax) * 0.5f;
  const float ry = std::fabs(by - ay) * 0.5f;
  if (rx <= 0.0f || ry <= 0.0f) return;
  SDL_Color colour;
  if (!PrepareShape(state, &colour)) return;
  const float cx = (ax + bx) * 0.5f;
  const float cy = (ay + by) * 0.5f;
  // Enough segments that the chords stay within a small fraction of a pixel
  // of the true outline (the error is about r * pi^2 / (2 n^2)).
  const float radius = std::max(rx, ry);
  // Example: a radius of 100 gives ceil(4π·10) = 126 segments, for an error of about 100·π² /
  // (2·126²) ≈ 0.03 pixels.
  const int segments =
      std::clamp(static_cast<int>(std::ceil(4.0 * kPi * std::sqrt(radius))), 24, 1024);
  std::vector<SDL_Vertex> vertices(static_cast<size_t>(segments) + 1);
  vertices[0] = SDL_Vertex{SDL_FPoint{cx, cy}, colour, SDL_FPoint{0, 0}};
  for (int i = 0; i < segments; ++i) {
    const double angle = 2.0 * kPi * i / segments;
    vertices[i + 1] = SDL_Vertex{
        SDL_FPoint{cx + rx * static_cast<float>(std::cos(angle)),
                   cy + ry * static_cast<float>(std::sin(angle))},
        colour, SDL_FPoint{0, 0}};
  }
  std::vector<int> indices;
  indices.reserve(static_cast<size_t>(segments) * 3);
  for (int i = 0; i < segments; ++i) {
    indices.push_back(0);
    indices.push_back(i + 1);
    // The last triangle wraps back to vertex 1 and closes the fan.
    indices.push_back((i + 1) % segments + 1);
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
  ++drawCalls_;
}

SoftFontAtlas& SoftwareRenderer::FallbackAtlas(const Font& font) {
  // Atlases are keyed by the font's address. The map entry is created empty and filled on first
  // use.
  std::unique_ptr<SoftFontAtlas>& atlas = fallbackAtlases_[&font];
  if (!atlas) {
    atlas = std::make_unique<SoftFontAtlas>();
    PackAtlas(font, atlas.get());
  }
  return *atlas;
}

void SoftwareRenderer::DrawText(const std::string& text, float x, float y, const Font& font,
                                const DrawState& state) {
  if (!renderer_ || text.empty()) return;
  // A font's own atlas, made when it was loaded, comes with its own glyph positions.
  Image* atlas = font.atlas.get();
  const int* atlasX = font.atlasX;
  const int* atlasY = font.atlasY;
  if (!atlas || atlas->width <= 0 || atlas->height <= 0) {
    // Kept per font for the renderer object's lifetime (fonts live for the
    // whole run); its texture is remade after each Open like any image's.
    SoftFontAtlas& own = FallbackAtlas(font);
    atlas = &own.image;
    atlasX = own.x;
    atlasY = own.y;
  }
  const float sx = state.scaleX, sy = state.scaleY;
  int flip = SDL_FLIP_NONE;
  if (sx < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (sy < 0) flip |= SDL_FLIP_VERTICAL;
  float pen = x;
  for (unsigned char code : text) {
    const Glyph& g = font.glyphs[code];
    // A missing glyph is skipped and does not move the pen.
    if (!g.present) continue;
    if (g.width > 0 && g.height > 0) {
      const float ax = pen + g.offsetX * sx, bx = ax + g.width * sx;
      const float ay = y + g.offsetY * sy, by = ay + g.height * sy;
      const SDL_Rect source{atlasX[code], atlasY[code], g.width, g.height};
      CopyRegion(*atlas, source, std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
                 std::max(ay, by), flip, state);
    }
    // The advance is scaled too, so a negative scaleX moves the pen leftwards.
    pen += g.advance * sx;
  }
}

void SoftwareRenderer::Present(bool waitForVerticalBlank) {
  if (!renderer_) return;
  // No vertical-blank wait: SDL would only imitate it with a delay here, and
  // the game keeps its own frame timing.
  (void)waitForVerticalBlank;
  // The finished frame stays in its target until the next one is done, and
  // is read back only when asked for.
  shown_ = current_;
  frameStarted_ = false;
  int outW = 0, outH = 0;
  // When the window size cannot be read, the placement is worked out for a zero size.
  if (!DrawableSize(&outW, &outH)) outW = outH = 0;
  const FramePlacement place = PlaceFrame(outW, outH, width_, height_, WholeNumberScaling());
  SDL_Texture* frame = targets_[current_];
  // CPU scaling happens only when the size changes. If it fails, SDL stretches the unscaled target
  // with the placement's scale mode instead.
  if (place.width != width_ || place.height != height_) {
    if (SDL_Texture* picture = ScaledPicture(place)) frame = picture;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (place.width > 0 && place.height > 0) {
    // Only the bars need black: the picture covers the rest.
    const int right = place.x + place.width, bottom = place.y + place.height;
    // These are the bars above, below, left and right of the picture.
    const SDL_Rect bars[4] = {{0, 0, outW, place.y},
                              {0, bottom, outW, outH - bottom},
                              {0, place.y, place.x, place.height},
                              {right, place.y, outW - right, place.height}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    const SDL_Rect dest{place.x, place.y, place.width, place.height};
    SDL_SetTextureScaleMode(frame, place.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, frame, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer_);
  }
  SDL_RenderPresent(renderer_);
  // Drawing must go back into the frame target, since SDL_RenderPresent works on the window's own
  // target.
  SDL_SetRenderTarget(renderer_, targets_[current_]);

  drawCallsLastFrame_ = drawCalls_;
  drawCalls_ = 0;
}

SDL_Texture* SoftwareRenderer::ScaledPicture(const FramePlacement& place) {
  // The picture texture is remade only when its size changes. Zeroed sizes after a failure make
  // the next call try again.
  if (!picture_ || pictureWidth_ != place.width || pictureHeight_ != place.height) {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 place.width, place.height);
    pictureWidth_ = picture_ ? place.width : 0;
    pictureHeight_ = picture_ ? place.height : 0;
    if (!picture_) return nullptr;
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  }
  framePixels_.resize(static_cast<size_t>(width_) * height_);
  SDL_SetRenderTarget(renderer_, targets_[current_]);
  // The target just presented is read back into framePixels_ as ARGB, one row every width × 4
  // bytes.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, framePixels_.data(),
                           width_ * 4) != 0)
    return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) return nullptr;
  // The lock's pitch is in bytes; the scaler wants pixels.
  scaler_.Scale(framePixels_.data(), width_, height_, place, static_cast<uint32_t*>(pixels),
                pitch / 4);
  SDL_UnlockTexture(picture_);
  return picture_;
}

// The window's size in pixels, which its surface follows (SDL's output size
// would be the render target's while one is set).
bool SoftwareRenderer::DrawableSize(int* width, int* height) const {
  if (!renderer_ || !window_) return false;
  SDL_GetWindowSizeInPixels(window_, width, height);
  return true;
}

bool SoftwareRenderer::ReadLastFrame(std::vector<uint32_t>* pixels) {
  // There is nothing to read until the first Present.
  if (!renderer_ || shown_ < 0 || !pixels) return false;
  std::vector<uint32_t> frame(static_cast<size_t>(width_) * height_);
  // The shown target is bound for the read, then the current one is restored so drawing continues
  // where it was.
  SDL_SetRenderTarget(renderer_, targets_[shown_]);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(),
                                         width_ * 4) == 0;
  SDL_SetRenderTarget(renderer_, targets_[current_]);
  if (!read) return false;
  // The window shows it opaque.
  for (uint32_t& p : frame) p |= 0xFF000000u;
  pixels->swap(frame);
  return true;
}
