// Level frame benchmark: a busy meadow (a generated flock hunted by two
// wolves, the eagle and a bandit, with fences and the built-in herder at
// work) played through the game's own screens in a window, on the virtual
// clock so that frames follow each other as fast as they are made, drawn by
//   software    SDL's software renderer (the game's fallback),
//   OpenGL      the game's OpenGL renderer,
//   GL before   the same without atlas pages and without joining runs (every
//               picture its own texture, a run ends when the state changes),
//   SDL GL      the game's SDL-renderer drawing on SDL's own "opengl" driver
//               with SDL's batching on: the same scene through SDL's batched
//               renderer.
// Every renderer draws the very same frames (the run is deterministic).
// Prints, for each, the GL draw calls per frame of play (mean and most), the
// milliseconds spent drawing and presenting a frame (GPU work finished before
// the clock stops), the whole frame (simulation and herder included) and the
// CPU time of a whole frame over every thread of the process (the GL driver
// rasterises on threads of its own; CPU time is the steadier figure on a
// shared machine).
//
//   frame_bench [DATA_FOLDER] [SHEEP] [FRAMES] [ROUNDS]
//
// DATA_FOLDER holds files.xml and Data/ (default: the build folder).  Each
// renderer runs in a process of its own (`frame_bench --renderer N ...`), so
// they start alike.  Uses SDL's offscreen video driver unless SDL_VIDEODRIVER
// says otherwise, and the dummy audio driver.  FRAME_BENCH_ALL=1 adds the
// OpenGL renderer with atlas pages but no joined runs, and the other way round.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/main_loop.h"
#include "core/globals.h"
#include "level/flock_level.h"
#include "platform/backend.h"
#include "platform/frame_renderer.h"
#include "platform/gl_renderer.h"
#include "platform/services.h"
#include "platform/soft_renderer.h"
#include "platform/window_backend.h"
#include "screens/adventure.h"
#include "screens/level_run.h"

namespace {

// CPU time of the whole process (every thread: the GL driver's too).
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

using GlFinishFn = void(APIENTRY*)();

// Passes every call on and times each frame from its first drawing to the end
// of its present; with `finish`, GL's queued work is waited for before the
// clock stops.
class TimedRenderer : public FrameRenderer {
 public:
  TimedRenderer(std::unique_ptr<FrameRenderer> inner, bool finish)
      : inner_(std::move(inner)), finish_(finish) {}
  std::string Name() const override { return inner_->Name(); }
  uint32_t WindowFlags() const override { return inner_->WindowFlags(); }
  bool Open(SDL_Window* window, int w, int h, std::string* error) override {
    return inner_->Open(window, w, h, error);
  }
  void Close() override { inner_->Close(); }
  void Clear() override {
    Start();
    inner_->Clear();
  }
  void DrawImage(Image& image, float x, float y, int frame, const DrawState& state) override {
    Start();
    inner_->DrawImage(image, x, y, frame, state);
  }
  void DrawRect(float x, float y, float w, float h, const DrawState& state) override {
    Start();
    inner_->DrawRect(x, y, w, h, state);
  }
  void DrawOval(float x, float y, float w, float h, const DrawState& state) override {
    Start();
    inner_->DrawOval(x, y, w, h, state);
  }
  void DrawText(const std::string& text, float x, float y, const Font& font, const DrawState& state) override {
    Start();
    inner_->DrawText(text, x, y, font, state);
  }
  void Present(bool wait) override {
    Start();
    inner_->SetWholeNumberScaling(WholeNumberScaling());
    inner_->Present(wait);
    if (finish_) {
      auto glFinish = reinterpret_cast<GlFinishFn>(SDL_GL_GetProcAddress("glFinish"));
      if (glFinish) glFinish();
    }
    lastFrameSeconds = Now() - started_;
    drawing_ = false;
  }
  bool DrawableSize(int* width, int* height) const override { return inner_->DrawableSize(width, height); }
  bool ReadLastFrame(std::vector<uint32_t>* pixels) override { return inner_->ReadLastFrame(pixels); }
  int DrawCallsLastFrame() const override { return inner_->DrawCallsLastFrame(); }
  bool DeviceUsable() const override { return inner_->DeviceUsable(); }
  void OnRenderReset() override { inner_->OnRenderReset(); }

