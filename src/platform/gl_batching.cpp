// The OpenGL renderer's drawing calls.  Each only appends quads (position,
// texture coordinate, colour) to a run of quads that share a texture, filter,
// blend mode and clip rectangle; runs wait (up to kPendingRuns of them) and a
// drawing joins the latest run in its state that no later run overlaps, so
// that drawings alternating between states without overlapping still share
// draw calls.  Each run is drawn with one glDrawElements when it is pushed
// out, and every waiting run before the frame is cleared, shown or read.
// Rectangles and ovals use a white block in the first atlas page, so that the
// one shader (texel * vertex colour; in mask mode with an alpha threshold)
// covers everything.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/gl_renderer_parts.h"
#include "platform/services.h"

namespace gl_internal {
namespace {

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

bool GlRenderer::ClipOf(const DrawState& state, BatchKey* key) const {
  const int x0 = std::clamp(state.viewX, 0, width_);
  const int y0 = std::clamp(state.viewY, 0, height_);
  const int x1 = std::clamp(state.viewX + std::max(state.viewW, 0), 0, width_);
  const int y1 = std::clamp(state.viewY + std::max(state.viewH, 0), 0, height_);
  if (x1 <= x0 || y1 <= y0) return false;
  key->clipX = x0;
  key->clipY = height_ - y1;  // GL's rows count from the bottom
  key->clipW = x1 - x0;
  key->clipH = y1 - y0;
  return true;
}

bool GlRenderer::QuadClipOf(const DrawState& state, BatchKey* key, bool exact) {
  BatchKey clipped;
  if (!ClipOf(state, &clipped)) return false;
  if (!exact) {
    *key = clipped;
    cutX0_ = cutY0_ = -std::numeric_limits<float>::infinity();
    cutX1_ = cutY1_ = std::numeric_limits<float>::infinity();
    return true;
  }
  cutX0_ = static_cast<float>(clipped.clipX);
  cutX1_ = static_cast<float>(clipped.clipX + clipped.clipW);
  cutY1_ = static_cast<float>(height_ - clipped.clipY);
  cutY0_ = cutY1_ - static_cast<float>(clipped.clipH);
  key->clipX = key->clipY = 0;
  key->clipW = width_;
  key->clipH = height_;
  return true;
}

void GlRenderer::Begin(const BatchKey& key, float x0, float y0, float x1, float y1) {
  key_ = key;
  // Within the cut, too (quads of exact drawings are cut to it).
  box_ = {std::max(std::min(x0, x1), cutX0_), std::max(std::min(y0, y1), cutY0_),
          std::min(std::max(x0, x1), cutX1_), std::min(std::max(y0, y1), cutY1_)};
  if (!frameStarted_) {
    MakeCurrent();
    // A frame that starts by replacing every pixel (a backdrop drawn solid)
    // needs nothing of the last one, as after a clear.
    const bool replacesAll = key.blend == kBlendSolid && key.clipX == 0 && key.clipY == 0 &&
                             key.clipW == width_ && key.clipH == height_ && box_.x0 <= 0 &&
                             box_.y0 <= 0 && box_.x1 >= width_ && box_.y1 >= height_;
    StartFrame(replacesAll);
  }
  if (!options_.reorder && runCount_ > 0 && runs_[runCount_ - 1].key != key_) Flush();
  for (size_t i = runCount_; i-- > 0;) {
    const PendingRun& run = runs_[i];
    if (run.key == key_) {
      run_ = i;
      runs_[i].Add(box_);
      return;
    }
    if (run.Meets(box_)) break;
  }
  StartRun(box_);
}

void GlRenderer::StartRun(const Box& box) {
  if (runCount_ == runs_.size()) {
    DrawRun(runs_[0]);
    std::rotate(runs_.begin(), runs_.begin() + 1, runs_.end());
    --runCount_;
  }
  run_ = runCount_++;
  PendingRun& run = runs_[run_];
  run.key = key_;
  run.bounds = box;
  run.boxes.clear();
  run.boxesKept = true;
  run.Add(box);
}

std::vector<Vertex>& GlRenderer::RunVertices() {
  // A full run ends; the rest of the drawing goes after everything pending.
  if (runs_[run_].vertices.size() >= static_cast<size_t>(kMaxQuadsPerBatch) * 4) StartRun(box_);
  return runs_[run_].vertices;
}

void GlRenderer::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, const uint8_t c[4]) {
  if (std::min(x0, x1) < cutX0_ || std::max(x0, x1) > cutX1_ || std::min(y0, y1) < cutY0_ ||
      std::max(y0, y1) > cutY1_) {
    // Cut to the clip rectangle (whole pixels), the texture coordinates in
    // proportion: the pixels whose centres stay inside are the ones a scissor
    // test would keep, with the same texels.
    if (x1 < x0) {
      std::swap(x0, x1);
      std::swap(u0, u1);
    }
    if (y1 < y0) {
      std::swap(y0, y1);
      std::swap(v0, v1);
    }
    if (x1 <= cutX0_ || x0 >= cutX1_ || y1 <= cutY0_ || y0 >= cutY1_) return;
    if (x0 < cutX0_) {
      u0 += (u1 - u0) * (cutX0_ - x0) / (x1 - x0);
      x0 = cutX0_;
    }
    if (x1 > cutX1_) {
      u1 -= (u1 - u0) * (x1 - cutX1_) / (x1 - x0);
      x1 = cutX1_;
    }
    if (y0 < cutY0_) {
      v0 += (v1 - v0) * (cutY0_ - y0) / (y1 - y0);
      y0 = cutY0_;
    }
    if (y1 > cutY1_) {
      v1 -= (v1 - v0) * (y1 - cutY1_) / (y1 - y0);
      y1 = cutY1_;
    }
  }
  std::vector<Vertex>& run = RunVertices();
  run.push_back({x0, y0, u0, v0, c[0], c[1], c[2], c[3]});
  run.push_back({x1, y0, u1, v0, c[0], c[1], c[2], c[3]});
  run.push_back({x1, y1, u1, v1, c[0], c[1], c[2], c[3]});
  run.push_back({x0, y1, u0, v1, c[0], c[1], c[2], c[3]});
}

void GlRenderer::ApplyBlend(int blend) {
  if (blend == appliedBlend_) return;
  appliedBlend_ = blend;
  gl_.UseProgram(programs_[blend == kBlendMask ? 1 : 0]);
  switch (blend) {
    case kBlendMask:
    case kBlendSolid:
      gl_.Disable(GL_BLEND);
      break;
    case kBlendLight:
      gl_.Enable(GL_BLEND);
      gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case kBlendShade:
      gl_.Enable(GL_BLEND);
      gl_.BlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:
      gl_.Enable(GL_BLEND);
      gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

void GlRenderer::DrawBatch(const BatchKey& key, const Vertex* vertices, size_t count) {
  ApplyBlend(key.blend);
  gl_.Scissor(key.clipX, key.clipY, key.clipW, key.clipH);
  gl_.BindTexture(GL_TEXTURE_2D, key.texture);
  // Fonts are filtered only when scaled, so the filter belongs to the run, not
  // to the texture; GL skips setting a parameter to the value it has.
  const GLint filter = key.linear ? GL_LINEAR : GL_NEAREST;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices,
                 GL_STREAM_DRAW);
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
}

void GlRenderer::Flush() {
  for (size_t i = 0; i < runCount_; ++i) DrawRun(runs_[i]);
  runCount_ = 0;
}

void GlRenderer::DrawRun(PendingRun& run) {
  if (run.vertices.empty()) return;
  MakeCurrent();
  if (direct_) {
    LoggedStep step;
    step.key = run.key;
    step.first = currentLog_.vertices.size();
    step.count = run.vertices.size();
    currentLog_.steps.push_back(step);
    currentLog_.vertices.insert(currentLog_.vertices.end(), run.vertices.begin(), run.vertices.end());
  }
  DrawBatch(run.key, run.vertices.data(), run.vertices.size());
  ++drawCalls_;
  run.vertices.clear();
}

void GlRenderer::Clear() {
  if (!context_) return;
  Flush();
  MakeCurrent();
  StartFrame(true);
  if (direct_) {
    LoggedStep step;
    step.clear = true;
    currentLog_.steps.push_back(step);
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.ClearColor(0, 0, 0, 1);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  gl_.Enable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawImage(Image& image, float x, float y, int frame, const DrawState& state) {
  if (!context_ || frame < 0 || frame >= image.frames || image.width <= 0 || image.height <= 0)
    return;
  BatchKey key;
  const float left = x - image.handleX * state.scaleX, top = y - image.handleY * state.scaleY;
  const bool exact = std::fabs(state.scaleX) == 1.0f && state.scaleY == 1.0f &&
                     left == std::floor(left) && top == std::floor(top);
  if (!QuadClipOf(state, &key, exact)) return;
  GlImageCopy* copy = TextureFor(image);
  if (!copy) return;
  key.texture = copy->texture;
  // Unscaled on whole pixels every pixel takes one texel whatever the filter:
  // keep the run's, else take the nearest texel, which is cheaper to fill.
  key.linear = exact ? key.texture == key_.texture && key_.linear : image.filtered;
  key.blend = state.blend;
  const float x0 = x - image.handleX * state.scaleX;
  const float y0 = y - image.handleY * state.scaleY;
  const float x1 = x0 + image.width * state.scaleX;
  const float y1 = y0 + image.height * state.scaleY;
  const float cellX =
      static_cast<float>(copy->originX + (frame % copy->columns) * (image.width + 2) + 1);
  const float cellY =
      static_cast<float>(copy->originY + (frame / copy->columns) * (image.height + 2) + 1);
  const float tw = static_cast<float>(copy->textureWidth);
  const float th = static_cast<float>(copy->textureHeight);
  const uint8_t colour[4] = {static_cast<uint8_t>(Clamp255(state.r)),
                             static_cast<uint8_t>(Clamp255(state.g)),
                             static_cast<uint8_t>(Clamp255(state.b)), state.alpha};
  Begin(key, x0, y0, x1, y1);
  AddQuad(x0, y0, x1, y1, cellX / tw, cellY / th, (cellX + image.width) / tw,
          (cellY + image.height) / th, colour);
  EndCall();
}

void GlRenderer::DrawRect(float x, float y, float w, float h, const DrawState& state) {
  if (!context_) return;
  BatchKey key;
  // A plain colour is the same however it is cut.
  if (!QuadClipOf(state, &key, true)) return;
  key.texture = whiteTexture_;
  // The white block is the same under either filter: keep the run's.
  key.linear = key_.texture == whiteTexture_ && key_.linear;
  key.blend = state.blend;
  const uint8_t colour[4] = {static_cast<uint8_t>(Clamp255(state.r)),
                             static_cast<uint8_t>(Clamp255(state.g)),
                             static_cast<uint8_t>(Clamp255(state.b)), state.alpha};
  Begin(key, x, y, x + w * state.scaleX, y + h * state.scaleY);
  const float mid = WhiteMiddle();
  AddQuad(x, y, x + w * state.scaleX, y + h * state.scaleY, mid, mid, mid, mid, colour);
  EndCall();
}

void GlRenderer::DrawOval(float x, float y, float w, float h, const DrawState& state) {
  if (!context_) return;
  BatchKey key;
  if (!ClipOf(state, &key)) return;
  key.texture = whiteTexture_;
  // The white block is the same under either filter: keep the run's.
  key.linear = key_.texture == whiteTexture_ && key_.linear;
  key.blend = state.blend;
  const uint8_t c[4] = {static_cast<uint8_t>(Clamp255(state.r)),
                        static_cast<uint8_t>(Clamp255(state.g)),
                        static_cast<uint8_t>(Clamp255(state.b)), state.alpha};
  const float rx = w * state.scaleX * 0.5f, ry = h * state.scaleY * 0.5f;
  const float cx = x + rx, cy = y + ry;
  // About two pixels of outline per segment; an even count, as every quad
  // below carries two triangles of the fan.
  const float mid = WhiteMiddle();
  const float radius = std::max(std::fabs(rx), std::fabs(ry));
  int segments = static_cast<int>(std::ceil(3.14159265f * radius));
  segments = std::clamp(segments, 16, 1024);
  segments += segments & 1;
  // Ovals are not cut: the run's scissor clips them.
  cutX0_ = cutY0_ = -std::numeric_limits<float>::infinity();
  cutX1_ = cutY1_ = std::numeric_limits<float>::infinity();
  Begin(key, cx - rx, cy - ry, cx + rx, cy + ry);
  auto point = [&](int i, float* px, float* py) {
    const float a = 6.28318531f * static_cast<float>(i) / static_cast<float>(segments);
    *px = cx + rx * std::cos(a);
    *py = cy + ry * std::sin(a);
  };
  for (int i = 0; i < segments; i += 2) {
    float ax, ay, bx, by, ex, ey;
    point(i, &ax, &ay);
    point(i + 1, &bx, &by);
    point(i + 2, &ex, &ey);
    // Quad (centre, a, b, e) is drawn as triangles (centre, a, b), (b, e, centre).
    std::vector<Vertex>& run = RunVertices();
    run.push_back({cx, cy, mid, mid, c[0], c[1], c[2], c[3]});
    run.push_back({ax, ay, mid, mid, c[0], c[1], c[2], c[3]});
    run.push_back({bx, by, mid, mid, c[0], c[1], c[2], c[3]});
    run.push_back({ex, ey, mid, mid, c[0], c[1], c[2], c[3]});
  }
  EndCall();
}

void GlRenderer::DrawText(const std::string& text, float x, float y, const Font& font,
                          const DrawState& state) {
  if (!context_ || text.empty()) return;
  BatchKey key;
  const bool exact = state.scaleX == 1.0f && state.scaleY == 1.0f && x == std::floor(x) &&
                     y == std::floor(y);
  if (!QuadClipOf(state, &key, exact)) return;
  const int* atlasX;
  const int* atlasY;
  float tw, th, inset;
  float originX = 0, originY = 0;
  Image* atlas = font.atlas.get();
  if (atlas && atlas->width > 0 && atlas->height > 0) {
    // The font's shared atlas, uploaded like any image (frame 0).
    GlImageCopy* copy = TextureFor(*atlas);
    if (!copy) return;
    key.texture = copy->texture;
    atlasX = font.atlasX;
    atlasY = font.atlasY;
    tw = static_cast<float>(copy->textureWidth);
    th = static_cast<float>(copy->textureHeight);
    originX = static_cast<float>(copy->originX);
    originY = static_cast<float>(copy->originY);
    inset = 1.0f;  // the border cell
  } else {
    FontTexture* ft = FontTextureFor(font);
    if (!ft) return;
    key.texture = ft->texture;
    atlasX = ft->x;
    atlasY = ft->y;
    tw = static_cast<float>(ft->textureWidth);
    th = static_cast<float>(ft->textureHeight);
    inset = 0.0f;
  }
  key.linear = exact && key.texture == key_.texture ? key_.linear
                                                    : font.smooth && (state.scaleX != 1.0f || state.scaleY != 1.0f);
  key.blend = state.blend;
  const uint8_t colour[4] = {static_cast<uint8_t>(Clamp255(state.r)),
                             static_cast<uint8_t>(Clamp255(state.g)),
                             static_cast<uint8_t>(Clamp255(state.b)), state.alpha};
  float left = x, top = y, right = x, bottom = y, pen = x;
  for (unsigned char code : text) {
    const Glyph& g = font.glyphs[code];
    if (!g.present) continue;
    const float gx = pen + g.offsetX * state.scaleX, gy = y + g.offsetY * state.scaleY;
    const float gx1 = gx + g.width * state.scaleX, gy1 = gy + g.height * state.scaleY;
    left = std::min({left, gx, gx1});
    right = std::max({right, gx, gx1});
    top = std::min({top, gy, gy1});
    bottom = std::max({bottom, gy, gy1});
    pen += g.advance * state.scaleX;
  }
  Begin(key, left, top, right, bottom);
  pen = x;
  for (unsigned char code : text) {
    const Glyph& g = font.glyphs[code];
    if (!g.present) continue;
    if (g.width > 0 && g.height > 0) {
      const float gx = pen + g.offsetX * state.scaleX;
      const float gy = y + g.offsetY * state.scaleY;
      const float u0 = (originX + atlasX[code] + inset) / tw, v0 = (originY + atlasY[code] + inset) / th;
      AddQuad(gx, gy, gx + g.width * state.scaleX, gy + g.height * state.scaleY, u0, v0,
              u0 + g.width / tw, v0 + g.height / th, colour);
    }
    pen += g.advance * state.scaleX;
  }
  EndCall();
}

}  // namespace gl_internal
