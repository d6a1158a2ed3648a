// The OpenGL frame renderer: the context, frames and presenting.
//
// A frame that starts with a full clear while the window's drawable is exactly
// the logical size is drawn straight into the window's back buffer and shown
// by the swap alone.  Every other frame is drawn into one of two offscreen
// colour buffers of the logical size and copied (scaled, with black bars) into
// the window when presenting, where PlaceFrame says: a picture that is not a
// whole multiple of the frame is drawn by a shader that samples the frame as
// if enlarged by a whole factor with nearest-pixel sampling and then filtered
// down, in one pass.
//
// The two colour buffers keep the last presented frame readable while the next
// one is being drawn: a frame that starts with a full clear simply switches to
// the other buffer, and one that draws over the previous frame first copies it.
//
// The back buffer's content is undefined after a swap, so a frame drawn into
// the window keeps a log of what it drew (its clears and its batches of quads
// with their state).  When that frame is needed again (read back, drawn over
// or presented once more) the log is replayed into an offscreen buffer, which
// gives the same pixels as drawing it there in the first place.  Textures the
// log refers to are therefore deleted one present later than they are dropped.
//
// Only a GL 2.x feature set plus framebuffer objects is used, so it runs on a
// compatibility context of any Mesa driver; all entry points are loaded
// through SDL_GL_GetProcAddress.
#include "platform/gl_renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/frame_placement.h"
#include "platform/gl_renderer_parts.h"
#include "platform/services.h"

namespace gl_internal {
namespace {

const char* const kVertexShader = R"(#version 110
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_colour;
uniform vec2 u_toClip;
varying vec2 v_texcoord;
varying vec4 v_colour;
void main() {
  gl_Position = vec4(a_position.x * u_toClip.x - 1.0, 1.0 - a_position.y * u_toClip.y, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_colour = a_colour;
}
)";

// Compiled twice: with MASK (mask mode) texels whose alpha after the drawing
// alpha is at or below one half are left out.  The other modes get a shader
// without the discard, which fills faster on software rasterisers.
const char* const kFragmentShader = R"(
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_colour;
void main() {
  vec4 c = texture2D(u_texture, v_texcoord) * v_colour;
#ifdef MASK
  if (c.a <= 0.5) discard;
#endif
  gl_FragColor = c;
}
)";

// Presents the frame (u_frame, u_size pixels) as if it were enlarged u_factor
// times with nearest-pixel sampling and that filtered linearly to the
// picture: the two enlarged pixels around a picture pixel's centre are one
// frame pixel (no filtering) or two neighbours, filtered between their
// centres by the same fraction.
const char* const kSharpVertexShader = R"(#version 110
attribute vec2 a_position;
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
void main() {
  gl_Position = vec4(a_position, 0.0, 1.0);
  v_texcoord = a_texcoord;
}
)";
const char* const kSharpFragmentShader = R"(#version 110
uniform sampler2D u_frame;
uniform vec2 u_size;
uniform vec2 u_factor;
varying vec2 v_texcoord;
void main() {
  vec2 p = v_texcoord * u_size * u_factor - 0.5;
  vec2 e = floor(p);
  vec2 first = floor(e / u_factor);
  vec2 second = floor((e + 1.0) / u_factor);
  vec2 at = first + 0.5 + (second - first) * (p - e);
  gl_FragColor = texture2D(u_frame, at / u_size);
}
)";

// Every Open makes a new generation, across all renderer objects, so a copy
// made by an earlier context (or by a renderer that lived at the same address)
// is never taken for a current one.
uint64_t g_lastGeneration = 0;

}  // namespace

bool GlRenderer::Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  Close();
  return false;
}

