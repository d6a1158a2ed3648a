// Writes an input script in which the built-in shepherd plays: it runs the
// game headless in this process and, frame by frame, presses what a player
// would (the name entry, "Play", the quests, the message boxes' "OK", the
// padlocks the tokens open, "Next >>", the action button to start a level,
// then the shepherd's keys), writing each event with its frame in the --input
// format.  Replaying the script with `fleecewick --headless --input FILE`
// gives the same game.
//
//   build/herd_script --data DIR --home DIR --out FILE
//                     [--level FILE] [--name NAME] [--frames N] [--levels K]
//                     [--quests ID,ID...] [--enter-next] [--autoplay]
//
// Without --level it starts from the title screen (the name entry when the
// game folder has no player yet) and opens the quests of --quests in turn
// (default: the first of the list).  On each map it starts the next level,
// or unlocks a level whose price the tokens pay and starts that, until K
// levels (default 1) have been played in all or the map offers none; then
// it goes back to the title for the next quest, and after the last one closes
// the game once its map is settled (with --enter-next, once one more level
// has been started from the map).  When the credits have rolled, the title's
// "Quit" ends the run.  With --level it plays that one level (the game ends
// by itself).  It stops after N frames in any case (default 60000).
//
// With --autoplay the game's own --autoplay herder plays the levels (and
// closes their message boxes) in this process, and the script holds only the
// clicks and key taps of the menus and maps: it is replayed with
// `fleecewick --headless --autoplay --input FILE`.
//
// It prints each screen the run comes to, with its frame.  With HERD_TRACE=N
// in the environment it prints, every N frames of its own play (500 for a
// value that is not a number), what the shepherd is about and where the dog,
// the sheep and the predators are (with their states).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/main_loop.h"
#include "core/globals.h"
#include "director.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/services.h"
#include "screens/level_run.h"

namespace {

// "1,2" as quest ids; false when an entry is not a positive number.
bool ParseQuests(const std::string& text, std::vector<int>* ids) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const int id = std::atoi(item.c_str());
    if (id <= 0) return false;
    ids->push_back(id);
  }
  return !ids->empty();
}

int Usage() {
  std::fprintf(stderr,
               "usage: herd_script --data DIR --home DIR --out FILE [--level FILE] [--name NAME] "
               "[--frames N] [--levels K] [--quests ID,ID...] [--enter-next] [--autoplay]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, home, out, level;
  int frames = 60000;
  DirectorPlan plan;
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--enter-next" || a == "--autoplay") {
      (a == "--autoplay" ? plan.autoplay : plan.enterNext) = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[i + 1];
    if (a == "--data") data = v;
    else if (a == "--home") home = v;
    else if (a == "--out") out = v;
    else if (a == "--level") level = v;
    else if (a == "--name") plan.name = v;
    else if (a == "--frames") frames = std::atoi(v.c_str());
    else if (a == "--levels") plan.levels = std::atoi(v.c_str());
    else if (a == "--quests") {
      if (!ParseQuests(v, &plan.quests)) return Usage();
    } else {
      return Usage();
    }
  }
  if (data.empty() || home.empty() || out.empty()) return Usage();

  InstallBackend(std::make_unique<HeadlessBackend>());
  SetDataFolder(data);
  CreateFolder(home, 1);
  SetAppDataOverride(home);
  LevelRunFile = level;
  StartUp(false);
  MainLoop loop;
  // The game's herder, as the main loop of `fleecewick --autoplay` has it.
  Autoplay autoplay;
  if (plan.autoplay) loop.autoplay = &autoplay;
  CurrentBackend()->ArmScript();
  loop.Start();
  Director director(plan);
  int lastFrame = -1;
  while (AppRunning == 1 && loop.framesPresented < frames) {
    if (loop.framesPresented != lastFrame) {
      lastFrame = loop.framesPresented;
      director.Act(lastFrame);
    }
    loop.Pass();
  }
  ShutDown();
  InstallBackend(nullptr);

  std::FILE* f = std::fopen(out.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "herd_script: cannot write '%s'\n", out.c_str());
    return 1;
  }
  std::fprintf(f, "# Written by herd_script: %s, frame by frame.\n",
               plan.autoplay ? "the clicks and keys of the menus and maps; --autoplay plays the levels"
                             : "the built-in shepherd's input");
  for (const std::string& line : director.Lines()) std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
  std::printf("herd_script: %zu events in %d frames\n", director.Lines().size(), loop.framesPresented);
  return 0;
}
