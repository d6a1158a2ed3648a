// Writes an input script in which the built-in shepherd plays: it runs the
// game headless in this process and, frame by frame, presses what a player
// would (the name entry, "Play", the first quest, the message boxes' "OK",
// "Next >>", the action button to start a level, then the shepherd's keys),
// writing each event with its frame in the --input format.  Replaying the
// script with `fleecewick --headless --input FILE` gives the same game.
//
//   build/herd_script --data DIR --home DIR --out FILE
//                     [--level FILE] [--name NAME] [--frames N] [--levels K]
//                     [--enter-next]
//
// Without --level it starts from the title screen of a fresh game folder and
// plays K levels (default 1) from the first quest's map, then closes the game
// once the map is back (with --enter-next, once the next level has been
// started from the map).  With --level it plays that one level (the game ends
// by itself).  It stops after N frames in any case (default 60000).  With
// HERD_TRACE=N in the environment it prints, every N frames of play (500
// for a value that is not a number), what the herder is about and where the
// dog, the sheep and the predators are (with their states).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/herder.h"
#include "app/main_loop.h"
#include "core/event.h"
#include "core/globals.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/input_script.h"
#include "platform/services.h"
#include "level/character_factory.h"
#include "level/bandit_character.h"
#include "level/eagle_character.h"
#include "level/map.h"
#include "level/sheep_character.h"
#include "level/wolf_character.h"
#include "screens/adventure.h"
#include "screens/level_run.h"
#include "screens/quest.h"
#include "screens/title.h"
#include "ui/control.h"
#include "ui/message_list.h"

namespace {

struct Pending {
  int frame;
  std::string line;  // without the frame
};

class Director {
 public:
  Director(std::string name, int levels, bool enterNext)
      : name_(std::move(name)), levelsWanted_(levels), enterNext_(enterNext) {}

  // Decides and applies this frame's input; false once the run should end.
  bool Act(int frame) {
    Decide(frame);
    Apply(frame);
    return !closed_;
  }

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Decide(int frame) {
    if (closed_) return;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    Event* screen = CurrentScreen.get();
    if (dynamic_cast<Adventure*>(screen) == nullptr && !held_.empty()) ReleaseAll(frame);
    if (MessageList::IsActive()) {
      // A message that opens during play (a power-up's) finds the herder's
      // keys down: they go up, or the held action button would swallow the
      // click on "OK".
      if (!held_.empty()) {
        ReleaseAll(frame);
        wait_ = 2;
        return;
      }
      if (MessageBoxState == kMessageBoxOpen && MessageOKButton && MessageOKButton->enabled &&
          MessageOKButton->alpha.Value() >= 1.0) {
        Click(frame, *MessageOKButton);
        wait_ = 40;
      }
      return;
    }
    if (dynamic_cast<Title*>(screen)) {
      OnTitle(frame);
    } else if (dynamic_cast<Quest*>(screen)) {
      OnQuestMap(frame);
    } else if (dynamic_cast<Adventure*>(screen)) {
      OnLevel(frame);
    }
  }

  void Emit(int frame, const std::string& line) { pending_.push_back({frame, line}); }

  // Events are applied in the frame they are written for, as a script's are.
  void Apply(int frame) {
    while (!pending_.empty() && pending_.front().frame <= frame) {
      const std::string line = std::to_string(frame) + " " + pending_.front().line;
      pending_.pop_front();
      std::vector<ScriptEvent> events;
      std::string error;
      if (ParseInputScript(line + "\n", &events, &error)) {
        for (const ScriptEvent& e : events) ApplyScriptEvent(e, Input());
        lines_.push_back(line);
      }
      if (line.find(" close") != std::string::npos) closed_ = true;
    }
  }

  void Click(int frame, const Control& c) {
    const int x = c.x + c.width / 2, y = c.y + c.height / 2;
    // In key mode the first move only hands the pointer to the mouse (the
    // game puts the mouse where its pointer was); the second one aims.
    const std::string move = "mouse_move " + std::to_string(x) + " " + std::to_string(y);
    Emit(frame, move);
    Emit(frame + 1, move);
    Emit(frame + 3, "mouse_down 1");
    Emit(frame + 5, "mouse_up 1");
  }

  void Tap(int frame, int key) {
    Emit(frame, "key_down " + std::to_string(key));
    Emit(frame + 2, "key_up " + std::to_string(key));
  }

  void OnTitle(int frame) {
    if (TitleFade.Value() < 1.0 && TitleState != kTitleNameEntry) return;
    if (TitleState == kTitleNameEntry) {
      Emit(frame, "text " + name_);
      Emit(frame + 2, "char 13");
      wait_ = 60;
    } else if (TitleState == kTitleMainMenu && PlayButton && PlayButton->enabled) {
      Click(frame, *PlayButton);
      wait_ = 60;
    } else if (TitleState == kTitleQuestList && !TitleQuests.empty() && TitleQuests[0].button &&
               TitleQuests[0].button->enabled) {
      Click(frame, *TitleQuests[0].button);
      wait_ = 60;
    }
  }

  void OnQuestMap(int frame) {
    if (QuestState != kQuestOnMap) return;
    if (levelsPlayed_ >= levelsWanted_ && !(enterNext_ && !enteredNext_)) {
      if (++onMapAgain_ > 60) Emit(frame, "close");
      return;
    }
    if (levelsPlayed_ >= levelsWanted_) enteredNext_ = true;
    if (NextButton && NextButton->enabled) {
      Click(frame, *NextButton);
      wait_ = 80;
    }
  }

