// Prints what the level simulation costs: each level simulated headless for
// three minutes of game time (18,000 ticks of one tick each, no drawing),
// in milliseconds per simulated second and per frame, the share spent in
// collision tests and in the sheep's steering, and how the cost grows with
// the flock (50, 100 and 200 sheep on an open meadow with a pen), and the
// same 200 sheep hunted by two wolves, the eagle and a bandit.
//
//   build/level_bench [DATA_FOLDER] [TICKS]
//
// DATA_FOLDER holds files.xml and Data/ (default: the build folder, where the
// game's content is made).  Levels with a dog run without input: the dog
// stands, the sheep go about their own business.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/file_loader.h"
#include "data/image_list.h"
#include "level/map.h"
#include "level/particle.h"
#include "level/section_clock.h"
#include "persist/profile.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/services.h"

namespace {

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LoadContent() {
  FileQueue.clear();
  if (FileLoader::Read("files.xml") == 0) {
    std::fprintf(stderr, "level_bench: no usable files.xml in %s\n", DataFolder().c_str());
    std::exit(1);
  }
  for (const FileEntry& e : FileQueue) {
    if (e.kind == kEntrySound && e.loop == 0) {
      AudioList::LoadSound(e.path, e.id, e.loop, e.volume);
    } else if (e.kind == kEntryImage) {
      if (e.sizeX && e.sizeY && e.frames) {
        ImageList::LoadImageFrames(e.path, e.id, e.sizeX, e.sizeY, e.frames);
      } else {
        ImageList::LoadImage(e.path, e.id);
      }
    }
  }
  FileQueue.clear();
  BuildGameAnimations();
}

// A meadow with a dog, a fenced pen and n sheep on a grid; with opponents
// also two wolves, the eagle and a bandit.
std::string FlockLevel(int n, bool opponents) {
  const std::string name = opponents ? "Hunted " + std::to_string(n) : "Flock of " + std::to_string(n);
  std::string level = "<level name=\"" + name + "\" info=\"A benchmark\">\r\n";
  if (opponents) {
    level += "<character id=\"200\" x=\"700\" y=\"250\"/>\r\n";
    level += "<character id=\"200\" x=\"300\" y=\"560\"/>\r\n";
    level += "<character id=\"400\" x=\"400\" y=\"400\"/>\r\n";
    level += "<character id=\"700\" x=\"500\" y=\"560\"/>\r\n";
  }
  level += "<character id=\"300\" x=\"100\" y=\"560\"/>\r\n";
  for (int x : {560, 672}) {
    level += "<character id=\"70\" x=\"" + std::to_string(x) + "\" y=\"300\" w=\"1\" h=\"1\"/>\r\n";
    level += "<character id=\"70\" x=\"" + std::to_string(x) + "\" y=\"500\" w=\"1\" h=\"1\"/>\r\n";
  }
  for (int i = 0; i < n; ++i) {
    const int x = 80 + (i % 20) * 22, y = 250 + (i / 20) * 28;
    const int kind = i % 3 == 0 ? 500 : i % 3 == 1 ? 100 : 800;
    level += "<character id=\"" + std::to_string(kind) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(y) + "\"/>\r\n";
  }
  level += "<win id=\"1\" type=\"100\" number=\"" + std::to_string(n) +
           "\"><area x=\"520\" y=\"320\" w=\"220\" h=\"160\"/></win>\r\n</level>\r\n";
  return level;
}

struct Result {
  std::string name;
  size_t startCharacters = 0;
  size_t characters = 0;
  double seconds = 0;
  double collision = 0, steering = 0;
};

// One frame of play without the screen, in the order the level screen runs it.
void Frame(Map& map) {
  map.UpdateEvents(1);
  map.UpdateConditions(1);
  map.CheckLose();
  map.CheckWin();
  map.characters.UpdateAll(1);
  ParticleList::UpdateAll(1);
  map.progress.Update(1);
  map.characters.SortForDrawing();
}

Result Run(const std::string& path, int ticks, bool sections) {
  Result r;
  SeedRandom(1337);
  ParticleList::Clear();
  Profile::ResetProfile("Bench");
  auto map = std::make_unique<Map>();
  CurrentMap = map.get();
  if (map->Load(path) == 0) {
    std::fprintf(stderr, "level_bench: '%s' does not load\n", path.c_str());
    std::exit(1);
  }
  r.name = map->name;
  for (Character* c : map->characters) c->Update(0);
  r.startCharacters = map->characters.Count();
  LevelSections = SimulationSections();
  LevelSections.enabled = sections;
  const double start = NowSeconds();
  for (int t = 0; t < ticks; ++t) Frame(*map);
  r.seconds = NowSeconds() - start;
  r.characters = map->characters.Count();
  r.collision = LevelSections.collisionSeconds;
  r.steering = LevelSections.steeringSeconds;
  LevelSections = SimulationSections();
  CurrentMap = nullptr;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const int ticks = argc > 2 ? std::max(100, std::atoi(argv[2])) : 18000;
  InstallBackend(std::make_unique<HeadlessBackend>());
  SetDataFolder(folder);
  EnableAutoMidHandle(1);
  LoadContent();

  std::vector<std::string> levels;
  for (int i = 1; i <= 6; ++i) {
    // Relative paths are taken from the data folder.
    const std::string p = "Data/Levels/Clover" + std::to_string(i) + ".xml";
    if (FileTypeOf(p) == 1) levels.push_back(p);
  }
  char tmp[] = "/tmp/level-bench-XXXXXX";
  const std::string dir = ::mkdtemp(tmp) ? tmp : "/tmp";
  std::vector<std::string> flocks, written;
  for (int n : {50, 100, 200, -200}) {
    const bool opponents = n < 0;
    const std::string p = dir + (opponents ? "/hunted" : "/flock") + std::to_string(std::abs(n)) + ".xml";
    if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
      const std::string text = FlockLevel(std::abs(n), opponents);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    if (!opponents) flocks.push_back(p);
    written.push_back(p);
    levels.push_back(p);
  }

  const double simulated = ticks / 100.0;
  std::printf("%d ticks (%.0f s of game time) per level, one tick a frame, no drawing\n", ticks,
              simulated);
  // chars: at the start and at the end (wolves, the eagle and bandits carry
  // sheep off).
  std::printf("%-18s %9s %12s %10s %10s %9s\n", "level", "chars", "ms/game-s", "us/frame",
              "collision", "steering");
  std::vector<double> flockCost;
  for (const std::string& p : levels) {
    const Result plain = Run(p, ticks, false);
    const Result timed = Run(p, ticks, true);
    const double share = timed.seconds > 0 ? 100.0 / timed.seconds : 0;
    const std::string chars = std::to_string(plain.startCharacters) + ">" + std::to_string(plain.characters);
    std::printf("%-18s %9s %12.3f %10.2f %9.1f%% %8.1f%%\n", plain.name.c_str(), chars.c_str(),
                plain.seconds * 1000 / simulated, plain.seconds * 1e6 / ticks,
                timed.collision * share, timed.steering * share);
    for (const std::string& f : flocks) {
      if (f == p) flockCost.push_back(plain.seconds);
    }
  }
  if (flockCost.size() == 3 && flockCost[0] > 0) {
    std::printf("growth: 100 sheep cost %.2fx of 50, 200 sheep %.2fx of 100 (%.2fx of 50)\n",
                flockCost[1] / flockCost[0], flockCost[2] / flockCost[1], flockCost[2] / flockCost[0]);
  }
  for (const std::string& f : written) DeleteFile(f);
  ::rmdir(dir.c_str());
  InstallBackend(nullptr);
  return 0;
}