bool GlRenderer::Open(SDL_Window* window, int logicalWidth, int logicalHeight,
                      std::string* error) {
  Close();
  if (!window) return Fail(error, "no window to draw into");
  if (logicalWidth <= 0 || logicalHeight <= 0) return Fail(error, "empty frame size");
  window_ = window;
  width_ = logicalWidth;
  height_ = logicalHeight;
  context_ = SDL_GL_CreateContext(window);
  if (!context_) return Fail(error, std::string("cannot create an OpenGL context: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(window, context_) != 0)
    return Fail(error, std::string("cannot use the OpenGL context: ") + SDL_GetError());
  std::string missing;
  if (!gl_.Load(&missing)) return Fail(error, "OpenGL function " + missing + " is not available");
  loaded_ = true;
  const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
  if (!version || std::atoi(version) < 2)
    return Fail(error, std::string("OpenGL 2.0 or later is needed, this is ") +
                           (version ? version : "unknown"));
  life_ = std::make_shared<ContextLife>();
  generation_ = ++g_lastGeneration;
  std::string reason;
  if (!CreateResources(&reason)) return Fail(error, reason);
  return true;
}

GLuint GlRenderer::CompileShader(GLenum kind, const char* source, std::string* reason) {
  GLuint shader = gl_.CreateShader(kind);
  gl_.ShaderSource(shader, 1, &source, nullptr);
  gl_.CompileShader(shader);
  GLint ok = 0;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    *reason = std::string("shader does not compile: ") + log;
    gl_.DeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint GlRenderer::LinkProgram(bool mask, std::string* reason) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, reason);
  if (!vs) return 0;
  const std::string fragment =
      std::string("#version 110\n") + (mask ? "#define MASK\n" : "") + kFragmentShader;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment.c_str(), reason);
  if (!fs) {
    gl_.DeleteShader(vs);
    return 0;
  }
  GLuint program = gl_.CreateProgram();
  gl_.AttachShader(program, vs);
  gl_.AttachShader(program, fs);
  gl_.BindAttribLocation(program, kPosition, "a_position");
  gl_.BindAttribLocation(program, kTexcoord, "a_texcoord");
  gl_.BindAttribLocation(program, kColour, "a_colour");
  gl_.LinkProgram(program);
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint linked = 0;
  gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[512] = {};
    gl_.GetProgramInfoLog(program, sizeof log, nullptr, log);
    *reason = std::string("shader program does not link: ") + log;
    gl_.DeleteProgram(program);
    return 0;
  }
  gl_.UseProgram(program);
  gl_.Uniform1i(gl_.GetUniformLocation(program, "u_texture"), 0);
  gl_.Uniform2f(gl_.GetUniformLocation(program, "u_toClip"), 2.0f / width_, 2.0f / height_);
  return program;
}

