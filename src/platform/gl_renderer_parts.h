// The OpenGL renderer's class and what its three files share: gl_renderer.cpp
// opens the context, starts frames and presents them; gl_batching.cpp turns
// drawing calls into runs of quads and draws them; gl_textures.cpp makes the
// textures of pictures and fonts and packs the small ones into atlas pages.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/frame_placement.h"
#include "platform/frame_renderer.h"
#include "platform/gl_renderer.h"
#include "platform/services.h"

namespace gl_internal {

// GL 1.1 entry points have no PFN typedefs in glext.h; take their types from
// the prototypes in gl.h (declared, never linked).
#define FW_GL_FUNCTIONS(X)                                          \
  X(decltype(&glGetString), GetString, "glGetString")               \
  X(decltype(&glGetIntegerv), GetIntegerv, "glGetIntegerv")         \
  X(decltype(&glGetError), GetError, "glGetError")                  \
  X(decltype(&glEnable), Enable, "glEnable")                        \
  X(decltype(&glDisable), Disable, "glDisable")                     \
  X(decltype(&glBlendFunc), BlendFunc, "glBlendFunc")               \
  X(decltype(&glClearColor), ClearColor, "glClearColor")            \
  X(decltype(&glClear), Clear, "glClear")                           \
  X(decltype(&glScissor), Scissor, "glScissor")                     \
  X(decltype(&glViewport), Viewport, "glViewport")                  \
  X(decltype(&glDrawElements), DrawElements, "glDrawElements")      \
  X(decltype(&glGenTextures), GenTextures, "glGenTextures")         \
  X(decltype(&glDeleteTextures), DeleteTextures, "glDeleteTextures") \
  X(decltype(&glBindTexture), BindTexture, "glBindTexture")         \
  X(decltype(&glTexImage2D), TexImage2D, "glTexImage2D")            \
  X(decltype(&glTexSubImage2D), TexSubImage2D, "glTexSubImage2D")   \
  X(decltype(&glTexParameteri), TexParameteri, "glTexParameteri")   \
  X(decltype(&glPixelStorei), PixelStorei, "glPixelStorei")         \
  X(decltype(&glReadPixels), ReadPixels, "glReadPixels")            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")       \
  X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")       \
  X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                \
  X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                \
  X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")          \
  X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")       \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")             \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog") \
  X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader")          \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")       \
  X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")          \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation") \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")             \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog") \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram")       \
  X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation") \
  X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                   \
  X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                   \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray") \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer") \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers") \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers") \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer") \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D") \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus") \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer")

struct GlFunctions {
#define FW_GL_MEMBER(type, name, symbol) type name = nullptr;
  FW_GL_FUNCTIONS(FW_GL_MEMBER)
#undef FW_GL_MEMBER

  // Loads every entry point; the first missing one is named in `missing`.
  bool Load(std::string* missing) {
#define FW_GL_LOAD(type, name, symbol)                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(symbol));         \
  if (!name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress(symbol "EXT")); \
  if (!name) {                                                          \
    *missing = symbol;                                                  \
    return false;                                                       \
  }
    FW_GL_FUNCTIONS(FW_GL_LOAD)
#undef FW_GL_LOAD
    return true;
  }
};

enum Attribute { kPosition = 0, kTexcoord = 1, kColour = 2 };

struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20, "vertex layout is uploaded as it is");

// 16-bit indices: at most 65536 vertices, i.e. 16384 quads, per draw call.
constexpr int kMaxQuadsPerBatch = 16384;

// Shared between an open context and the textures it made.  Textures whose
// image goes away while the context lives are queued here and deleted by the
// renderer with its context current; after Close nothing is deleted at all.
struct ContextLife {
  bool alive = true;
  std::vector<GLuint> orphans;
};

// An image's pixels as a texture: every frame in its own cell with a one-texel
// border repeating the frame's edge, so bilinear filtering never reaches a
// neighbouring frame and behaves at the frame's edges as clamping does.
struct GlImageCopy : RendererCopy {
  ~GlImageCopy() override {
    // A place in an atlas page is only given up with the page.
    if (life && life->alive && texture != 0 && !inAtlas) life->orphans.push_back(texture);
  }
  std::shared_ptr<ContextLife> life;
  GLuint texture = 0;
  int textureWidth = 0, textureHeight = 0;
  // Where the cells start in the texture: not at its corner in an atlas page.
  int originX = 0, originY = 0;
  bool inAtlas = false;
  int columns = 1;
  // What was uploaded, to notice an image whose pixels were replaced.
  int width = 0, height = 0, frames = 0;
  const uint32_t* pixels = nullptr;
  size_t pixelCount = 0;
  bool failed = false;  // too large for a texture: drawn as nothing
};

// A texture made from a font's glyph coverage bitmaps (for fonts without an
// atlas), with transparent white around every glyph.
struct FontTexture {
  GLuint texture = 0;
  bool inAtlas = false;  // x and y are then positions in an atlas page
  uint64_t signature = 0;
  int textureWidth = 0, textureHeight = 0;
  int x[256] = {};
  int y[256] = {};
};

