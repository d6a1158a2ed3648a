// The OpenGL renderer's textures.  Small images (and fonts' glyphs) are packed
// into a few shared atlas pages as they are first drawn, so a frame of many
// different sprites, text and panels keeps one texture for long runs; large
// pictures (backdrops) keep textures of their own.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gl_renderer_parts.h"
#include "platform/services.h"

namespace gl_internal {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Identifies a font's glyph set cheaply: metrics and the coverage buffers'
// addresses.  A font freed and another made at the same address is noticed.
uint64_t FontSignature(const Font& font) {
  uint64_t h = Mix(0, static_cast<uint64_t>(font.lineHeight));
  for (const Glyph& g : font.glyphs) {
    if (!g.present) {
      h = Mix(h, 0);
      continue;
    }
    h = Mix(h, static_cast<uint64_t>(g.width) << 32 | static_cast<uint32_t>(g.height));
    h = Mix(h, static_cast<uint64_t>(g.offsetX) << 32 | static_cast<uint32_t>(g.offsetY));
    h = Mix(h, reinterpret_cast<uintptr_t>(g.coverage.data()));
    h = Mix(h, g.coverage.size());
  }
  return h;
}

}  // namespace

GLuint GlRenderer::NewTexture(int width, int height, const void* pixels, bool linear,
                              GLint internalFormat) {
  GLuint texture = 0;
  gl_.GenTextures(1, &texture);
  gl_.BindTexture(GL_TEXTURE_2D, texture);
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // 0xAARRGGBB words are B, G, R, A bytes in memory on this platform; the
  // _REV packed type says the same independently of byte order.
  gl_.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  return texture;
}

bool GlRenderer::PlaceInAtlas(int width, int height, const uint32_t* texels, GLuint* texture, int* x,
                              int* y) {
  const int size = AtlasSize();
  if (!options_.atlas && whiteTexture_ != 0) return false;  // the first page holds only the white block
  if (width > size || height > kAtlasTallest || height > size) return false;
  for (AtlasPage& page : pages_) {
    if (page.penX + width > size) {
      page.shelfY += page.shelfHeight;
      page.penX = 0;
      page.shelfHeight = 0;
    }
    if (page.shelfY + height > size) continue;
    *texture = page.texture;
    *x = page.penX;
    *y = page.shelfY;
    page.penX += width;
    page.shelfHeight = std::max(page.shelfHeight, height);
    gl_.BindTexture(GL_TEXTURE_2D, page.texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, *x, *y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      texels);
    return true;
  }
  if (static_cast<int>(pages_.size()) >= kAtlasPages) return false;
  AtlasPage page;
  page.texture = NewTexture(size, size, nullptr, false);
  pages_.push_back(page);
  return PlaceInAtlas(width, height, texels, texture, x, y);
}

bool GlRenderer::Upload(const Image& image, GlImageCopy* copy) {
  const int w = image.width, h = image.height, frames = image.frames;
  copy->width = w;
  copy->height = h;
  copy->frames = frames;
  copy->pixels = image.pixels.data();
  copy->pixelCount = image.pixels.size();
  const size_t frameSize = static_cast<size_t>(w) * h;
  if (w <= 0 || h <= 0 || frames <= 0 || image.pixels.size() < frameSize * frames) return false;
  const int cellW = w + 2, cellH = h + 2;
  if (cellW > maxTextureSize_ || cellH > maxTextureSize_) return false;
  const int perColumn = std::min(frames, maxTextureSize_ / cellH);
  int columns = (frames + perColumn - 1) / perColumn;
  if (static_cast<long long>(columns) * cellW > maxTextureSize_) return false;
  const bool forAtlas = frames > 1 || static_cast<long long>(w) * h <= kAtlasPicture;
  if (forAtlas && cellW <= AtlasSize()) {
    // In rows as wide as a page, when the strip is then low enough for one.
    const int across = std::min(frames, AtlasSize() / cellW);
    if (static_cast<long long>((frames + across - 1) / across) * cellH <= kAtlasTallest) columns = across;
  }
  const int rows = (frames + columns - 1) / columns;
  const int texW = columns * cellW, texH = rows * cellH;
  std::vector<uint32_t> texels(static_cast<size_t>(texW) * texH, 0);
  for (int f = 0; f < frames; ++f) {
    const uint32_t* src = image.Frame(f);
    const int ox = (f % columns) * cellW, oy = (f / columns) * cellH;
    for (int ty = 0; ty < cellH; ++ty) {
      const int sy = std::clamp(ty - 1, 0, h - 1);
      const uint32_t* srcRow = src + static_cast<size_t>(sy) * w;
      uint32_t* dst = &texels[static_cast<size_t>(oy + ty) * texW + ox];
      dst[0] = srcRow[0];
      std::memcpy(dst + 1, srcRow, static_cast<size_t>(w) * 4);
      dst[cellW - 1] = srcRow[w - 1];
    }
  }
  copy->columns = columns;
  if (forAtlas && PlaceInAtlas(texW, texH, texels.data(), &copy->texture, &copy->originX, &copy->originY)) {
    copy->inAtlas = true;
    copy->textureWidth = copy->textureHeight = AtlasSize();
    return true;
  }
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  copy->texture = NewTexture(texW, texH, texels.data(), image.filtered);
  copy->textureWidth = texW;
  copy->textureHeight = texH;
  return true;
}