  void OnLevel(int frame) {
    if (enteredNext_) {
      // The next level has started: that is as far as the run goes.
      if (Adventure::FlowState == kFlowIntroPanel) Emit(frame, "close");
      return;
    }
    if (Adventure::FlowState == kFlowIntroPanel) {
      // Back to the keys after a mouse click, then the action button.
      if (VirtualPointer == 0) {
        Tap(frame, KeyCodeDown);
        wait_ = 6;
        return;
      }
      if (Adventure::BannerFade.Value() >= 1.0) {
        Tap(frame, KeyCodeAction);
        wait_ = 10;
      }
      return;
    }
    if (Adventure::FlowState == kFlowWon || Adventure::FlowState == kFlowLost) {
      if (!counted_) {
        counted_ = true;
        ++levelsPlayed_;
        std::printf("herd_script: %d of %d sheep lost in play\n", sheepAtStart_ - SheepOnLevel(), sheepAtStart_);
        sheepAtStart_ = -1;
      }
      ReleaseAll(frame);
      return;
    }
    counted_ = false;
    // The level runs already while play fades in: so does the herder.
    if ((Adventure::FlowState != kFlowPlaying && Adventure::FlowState != kFlowFadingIn) || !CurrentMap) return;
    if (sheepAtStart_ < 0) sheepAtStart_ = SheepOnLevel();
    if (VirtualPointer == 0) {
      // A click on a message's "OK" handed the dog to the mouse: a
      // direction key takes it back.
      Tap(frame, KeyCodeDown);
      wait_ = 2;
      return;
    }
    if (trace_ && frame % traceEvery_ == 0) {
      const HerdJob& job = herder_.LastJob();
      std::printf("frame %d [%s (%.0f,%.0f)%s]:", frame, job.what, job.x, job.y, job.bark ? " bark" : "");
      for (Character* c : CurrentMap->characters) {
        if (auto* s = dynamic_cast<SheepCharacter*>(c)) std::printf(" %d(%.0f,%.0f):%d", c->kindId, c->x, c->y, s->state);
        if (c->group == kGroupDog) std::printf(" dog(%.0f,%.0f)", c->x, c->y);
        if (auto* w = dynamic_cast<WolfCharacter*>(c)) std::printf(" wolf(%.0f,%.0f):%d", c->x, c->y, w->state);
        if (auto* b = dynamic_cast<BanditCharacter*>(c)) std::printf(" bandit(%.0f,%.0f):%d", c->x, c->y, b->state);
        if (auto* e = dynamic_cast<EagleCharacter*>(c)) std::printf(" eagle(%.0f,%.0f):%d", c->x, c->y, e->state);
      }
      std::printf("\n");
    }
    const HerderKeys keys = herder_.Decide(*CurrentMap);
    Hold(frame, KeyCodeLeft, keys.left);
    Hold(frame, KeyCodeRight, keys.right);
    Hold(frame, KeyCodeUp, keys.up);
    Hold(frame, KeyCodeDown, keys.down);
    Hold(frame, KeyCodeAction, keys.bark);
  }

  static int SheepOnLevel() {
    int n = 0;
    for (Character* c : CurrentMap->characters) n += IsSheepKind(c->kindId) ? 1 : 0;
    return n;
  }

  void Hold(int frame, int key, bool down) {
    const bool isDown = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (down == isDown) return;
    Emit(frame, (down ? "key_down " : "key_up ") + std::to_string(key));
    if (down) {
      held_.push_back(key);
    } else {
      held_.erase(std::find(held_.begin(), held_.end(), key));
    }
  }

  void ReleaseAll(int frame) {
    for (int key : held_) Emit(frame, "key_up " + std::to_string(key));
    held_.clear();
  }

  std::string name_;
  int levelsWanted_;
  bool enterNext_;
  bool enteredNext_ = false;
  int levelsPlayed_ = 0;
  int onMapAgain_ = 0;
  bool counted_ = false;
  int sheepAtStart_ = -1;  // counted when play begins
  bool closed_ = false;
  int wait_ = 0;
  std::deque<Pending> pending_;
  std::vector<int> held_;
  std::vector<std::string> lines_;
  Herder herder_;
  bool trace_ = std::getenv("HERD_TRACE") != nullptr;
  int traceEvery_ = std::getenv("HERD_TRACE") ? std::max(1, std::atoi(std::getenv("HERD_TRACE"))) : 500;
};

int Usage() {
  std::fprintf(stderr,
               "usage: herd_script --data DIR --home DIR --out FILE [--level FILE] [--name NAME] "
               "[--frames N] [--levels K] [--enter-next]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, home, out, level, name = "Shepherd";
  int frames = 60000, levels = 1;
  bool enterNext = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--enter-next") {
      enterNext = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[i + 1];
    if (a == "--data") data = v;
    else if (a == "--home") home = v;
    else if (a == "--out") out = v;
    else if (a == "--level") level = v;
    else if (a == "--name") name = v;
    else if (a == "--frames") frames = std::atoi(v.c_str());
    else if (a == "--levels") levels = std::atoi(v.c_str());
    else return Usage();
  }
  if (data.empty() || home.empty() || out.empty()) return Usage();

  InstallBackend(std::make_unique<HeadlessBackend>());
  SetDataFolder(data);
  CreateFolder(home, 1);
  SetAppDataOverride(home);
  LevelRunFile = level;
  StartUp(false);
  MainLoop loop;
  CurrentBackend()->ArmScript();
  loop.Start();
  Director director(name, levels, enterNext);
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
  std::fprintf(f, "# Written by herd_script: the built-in shepherd's input, frame by frame.\n");
  for (const std::string& line : director.Lines()) std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
  std::printf("herd_script: %zu events in %d frames\n", director.Lines().size(), loop.framesPresented);
  return 0;
}