bool GlRenderer::CreateResources(std::string* reason) {
  for (int mask = 0; mask < 2; ++mask) {
    programs_[mask] = LinkProgram(mask == 1, reason);
    if (!programs_[mask]) return false;
  }
  gl_.UseProgram(programs_[0]);

  gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  if (maxTextureSize_ < width_ || maxTextureSize_ < height_) {
    *reason = "the frame is larger than the largest texture";
    return false;
  }
  gl_.ActiveTexture(GL_TEXTURE0);
  for (int i = 0; i < 2; ++i) {
    // No alpha in the frame: no blend mode reads the destination's alpha, and
    // the frame is shown and read back opaque.
    targets_[i] = NewTexture(width_, height_, nullptr, false, GL_RGB8);
    gl_.GenFramebuffers(1, &framebuffers_[i]);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffers_[i]);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets_[i], 0);
    GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      char text[64];
      std::snprintf(text, sizeof text, "offscreen frame buffer incomplete (0x%x)", status);
      *reason = text;
      return false;
    }
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  // Frames go straight into the window only when it stores what the offscreen
  // buffers store: 8 bits per colour channel and no multisampling.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint red = 0, green = 0, blue = 0, sampleBuffers = 0;
  gl_.GetIntegerv(GL_RED_BITS, &red);
  gl_.GetIntegerv(GL_GREEN_BITS, &green);
  gl_.GetIntegerv(GL_BLUE_BITS, &blue);
  gl_.GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  windowMatches_ = red == 8 && green == 8 && blue == 8 && sampleBuffers == 0;
  // The first page starts with the white block.
  pages_.clear();
  const std::vector<uint32_t> white(kWhiteBlock * kWhiteBlock, 0xFFFFFFFFu);
  int wx = 0, wy = 0;
  if (!PlaceInAtlas(kWhiteBlock, kWhiteBlock, white.data(), &whiteTexture_, &wx, &wy)) {
    *reason = "no room for the atlas";
    return false;
  }

  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerBatch) * 6);
  for (int q = 0; q < kMaxQuadsPerBatch; ++q) {
    const uint16_t v = static_cast<uint16_t>(q * 4);
    uint16_t* i = &indices[static_cast<size_t>(q) * 6];
    i[0] = v;
    i[1] = static_cast<uint16_t>(v + 1);
    i[2] = static_cast<uint16_t>(v + 2);
    i[3] = static_cast<uint16_t>(v + 2);
    i[4] = static_cast<uint16_t>(v + 3);
    i[5] = v;
  }
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
  gl_.EnableVertexAttribArray(kPosition);
  gl_.EnableVertexAttribArray(kTexcoord);
  gl_.EnableVertexAttribArray(kColour);
  gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
  gl_.VertexAttribPointer(kTexcoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
  gl_.VertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));

  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, width_, height_);
  current_ = 0;
  last_ = -1;
  frameStarted_ = false;
  direct_ = false;
  currentLog_.Reset();
  lastLog_.Reset();
  BindTarget();
  appliedBlend_ = -1;
  swapInterval_ = -1;
  drawCalls_ = 0;
  drawCallsLastFrame_ = 0;
  runs_.assign(kPendingRuns, PendingRun());
  runCount_ = 0;
  if (gl_.GetError() != GL_NO_ERROR) {
    *reason = "OpenGL reported an error while setting up";
    return false;
  }
  return true;
}

void GlRenderer::ReleaseResources() {
  DeleteOrphans();
  DeleteOrphans();  // the second call deletes the ones the first only retired
  for (auto& entry : fontTextures_)
    if (!entry.second.inAtlas) gl_.DeleteTextures(1, &entry.second.texture);
  fontTextures_.clear();
  for (AtlasPage& page : pages_) gl_.DeleteTextures(1, &page.texture);
  pages_.clear();
  for (int i = 0; i < 2; ++i) {
    if (framebuffers_[i]) gl_.DeleteFramebuffers(1, &framebuffers_[i]);
    if (targets_[i]) gl_.DeleteTextures(1, &targets_[i]);
    framebuffers_[i] = targets_[i] = 0;
  }
  if (sharpProgram_) gl_.DeleteProgram(sharpProgram_);
  sharpProgram_ = 0;
  sharpFailed_ = false;
  if (vertexBuffer_) gl_.DeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) gl_.DeleteBuffers(1, &indexBuffer_);
  for (GLuint& program : programs_) {
    if (program) gl_.DeleteProgram(program);
    program = 0;
  }
  whiteTexture_ = vertexBuffer_ = indexBuffer_ = 0;
}

void GlRenderer::Close() {
  runs_.clear();
  runCount_ = 0;
  currentLog_.Reset();
  lastLog_.Reset();
  direct_ = false;
  frameStarted_ = false;
  if (context_) {
    MakeCurrent();
    // A context that failed before its entry points were loaded has made
    // nothing to release.
    if (loaded_) ReleaseResources();
    SDL_GL_DeleteContext(context_);
  }
  // Textures still held by images belonged to this context: they are now
  // only replaced, never deleted.
  if (life_) life_->alive = false;
  life_.reset();
  retiredTextures_.clear();
  fontTextures_.clear();
  context_ = nullptr;
  window_ = nullptr;
  gl_ = GlFunctions();
  loaded_ = false;
}

void GlRenderer::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

// Deletes the textures retired by the previous call and retires the ones
// dropped since: a frame drawn into the window may be drawn again from its log
// until the next present, with the textures it used.
void GlRenderer::DeleteOrphans() {
  if (!retiredTextures_.empty())
    gl_.DeleteTextures(static_cast<GLsizei>(retiredTextures_.size()), retiredTextures_.data());
  retiredTextures_.clear();
  if (life_) retiredTextures_.swap(life_->orphans);
}