// What decides whether two drawing calls can share a GL draw call.
struct BatchKey {
  GLuint texture = 0;
  bool linear = false;
  int blend = 0;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // GL window coordinates
  bool operator==(const BatchKey& o) const {
    return texture == o.texture && linear == o.linear && blend == o.blend && clipX == o.clipX &&
           clipY == o.clipY && clipW == o.clipW && clipH == o.clipH;
  }
  bool operator!=(const BatchKey& o) const { return !(*this == o); }
};

// One step of a frame drawn into the window: a full clear to black or one
// batch of quads, whose vertices are in the log's vertex array.
struct LoggedStep {
  bool clear = false;
  BatchKey key;
  size_t first = 0, count = 0;
};

// Everything a frame drawn into the window did, to draw it again offscreen.
struct FrameLog {
  std::vector<LoggedStep> steps;
  std::vector<Vertex> vertices;
  void Reset() {
    steps.clear();
    vertices.clear();
  }
};

// Atlas pages are this many texels square (or the largest texture, if
// smaller).  A strip's frames are laid out in rows as wide as a page, so that
// one page holds the strips of every kind of character; a strip taller than
// kAtlasTallest that way, a single picture of more than kAtlasPicture texels
// (backdrops, large panels), and everything once kAtlasPages pages are full,
// get textures of their own.
constexpr int kAtlasPageSize = 2048;
constexpr int kAtlasTallest = 1024;
constexpr long long kAtlasPicture = 512 * 512;
constexpr int kAtlasPages = 4;
// Runs of quads wait to be drawn until this many are pending (or the frame
// is presented, cleared or read): a quad may join an earlier run with its key
// when none of the runs after it overlaps it, so that interleaved drawings in
// two states (a text's dark shadow and light face, over and over) take two
// draw calls, not two per text.  Quads that do not overlap do not touch the
// same pixel, so the picture is the same as drawn in order.
constexpr size_t kPendingRuns = 8;
// The white block for rectangles and ovals, at the first page's corner.
constexpr int kWhiteBlock = 4;

// One page, filled shelf by shelf from the top.
struct AtlasPage {
  GLuint texture = 0;
  int penX = 0, shelfY = 0, shelfHeight = 0;
};

struct Box {
  float x0, y0, x1, y1;  // frame coordinates, x0 <= x1, y0 <= y1
  // Touching edges share no pixel: a pixel is drawn by the quad holding its centre.
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A run of quads in one state waiting to be drawn, the box that holds them
// all and, while they are few, each drawing's box.
struct PendingRun {
  static constexpr size_t kBoxesKept = 64;
  BatchKey key;
  std::vector<Vertex> vertices;
  Box bounds{0, 0, 0, 0};
  std::vector<Box> boxes;
  bool boxesKept = true;
  bool Meets(const Box& box) const {
    if (!bounds.Meets(box)) return false;
    if (!boxesKept) return true;
    for (const Box& b : boxes)
      if (b.Meets(box)) return true;
    return false;
  }
  void Add(const Box& box) {
    bounds = {std::min(bounds.x0, box.x0), std::min(bounds.y0, box.y0), std::max(bounds.x1, box.x1),
              std::max(bounds.y1, box.y1)};
    if (!boxesKept) return;
    if (boxes.size() == kBoxesKept) {
      boxesKept = false;
      boxes.clear();
      return;
    }
    boxes.push_back(box);
  }
};

class GlRenderer : public FrameRenderer {
 public:
  explicit GlRenderer(const GlRendererOptions& options) : options_(options) {}
  ~GlRenderer() override { Close(); }

  std::string Name() const override { return "OpenGL"; }
  uint32_t WindowFlags() const override { return SDL_WINDOW_OPENGL; }

  bool Open(SDL_Window* window, int logicalWidth, int logicalHeight,
            std::string* error) override;
  void Close() override;

  void Clear() override;
  void DrawImage(Image& image, float x, float y, int frame, const DrawState& state) override;
  void DrawRect(float x, float y, float w, float h, const DrawState& state) override;
  void DrawOval(float x, float y, float w, float h, const DrawState& state) override;
  void DrawText(const std::string& text, float x, float y, const Font& font,
                const DrawState& state) override;
  void Present(bool waitForVerticalBlank) override;
  bool DrawableSize(int* width, int* height) const override;
  bool ReadLastFrame(std::vector<uint32_t>* pixels) override;
  int DrawCallsLastFrame() const override { return drawCallsLastFrame_; }

 private:
  // Scales the offscreen frame into the window's back buffer as placed.
  void ShowScaled(int drawableWidth, int drawableHeight);
  // Draws the offscreen frame into the window's back buffer as placed, with
  // the sharp scaling shader; false when the shader cannot be had.
  bool DrawSharp(const FramePlacement& placement, int drawableHeight);
  bool Fail(std::string* error, const std::string& reason);
  bool CreateResources(std::string* reason);
  void ReleaseResources();
  GLuint CompileShader(GLenum kind, const char* source, std::string* reason);
  GLuint LinkProgram(bool mask, std::string* reason);
  void MakeCurrent();
  void DeleteOrphans();

