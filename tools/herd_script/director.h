// What herd_script presses, frame by frame, in the game running in its own
// process: the name entry, "Play", the quests of its plan, the maps' messages,
// padlocks and "Next >>", and on the levels either the shepherd's keys or
// nothing at all (when the game's own --autoplay herder plays them).  Every
// event is applied in the frame it is written for and kept as a script line.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/herder.h"

class Control;
class Event;
class LevelInfo;

struct DirectorPlan {
  std::string name = "Shepherd";  // typed into the name entry of a new game folder
  // Quest ids chosen from the title in turn; empty: the first of the list.
  std::vector<int> quests;
  int levels = 1;          // levels played in all, over every quest of the plan
  bool enterNext = false;  // then one more level is started and the game closed in its intro
  // The levels are played by the game's --autoplay herder, which also closes
  // the message boxes on them: the script holds only the menus and maps.
  bool autoplay = false;
};

class Director {
 public:
  explicit Director(DirectorPlan plan);

  // Decides and applies this frame's input; false once the run should end.
  bool Act(int frame);

  // The script, one "FRAME EVENT" line per event, in order.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  struct Pending {
    int frame;
    std::string line;  // without the frame
  };

  // Notes what the run has come to whatever the Director does: the screen
  // changes (each is printed with its frame) and the levels' ends.
  void Observe(int frame);
  void Decide(int frame);
  void Emit(int frame, const std::string& line) { pending_.push_back({frame, line}); }
  void Apply(int frame);
  void Click(int frame, const Control& c);
  void Tap(int frame, int key);

  void OnTitle(int frame);
  void OnQuestList(int frame);
  void OnQuestMap(int frame);
  void OnLevel(int frame);
  // The first level that waits for tokens, not a secret, and whose price the
  // profile can pay, once its padlock takes clicks; none otherwise.
  static LevelInfo* AffordableLock();
  // The quest the title should open next: the plan's, else the first listed.
  int WantedQuest() const;

  static int SheepOnLevel();
  void Hold(int frame, int key, bool down);
  void ReleaseAll(int frame);

  DirectorPlan plan_;
  size_t questIndex_ = 0;  // into plan_.quests
  bool enteredNext_ = false;
  int levelsPlayed_ = 0;
  int onMapAgain_ = 0;  // frames on the last map with nothing more to do
  bool creditsSeen_ = false;
  const Event* lastScreen_ = nullptr;
  bool counted_ = false;  // this level's end has been counted
  int sheepAtStart_ = -1;  // counted when play begins
  bool closed_ = false;
  int wait_ = 0;
  std::deque<Pending> pending_;
  std::vector<int> held_;
  std::vector<std::string> lines_;
  Herder herder_;
  bool trace_;
  int traceEvery_;
};