void GlRenderer::BindTarget() {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : framebuffers_[current_]);
}

void GlRenderer::BlitBetween(GLuint from, GLuint to) {
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  gl_.Enable(GL_SCISSOR_TEST);
  BindTarget();
}

bool GlRenderer::WindowFitsFrame() const {
  if (!windowMatches_) return false;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return dw == width_ && dh == height_;
}

void GlRenderer::StartFrame(bool wholeFrameCleared) {
  if (frameStarted_) return;
  if (wholeFrameCleared) {
    frameStarted_ = true;
    if (WindowFitsFrame()) {
      // Nothing of the presented frame is needed and the window shows the
      // frame unscaled: draw into it, logging what is drawn.
      direct_ = true;
      currentLog_.Reset();
    } else {
      // Draw the new frame beside the presented one.
      current_ = last_ == 0 || last_ == 1 ? 1 - last_ : 0;
    }
    BindTarget();
    return;
  }
  // The new frame builds on the presented one, offscreen: draw over it there
  // and keep a copy to read.
  if (last_ == kLastInWindow) RestoreLastFrame();
  frameStarted_ = true;
  if (last_ >= 0) {
    current_ = last_;
    last_ = 1 - current_;
    BlitBetween(framebuffers_[current_], framebuffers_[last_]);
  }
  BindTarget();
}

void GlRenderer::Replay(const FrameLog& log, int target) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffers_[target]);
  for (const LoggedStep& step : log.steps) {
    if (step.clear) {
      gl_.Disable(GL_SCISSOR_TEST);
      gl_.ClearColor(0, 0, 0, 1);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
      gl_.Enable(GL_SCISSOR_TEST);
    } else {
      DrawBatch(step.key, log.vertices.data() + step.first, step.count);
    }
  }
  BindTarget();
}

void GlRenderer::RestoreLastFrame() {
  const int target = frameStarted_ && !direct_ ? 1 - current_ : 0;
  Replay(lastLog_, target);
  lastLog_.Reset();
  last_ = target;
}

void GlRenderer::Present(bool waitForVerticalBlank) {
  if (!context_) return;
  Flush();
  MakeCurrent();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (!frameStarted_) {
    // Nothing drawn since the last present: that frame is shown again, from
    // an offscreen buffer as the window's back buffer no longer holds it.
    if (last_ == kLastInWindow) RestoreLastFrame();
    if (last_ >= 0) current_ = last_;
  } else if (direct_ && (dw != width_ || dh != height_)) {
    // The window changed size while the frame was drawn into it: draw the
    // frame again offscreen to scale it into the window.
    direct_ = false;
    current_ = last_ == 0 || last_ == 1 ? 1 - last_ : 0;
    Replay(currentLog_, current_);
  }
  const int interval = waitForVerticalBlank ? 1 : 0;
  if (interval != swapInterval_) {
    SDL_GL_SetSwapInterval(interval);  // not every driver can; then it stays
    swapInterval_ = interval;
  }
  if (direct_) {
    // The frame is in the back buffer already.
    SDL_GL_SwapWindow(window_);
    lastLog_.steps.swap(currentLog_.steps);
    lastLog_.vertices.swap(currentLog_.vertices);
    currentLog_.Reset();
    last_ = kLastInWindow;
    direct_ = false;
  } else {
    ShowScaled(dw, dh);
    SDL_GL_SwapWindow(window_);
    gl_.Enable(GL_SCISSOR_TEST);
    last_ = current_;
  }
  frameStarted_ = false;
  BindTarget();
  drawCallsLastFrame_ = drawCalls_;
  drawCalls_ = 0;
  DeleteOrphans();
}

void GlRenderer::ShowScaled(int dw, int dh) {
  const FramePlacement place = PlaceFrame(dw, dh, width_, height_, WholeNumberScaling());
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (place.x > 0 || place.y > 0 || place.width < dw || place.height < dh) {
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
  }
  if (place.width <= 0 || place.height <= 0) return;
  if (place.filtered && DrawSharp(place, dh)) return;
  // GL counts rows from the bottom.
  const int bottom = dh - place.y - place.height;
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[current_]);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BlitFramebuffer(0, 0, width_, height_, place.x, bottom, place.x + place.width,
                      bottom + place.height, GL_COLOR_BUFFER_BIT,
                      place.filtered ? GL_LINEAR : GL_NEAREST);
}