  // The clip rectangle of the state in GL coordinates; false when empty.
  bool ClipOf(const DrawState& state, BatchKey* key) const;
  // For quads: when they are `exact` (unscaled, on whole pixels), the run
  // keeps the whole frame as its clip and AddQuad cuts each quad to the
  // state's clip rectangle instead, so that drawing part of a picture through
  // a clip does not end a run; a cut quad samples the very texels the scissor
  // would have shown.  Other quads keep the clip as the run's scissor.  False
  // when the clip is empty.
  bool QuadClipOf(const DrawState& state, BatchKey* key, bool exact);
  // Starts a drawing whose quads have this key and lie within the rectangle
  // (x0, y0)-(x1, y1), frame coordinates: it joins the latest pending run with
  // its key that no later run overlaps, or starts a new one.
  void Begin(const BatchKey& key, float x0, float y0, float x1, float y1);
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               const uint8_t colour[4]);
  // The vertices of the drawing's run, with room for one more quad.
  std::vector<Vertex>& RunVertices();
  void StartRun(const Box& box);
  void DrawRun(PendingRun& run);
  void EndCall() {
    if (!options_.batching) Flush();
  }
  // Draws every pending run, in order.
  void Flush();
  // Draws `count` vertices (whole quads) with the state of `key`.
  void DrawBatch(const BatchKey& key, const Vertex* vertices, size_t count);
  void ApplyBlend(int blend);
  // Before the first change to a presented frame: chooses where the new frame
  // is drawn and keeps the presented one readable.
  void StartFrame(bool wholeFrameCleared);
  // The window's drawable is the logical size and shows what is drawn into it
  // as the offscreen buffers would.
  bool WindowFitsFrame() const;
  // Draws a logged frame into offscreen buffer `target`.
  void Replay(const FrameLog& log, int target);
  // The last presented frame was drawn into the window: draws it again into an
  // offscreen buffer the frame in progress does not use, which then holds it.
  void RestoreLastFrame();
  void BindTarget();
  void BlitBetween(GLuint from, GLuint to);

  GlImageCopy* TextureFor(Image& image);
  bool Upload(const Image& image, GlImageCopy* copy);
  FontTexture* FontTextureFor(const Font& font);
  GLuint NewTexture(int width, int height, const void* pixels, bool linear,
                    GLint internalFormat = GL_RGBA8);
  // Puts `texels` (width by height) into an atlas page: false when it is too
  // large or every page is full.
  bool PlaceInAtlas(int width, int height, const uint32_t* texels, GLuint* texture, int* x, int* y);
  int AtlasSize() const { return std::min(kAtlasPageSize, maxTextureSize_); }
  // The texture coordinate of the white block's middle (both axes).
  float WhiteMiddle() const { return static_cast<float>(kWhiteBlock) / 2 / static_cast<float>(AtlasSize()); }

  GlRendererOptions options_;
  GlFunctions gl_;
  bool loaded_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::shared_ptr<ContextLife> life_;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int maxTextureSize_ = 0;

  GLuint programs_[2] = {0, 0};  // without and with the mask-mode discard
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  GLuint whiteTexture_ = 0;  // the first atlas page, with its white block
  std::vector<AtlasPage> pages_;
  GLuint targets_[2] = {0, 0};       // colour textures of the frame buffers
  GLuint framebuffers_[2] = {0, 0};  // offscreen frames are drawn into one of them
  int current_ = 0;                  // the one being drawn unless direct_
  GLuint sharpProgram_ = 0;  // made when first needed
  bool sharpFailed_ = false;
  // The one holding the last presented frame, kLastInWindow when that frame
  // was drawn into the window (lastLog_ holds it), -1 before the first present.
  int last_ = -1;
  static constexpr int kLastInWindow = 2;
  bool frameStarted_ = false;  // something was cleared or drawn since the last present
  bool direct_ = false;        // the frame in progress is drawn into the window
  bool windowMatches_ = false;  // the window's buffer has the offscreen buffers' format
  FrameLog currentLog_, lastLog_;
  // Dropped textures the last presented frame may still draw with.
  std::vector<GLuint> retiredTextures_;
  int swapInterval_ = -1;

  // runs_[0, runCount_) wait to be drawn, in order; the rest keep their
  // storage for later runs.
  std::vector<PendingRun> runs_;
  size_t runCount_ = 0;
  BatchKey key_;      // of the latest drawing
  size_t run_ = 0;    // its run
  Box box_{0, 0, 0, 0};  // its rectangle
  float cutX0_ = 0, cutY0_ = 0, cutX1_ = 0, cutY1_ = 0;  // AddQuad's cut, frame coordinates
  int appliedBlend_ = -1;
  int drawCalls_ = 0;
  int drawCallsLastFrame_ = 0;

  std::unordered_map<const Font*, FontTexture> fontTextures_;
};

}  // namespace gl_internal
