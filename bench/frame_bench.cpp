// Level frame benchmark: a busy meadow (a generated flock hunted by two
// wolves, the eagle and a bandit, with fences and the built-in herder at
// work) played through the game's own screens in a window, once with the
// software renderer and once with OpenGL, on the virtual clock so that frames
// follow each other as fast as they are made.  Prints, for each renderer, the
// draw calls per frame of play and the milliseconds per frame (the whole
// frame: simulation, herder, drawing and presenting), side by side.
//
//   frame_bench [DATA_FOLDER] [SHEEP] [FRAMES]
//
// DATA_FOLDER holds files.xml and Data/ (default: the build folder).  Each
// renderer runs in a process of its own (`frame_bench --renderer N ...`), so
// the two start alike.  Uses SDL's offscreen video driver unless
// SDL_VIDEODRIVER says otherwise, and the dummy audio driver.
#include <sys/wait.h>
#include <unistd.h>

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
#include "platform/services.h"
#include "platform/window_backend.h"
#include "screens/adventure.h"
#include "screens/level_run.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// One renderer in this process: prints "NAME CALLS MS FRAMES".
int RunOne(const std::string& data, int renderer, int sheep, int frames) {
  char tmp[] = "/tmp/frame-bench-XXXXXX";
  if (!::mkdtemp(tmp)) return 1;
  const std::string home = tmp;
  const std::string game = home + "/Fleecewick";
  CreateFolder(game + "/Profiles", 1);
  // A player who has read the how-to-play message, and the renderer asked for.
  WriteText(game + "/Profiles/Bench.usr",
            "<?xml version=\"1.0\"?>\r\n<profile name=\"Bench\" tokens=\"0\" total_tokens=\"0\">\r\n"
            "  <control left=\"37\" right=\"39\" up=\"38\" down=\"40\" action=\"32\"/>\r\n"
            "  <dog range=\"2\" speed=\"2\"/>\r\n  <message id=\"2\"/>\r\n</profile>\r\n");
  WriteText(game + "/Fleecewick.ini",
            "<?xml version=\"1.0\"?>\r\n<options>\r\n  <profile name=\"Bench\"/>\r\n  <graphics renderer=\"" +
                std::to_string(renderer) + "\" fullscreen=\"0\"/>\r\n</options>\r\n");
  const std::string level = home + "/meadow.xml";
  WriteText(level, FlockLevelText(sheep, true));

  SetDataFolder(data);
  SetAppDataOverride(home);
  InstallBackend(CreateWindowBackend());
  LevelRunFile = level;
  StartUp(true);
  MainLoop loop;
  Autoplay autoplay;
  loop.autoplay = &autoplay;
  CurrentBackend()->ArmScript();
  loop.Start();
  auto* window = dynamic_cast<WindowBackend*>(CurrentBackend());
  long long calls = 0;
  double seconds = 0;
  int measured = 0;
  std::string name = "none";
  while (AppRunning == 1 && measured < frames) {
    const bool playing = Adventure::FlowState == kFlowPlaying;
    const double start = Now();
    loop.Pass();
    const double took = Now() - start;
    FrameRenderer* active = window ? window->ActiveRenderer() : nullptr;
    if (playing && active) {
      name = active->Name();
      calls += active->DrawCallsLastFrame();
      seconds += took;
      ++measured;
    }
  }
  AppRunning = 0;
  ShutDown();
  InstallBackend(nullptr);
  std::printf("%s %lld %.3f %d\n", name.c_str(), measured ? calls / measured : 0LL,
              measured ? seconds * 1000 / measured : 0.0, measured);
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
  std::printf("a meadow of %d hunted sheep played by the herder, %d frames of play, each renderer in a window\n",
              sheep, frames);
  std::printf("%-10s %12s %12s\n", "renderer", "calls/frame", "ms/frame");
  for (int renderer : {0, 1}) {
    const std::string command = std::string(argv[0]) + " --renderer '" + data + "' " + std::to_string(renderer) +
                                " " + std::to_string(sheep) + " " + std::to_string(frames);
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return 1;
    char name[64] = {};
    long long calls = 0;
    double ms = 0;
    int measured = 0;
    const int got = std::fscanf(p, "%63s %lld %lf %d", name, &calls, &ms, &measured);
    ::pclose(p);
    if (got != 4) {
      std::printf("%-10d did not run\n", renderer);
      continue;
    }
    std::printf("%-10s %12lld %12.2f\n", name, calls, ms);
  }
  return 0;
}
