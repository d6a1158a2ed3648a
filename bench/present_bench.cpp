// Present benchmark: what showing one 800x600 frame costs with each renderer
// in a window of 800x600 (no scaling), 1600x1200 (a whole factor), and
// 1920x1080 both as large as fits (enlarged twice, then filtered down to
// 1440x1080) and with whole-number scaling (800x600 in black bars).  Each
// frame is a clear and one full rectangle; prints milliseconds per frame
// (GPU work finished before the clock stops).  Uses SDL's offscreen video
// driver unless DISPLAY or SDL_VIDEODRIVER says otherwise.
//
//   present_bench [frames per row]
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gl_renderer.h"
#include "platform/services.h"
#include "platform/soft_renderer.h"

namespace {

using GlFinishFn = void(APIENTRY*)();

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

struct Row {
  const char* name;
  int width, height;
  bool whole;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_bench: no video: %s\n", SDL_GetError());
    return 1;
  }
  const Row rows[] = {{"800x600, unscaled", 800, 600, false},
                      {"1600x1200, twice", 1600, 1200, false},
                      {"1920x1080, fitted 1440x1080", 1920, 1080, false},
                      {"1920x1080, whole-number 800x600", 1920, 1080, true}};
  std::printf("present_bench on %s, %d frames a row: ms per frame\n", SDL_GetCurrentVideoDriver(),
              frames);
  for (int which = 0; which < 2; ++which) {
    std::unique_ptr<FrameRenderer> renderer =
        which == 0 ? CreateSoftwareRenderer() : CreateOpenGLRenderer();
    SDL_Window* window = SDL_CreateWindow("present_bench", 0, 0, 800, 600,
                                          renderer->WindowFlags() | SDL_WINDOW_RESIZABLE);
    std::string error;
    if (!window || !renderer->Open(window, 800, 600, &error)) {
      std::printf("  %-9s cannot open: %s\n", renderer->Name().c_str(),
                  window ? error.c_str() : SDL_GetError());
      if (window) SDL_DestroyWindow(window);
      continue;
    }
    auto finish = which == 1 ? reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"))
                             : nullptr;
    DrawState state;
    state.blend = kBlendSolid;
    state.r = 90;
    state.g = 160;
    state.b = 60;
    for (const Row& row : rows) {
      SDL_SetWindowSize(window, row.width, row.height);
      SDL_PumpEvents();
      renderer->SetWholeNumberScaling(row.whole);
      auto frame = [&] {
        renderer->Clear();
        renderer->DrawRect(10, 10, 780, 580, state);
        renderer->Present(false);
        if (finish) finish();
      };
      for (int i = 0; i < 5; ++i) frame();
      const double start = Seconds();
      for (int i = 0; i < frames; ++i) frame();
      const double ms = (Seconds() - start) * 1000.0 / frames;
      int dw = 0, dh = 0;
      renderer->DrawableSize(&dw, &dh);
      std::printf("  %-9s %-32s %7.3f  (drawable %dx%d)\n", renderer->Name().c_str(), row.name,
                  ms, dw, dh);
    }
    renderer->Close();
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return 0;
}