GlImageCopy* GlRenderer::TextureFor(Image& image) {
  GlImageCopy* copy = nullptr;
  if (image.copy && image.copy->owner == this && image.copy->generation == generation_)
    copy = static_cast<GlImageCopy*>(image.copy.get());  // only we make copies owned by us
  if (copy && copy->width == image.width &&
      copy->height == image.height && copy->frames == image.frames &&
      copy->pixels == image.pixels.data() && copy->pixelCount == image.pixels.size())
    return copy->failed ? nullptr : copy;
  // A texture of ours that is still bound to pending quads must be drawn
  // before it goes away (a place in a page stays as it is).
  if (copy && !copy->inAtlas) Flush();
  MakeCurrent();
  auto fresh = std::make_unique<GlImageCopy>();
  fresh->owner = this;
  fresh->generation = generation_;
  fresh->life = life_;
  fresh->failed = !Upload(image, fresh.get());
  image.copy = std::move(fresh);  // an old copy of ours queues its texture
  copy = static_cast<GlImageCopy*>(image.copy.get());
  return copy->failed ? nullptr : copy;
}

FontTexture* GlRenderer::FontTextureFor(const Font& font) {
  const uint64_t signature = FontSignature(font);
  auto it = fontTextures_.find(&font);
  if (it != fontTextures_.end()) {
    if (it->second.signature == signature) return &it->second;
    Flush();
    // The last presented frame may still be drawn again with it.
    if (!it->second.inAtlas) life_->orphans.push_back(it->second.texture);
    fontTextures_.erase(it);
  }
  MakeCurrent();
  FontTexture ft;
  ft.signature = signature;
  // Shelf packing, one transparent texel around every glyph.
  int texW = 256;
  for (const Glyph& g : font.glyphs)
    if (g.present) texW = std::max(texW, g.width + 2);
  int penX = 0, penY = 0, rowH = 0;
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = font.glyphs[c];
    if (!g.present || g.width <= 0 || g.height <= 0) continue;
    if (penX + g.width + 2 > texW) {
      penX = 0;
      penY += rowH;
      rowH = 0;
    }
    ft.x[c] = penX + 1;
    ft.y[c] = penY + 1;
    penX += g.width + 2;
    rowH = std::max(rowH, g.height + 2);
  }
  const int texH = std::max(1, penY + rowH);
  if (texW > maxTextureSize_ || texH > maxTextureSize_) return nullptr;
  // Transparent white, so filtering at glyph edges fades out without darkening.
  std::vector<uint32_t> texels(static_cast<size_t>(texW) * texH, 0x00FFFFFFu);
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = font.glyphs[c];
    if (!g.present || g.width <= 0 || g.height <= 0) continue;
    if (g.coverage.size() < static_cast<size_t>(g.width) * g.height) continue;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        texels[static_cast<size_t>(ft.y[c] + y) * texW + ft.x[c] + x] =
            static_cast<uint32_t>(g.coverage[static_cast<size_t>(y) * g.width + x]) << 24 |
            0x00FFFFFFu;
  }
  int ox = 0, oy = 0;
  if (PlaceInAtlas(texW, texH, texels.data(), &ft.texture, &ox, &oy)) {
    ft.inAtlas = true;
    for (int c = 0; c < 256; ++c) {
      ft.x[c] += ox;
      ft.y[c] += oy;
    }
    ft.textureWidth = ft.textureHeight = AtlasSize();
    return &(fontTextures_[&font] = ft);
  }
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  ft.texture = NewTexture(texW, texH, texels.data(), font.smooth);
  ft.textureWidth = texW;
  ft.textureHeight = texH;
  return &(fontTextures_[&font] = ft);
}

}  // namespace gl_internal