bool GlRenderer::DrawSharp(const FramePlacement& place, int dh) {
  if (!sharpProgram_ && !sharpFailed_) {
    std::string reason;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kSharpVertexShader, &reason);
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, kSharpFragmentShader, &reason) : 0;
    if (fs) {
      sharpProgram_ = gl_.CreateProgram();
      gl_.AttachShader(sharpProgram_, vs);
      gl_.AttachShader(sharpProgram_, fs);
      gl_.BindAttribLocation(sharpProgram_, kPosition, "a_position");
      gl_.BindAttribLocation(sharpProgram_, kTexcoord, "a_texcoord");
      gl_.LinkProgram(sharpProgram_);
      GLint linked = 0;
      gl_.GetProgramiv(sharpProgram_, GL_LINK_STATUS, &linked);
      if (!linked) {
        gl_.DeleteProgram(sharpProgram_);
        sharpProgram_ = 0;
      }
    }
    if (vs) gl_.DeleteShader(vs);
    if (fs) gl_.DeleteShader(fs);
    // Without it the frame is filtered straight to the picture's size.
    sharpFailed_ = sharpProgram_ == 0;
    if (sharpFailed_) std::fprintf(stderr, "Fleecewick: no sharp scaling: %s\n", reason.c_str());
  }
  if (!sharpProgram_) return false;
  gl_.UseProgram(sharpProgram_);
  gl_.Uniform1i(gl_.GetUniformLocation(sharpProgram_, "u_frame"), 0);
  gl_.Uniform2f(gl_.GetUniformLocation(sharpProgram_, "u_size"), static_cast<float>(width_),
                static_cast<float>(height_));
  gl_.Uniform2f(gl_.GetUniformLocation(sharpProgram_, "u_factor"),
                static_cast<float>(place.factor), static_cast<float>(place.factor));
  appliedBlend_ = -1;  // the next batch sets its program and blending again
  gl_.Disable(GL_BLEND);
  gl_.Viewport(place.x, dh - place.y - place.height, place.width, place.height);
  gl_.BindTexture(GL_TEXTURE_2D, targets_[current_]);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const Vertex quad[4] = {{-1, -1, 0, 0, 255, 255, 255, 255},
                          {1, -1, 1, 0, 255, 255, 255, 255},
                          {1, 1, 1, 1, 255, 255, 255, 255},
                          {-1, 1, 0, 1, 255, 255, 255, 255}};
  gl_.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  gl_.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.Viewport(0, 0, width_, height_);
  return true;
}

bool GlRenderer::DrawableSize(int* width, int* height) const {
  if (!context_) return false;
  SDL_GL_GetDrawableSize(window_, width, height);
  return true;
}

bool GlRenderer::ReadLastFrame(std::vector<uint32_t>* pixels) {
  if (!context_ || last_ < 0 || !pixels) return false;
  Flush();
  MakeCurrent();
  if (last_ == kLastInWindow) RestoreLastFrame();
  std::vector<uint32_t> bottomUp(static_cast<size_t>(width_) * height_);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[last_]);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.ReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  BindTarget();
  pixels->resize(bottomUp.size());
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = &bottomUp[static_cast<size_t>(height_ - 1 - y) * width_];
    uint32_t* dst = pixels->data() + static_cast<size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return gl_.GetError() == GL_NO_ERROR;
}

}  // namespace gl_internal

using gl_internal::GlRenderer;

std::unique_ptr<FrameRenderer> CreateOpenGLRenderer() {
  return std::make_unique<GlRenderer>(GlRendererOptions());
}

std::unique_ptr<FrameRenderer> CreateOpenGLRenderer(const GlRendererOptions& options) {
  return std::make_unique<GlRenderer>(options);
}
