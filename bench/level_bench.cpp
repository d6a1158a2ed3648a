// Prints what the level simulation costs: each level simulated headless for
// three minutes of game time (18,000 ticks of one tick each, no drawing),
// in milliseconds per simulated second and per frame, the share spent in
// collision tests and in the sheep's steering, and how the cost grows with
// the flock (50, 100 and 200 sheep on an open meadow with a pen), and the
// same 200 sheep hunted by two wolves, the eagle and a bandit.  Then the
// hunted flocks of 50, 200, 1000 and 2000 sheep with the character list's
// grid against the whole list (the reference), side by side: microseconds
// per frame and how each grows.
//
//   build/level_bench [DATA_FOLDER] [TICKS]
//   build/level_bench --same [DATA_FOLDER] [SHEEP] [TICKS]
//
// DATA_FOLDER holds files.xml and Data/ (default: the build folder, where the
// game's content is made).  Levels with a dog run without input: the dog
// stands, the sheep go about their own business.  --same plays a hunted
// flock (default 1000 sheep, 18,000 ticks) with the grid and with the whole
// list and says whether every position, state and the score stayed the same
// bit for bit, checked every 500 ticks.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/animation_list.h"
#include "data/audio_list.h"
#include "data/file_loader.h"
#include "data/image_list.h"
#include "level/character_list.h"
#include "level/flock_level.h"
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

// Everything a frame can change, hashed: positions, motion and states bit
// for bit, and the score.
uint64_t Fingerprint(const Map& map) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (Character* c : map.characters) {
    const int state = BehaviourStateOf(*c);
    const int ints[] = {c->kindId, c->group, c->direction, c->hitPoints, c->inGoalArea, state};
    const float floats[] = {c->x, c->y, c->speed, c->acceleration};
    mix(ints, sizeof ints);
    mix(floats, sizeof floats);
  }
  const int score = Profile::GetLevelScore();
  mix(&score, sizeof score);
  return h;
}

// With `prints`, the fingerprint every 500 ticks and at the end.
Result Run(const std::string& path, int ticks, bool sections, std::vector<uint64_t>* prints = nullptr) {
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
  for (int t = 1; t <= ticks; ++t) {
    Frame(*map);
    if (prints && (t % 500 == 0 || t == ticks)) prints->push_back(Fingerprint(*map));
  }
  r.seconds = NowSeconds() - start;
  r.characters = map->characters.Count();
  r.collision = LevelSections.collisionSeconds;
  r.steering = LevelSections.steeringSeconds;
  LevelSections = SimulationSections();
  CurrentMap = nullptr;
  return r;
}

std::string WriteFlock(const std::string& dir, int sheep) {
  const std::string p = dir + "/hunted" + std::to_string(sheep) + ".xml";
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    const std::string text = FlockLevelText(sheep, true);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return p;
}

// The hunted flocks with the grid and with the whole list, side by side.
void GridAgainstWholeList(const std::string& dir) {
  struct Size {
    int sheep, ticks;
  };
  // The whole list at 2000 sheep takes some 20 ms a frame: fewer frames
  // there (the flock is busiest early on, so the short runs are no easier).
  const Size sizes[] = {{50, 6000}, {200, 3000}, {1000, 1000}, {2000, 500}};
  std::printf("\nhunted flocks, grid against the whole list (two wolves, the eagle, a bandit)\n");
  std::printf("%-12s %7s %12s %12s %8s %s\n", "sheep", "ticks", "grid us/fr", "whole us/fr", "whole/grid",
              "  same");
  double prevGrid = 0, prevWhole = 0;
  int prevSheep = 0;
  std::string growth;
  for (const Size& s : sizes) {
    const std::string p = WriteFlock(dir, s.sheep);
    std::vector<uint64_t> withGrid, whole;
    CharacterList::useGrid = true;
    const Result g = Run(p, s.ticks, false, &withGrid);
    CharacterList::useGrid = false;
    const Result w = Run(p, s.ticks, false, &whole);
    CharacterList::useGrid = true;
    DeleteFile(p);
    const double gu = g.seconds * 1e6 / s.ticks, wu = w.seconds * 1e6 / s.ticks;
    std::printf("%-12d %7d %12.1f %12.1f %9.2fx   %s\n", s.sheep, s.ticks, gu, wu, gu > 0 ? wu / gu : 0,
                withGrid == whole ? "yes" : "NO");
    if (prevSheep) {
      char line[160];
      std::snprintf(line, sizeof line, "growth %d>%d sheep (x%.0f): grid x%.2f, whole list x%.2f\n", prevSheep,
                    s.sheep, static_cast<double>(s.sheep) / prevSheep, gu / prevGrid, wu / prevWhole);
      growth += line;
    }
    prevSheep = s.sheep;
    prevGrid = gu;
    prevWhole = wu;
  }
  std::printf("%s", growth.c_str());
}

// --same: one hunted flock both ways, compared every 500 ticks.
int Same(const std::string& dir, int sheep, int ticks) {
  const std::string p = WriteFlock(dir, sheep);
  std::vector<uint64_t> withGrid, whole;
  CharacterList::useGrid = true;
  const Result g = Run(p, ticks, false, &withGrid);
  CharacterList::useGrid = false;
  const Result w = Run(p, ticks, false, &whole);
  CharacterList::useGrid = true;
  DeleteFile(p);
  std::printf("Hunted %d, %d ticks: grid %.1f s, whole list %.1f s; %zu>%zu characters\n", sheep, ticks,
              g.seconds, w.seconds, g.startCharacters, g.characters);
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i >= withGrid.size() || withGrid[i] != whole[i]) {
      std::printf("NOT the same: they part by tick %zu\n", std::min((i + 1) * 500, static_cast<size_t>(ticks)));
      return 1;
    }
  }
  std::printf("the same bit for bit at all %zu checks (every 500 ticks and the last)\n", whole.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool same = argc > 1 && std::string(argv[1]) == "--same";
  if (same) {
    --argc;
    ++argv;
  }
  const std::string folder = argc > 1 ? argv[1] : ".";
  InstallBackend(std::make_unique<HeadlessBackend>());
  SetDataFolder(folder);
  EnableAutoMidHandle(1);
  LoadContent();
  char tmp[] = "/tmp/level-bench-XXXXXX";
  const std::string dir = ::mkdtemp(tmp) ? tmp : "/tmp";
  if (same) {
    const int sheep = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const int sameTicks = argc > 3 ? std::max(1, std::atoi(argv[3])) : 18000;
    const int status = Same(dir, sheep, sameTicks);
    ::rmdir(dir.c_str());
    InstallBackend(nullptr);
    return status;
  }
  const int ticks = argc > 2 ? std::max(100, std::atoi(argv[2])) : 18000;

  std::vector<std::string> levels;
  for (int i = 1; i <= 6; ++i) {
    // Relative paths are taken from the data folder.
    const std::string p = "Data/Levels/Clover" + std::to_string(i) + ".xml";
    if (FileTypeOf(p) == 1) levels.push_back(p);
  }
  std::vector<std::string> flocks, written;
  for (int n : {50, 100, 200, -200}) {
    const bool opponents = n < 0;
    const std::string p = dir + (opponents ? "/hunted" : "/flock") + std::to_string(std::abs(n)) + ".xml";
    if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
      const std::string text = FlockLevelText(std::abs(n), opponents);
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
  GridAgainstWholeList(dir);
  ::rmdir(dir.c_str());
  InstallBackend(nullptr);
  return 0;
}