  double lastFrameSeconds = 0;

 private:
  void Start() {
    if (drawing_) return;
    drawing_ = true;
    started_ = Now();
  }
  std::unique_ptr<FrameRenderer> inner_;
  bool finish_;
  bool drawing_ = false;
  double started_ = 0;
};

constexpr int kModes = 4;
const char* const kModeNames[kModes] = {"software", "OpenGL", "GL before", "SDL GL"};

// One renderer in this process: prints "CALLS MOST_CALLS DRAW_MS FRAME_MS CPU_MS FRAMES".
int RunOne(const std::string& data, int mode, int sheep, int frames) {
  char tmp[] = "/tmp/frame-bench-XXXXXX";
  if (!::mkdtemp(tmp)) return 1;
  const std::string home = tmp;
  const std::string game = home + "/Fleecewick";
  CreateFolder(game + "/Profiles", 1);
  // Slot 0 is the software renderer's, slot 1 OpenGL's.
  const int slot = mode == 0 || mode == 3 ? 0 : 1;  // 4, 5: experiments
  // A player who has read the how-to-play message, and the renderer asked for.
  WriteText(game + "/Profiles/Bench.usr",
            "<?xml version=\"1.0\"?>\r\n<profile name=\"Bench\" tokens=\"0\" total_tokens=\"0\">\r\n"
            "  <control left=\"37\" right=\"39\" up=\"38\" down=\"40\" action=\"32\"/>\r\n"
            "  <dog range=\"2\" speed=\"2\"/>\r\n  <message id=\"2\"/>\r\n</profile>\r\n");
  WriteText(game + "/Fleecewick.ini",
            "<?xml version=\"1.0\"?>\r\n<options>\r\n  <profile name=\"Bench\"/>\r\n  <graphics renderer=\"" +
                std::to_string(slot) + "\" fullscreen=\"0\"/>\r\n</options>\r\n");
  const std::string level = home + "/meadow.xml";
  WriteText(level, FlockLevelText(sheep, true));

  SetDataFolder(data);
  SetAppDataOverride(home);
  std::unique_ptr<WindowBackend> backend = WindowBackend::Create();
  std::unique_ptr<FrameRenderer> inner;
  if (mode == 0) {
    inner = CreateSoftwareRenderer();
  } else if (mode == 1) {
    inner = CreateOpenGLRenderer();
  } else if (mode == 2 || mode >= 4) {
    GlRendererOptions before;
    before.atlas = mode == 4;
    before.reorder = mode == 5;
    inner = CreateOpenGLRenderer(before);
  } else {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    inner = CreateSdlRenderer("opengl");
  }
  auto timed = std::make_unique<TimedRenderer>(std::move(inner), mode != 0);
  TimedRenderer* timer = timed.get();
  backend->ReplaceRenderer(slot, std::move(timed));
  InstallBackend(std::move(backend));
  LevelRunFile = level;
  StartUp(true);
  MainLoop loop;
  Autoplay autoplay;
  loop.autoplay = &autoplay;
  CurrentBackend()->ArmScript();
  loop.Start();
  auto* window = dynamic_cast<WindowBackend*>(CurrentBackend());
  long long calls = 0;
  int mostCalls = 0;
  double seconds = 0, drawSeconds = 0, cpuSeconds = 0;
  int measured = 0;
  // A renderer that does not open leaves the game on the other one: give up.
  for (int passes = 0; AppRunning == 1 && measured < frames && passes < frames * 10 + 5000; ++passes) {
    const bool playing = Adventure::FlowState == kFlowPlaying;
    const int presented = window ? window->FramesPresented() : 0;
    const double start = Now(), cpuStart = CpuSeconds();
    loop.Pass();
    const double took = Now() - start, cpuTook = CpuSeconds() - cpuStart;
    FrameRenderer* active = window ? window->ActiveRenderer() : nullptr;
    // Passes that only wait for the clock present nothing.
    if (playing && active == timer && window->FramesPresented() > presented) {
      calls += active->DrawCallsLastFrame();
      mostCalls = std::max(mostCalls, active->DrawCallsLastFrame());
      seconds += took;
      cpuSeconds += cpuTook;
      drawSeconds += timer->lastFrameSeconds;
      ++measured;
    }
  }
  AppRunning = 0;
  ShutDown();
  InstallBackend(nullptr);
  std::printf("%lld %d %.3f %.3f %.3f %d\n", measured ? calls / measured : 0LL, mostCalls,
              measured ? drawSeconds * 1000 / measured : 0.0, measured ? seconds * 1000 / measured : 0.0,
              measured ? cpuSeconds * 1000 / measured : 0.0, measured);
  std::fflush(stdout);
  std::system(("rm -rf '" + home + "'").c_str());
  return measured > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("FLEECEWICK_VIRTUAL_CLOCK", "1", 1);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 5 && args[0] == "--renderer") {
    return RunOne(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), std::atoi(args[4].c_str()));
  }
  const std::string data = !args.empty() ? args[0] : ".";
  const int sheep = args.size() > 1 ? std::atoi(args[1].c_str()) : 200;
  const int frames = args.size() > 2 ? std::atoi(args[2].c_str()) : 600;
  const int rounds = args.size() > 3 ? std::max(1, std::atoi(args[3].c_str())) : 3;
  const int modes = std::getenv("FRAME_BENCH_ALL") ? 6 : kModes;
  std::printf("a meadow of %d hunted sheep played by the herder, %d frames of play, each renderer in a window,\n"
              "%d rounds taking turns (the fastest round of each counts: the machine is shared)\n",
              sheep, frames, rounds);
  struct Result {
    long long calls = 0;
    int most = 0;
    double drawMs = 1e30, frameMs = 1e30, cpuMs = 1e30;
    bool ran = false;
  };
  std::vector<Result> results(static_cast<size_t>(modes));
  for (int round = 0; round < rounds; ++round) {
    for (int mode = 0; mode < modes; ++mode) {
      const std::string command = std::string(argv[0]) + " --renderer '" + data + "' " + std::to_string(mode) +
                                  " " + std::to_string(sheep) + " " + std::to_string(frames);
      std::FILE* p = ::popen(command.c_str(), "r");
      if (!p) return 1;
      long long calls = 0;
      int most = 0, measured = 0;
      double drawMs = 0, frameMs = 0, cpuMs = 0;
      const int got =
          std::fscanf(p, "%lld %d %lf %lf %lf %d", &calls, &most, &drawMs, &frameMs, &cpuMs, &measured);
      ::pclose(p);
      if (got != 6) continue;
      Result& r = results[static_cast<size_t>(mode)];
      r.ran = true;
      r.calls = calls;
      r.most = std::max(r.most, most);
      r.drawMs = std::min(r.drawMs, drawMs);
      r.frameMs = std::min(r.frameMs, frameMs);
      r.cpuMs = std::min(r.cpuMs, cpuMs);
    }
  }
  std::printf("%-10s %6s %6s %9s %9s %9s %12s %12s\n", "renderer", "calls", "most", "draw ms", "frame ms",
              "CPU ms", "draw/OpenGL", "CPU/OpenGL");
  const double glDraw = results[1].ran ? results[1].drawMs : 0;
  const double glCpu = results[1].ran ? results[1].cpuMs : 0;
  for (int mode = 0; mode < modes; ++mode) {
    const char* name = mode < kModes ? kModeNames[mode] : (mode == 4 ? "atlas only" : "joins only");
    const Result& r = results[static_cast<size_t>(mode)];
    if (!r.ran) {
      std::printf("%-10s did not run\n", name);
      continue;
    }
    char ratio[32] = "", cpuRatio[32] = "";
    if (mode != 1 && glDraw > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", r.drawMs / glDraw);
    if (mode != 1 && glCpu > 0) std::snprintf(cpuRatio, sizeof cpuRatio, "%.2fx", r.cpuMs / glCpu);
    std::printf("%-10s %6lld %6d %9.3f %9.3f %9.3f %12s %12s\n", name, r.calls, r.most, r.drawMs, r.frameMs,
                r.cpuMs, ratio, cpuRatio);
  }
  return 0;
}
