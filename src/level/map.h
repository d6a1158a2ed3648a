// A level being played: what its file says (name, intro text, par time,
// messages, rank range), its characters, its timed events and its win and
// lose conditions, and the level's clock.  The level play screen owns the
// map; CurrentMap and LevelCharacters() are views of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/interpolation.h"
#include "level/character_list.h"
#include "level/conditions.h"

class xmlNode;

// Level-file times: the first two characters are minutes, the last two
// seconds ("02:30", "2:30"; "1" is 1 minute 1 second), in ticks.
int ReadLevelTime(const std::string& text);

class Map {
 public:
  std::string name;
  std::string info;  // "|" separates lines
  int maxTime = 0;   // par time in ticks for the bonus; 0 none
  int messageId = 0;
  int endMessageId = 0;
  int endSecretId = 0;
  int showPercent = 0;
  int timeLimit = 0;  // of the last time condition read, for the countdown
  Interpolation progress = Interpolation::Create(0.0f);  // percent
  int scoreLow = 0;
  int scoreHigh = 0;
  float elapsed = 0;  // ticks counted by UpdateEvents
  std::vector<std::unique_ptr<GameEvent>> timedEvents;
  std::vector<std::unique_ptr<Condition>> winConditions;
  std::vector<std::unique_ptr<Condition>> loseConditions;
  CharacterList characters;

  // Where reading stopped early: the 0-based index, among the root's child
  // elements, of the element that ended it; -1 when every element was read.
  int stoppedAt = -1;

  // A loaded map; a file that cannot be loaded ends the program after a
  // message box and a log line.
  static std::unique_ptr<Map> LoadMap(const std::string& path);
  std::unique_ptr<Character> CreateCharacter(const xmlNode& node);
  std::unique_ptr<Condition> CreateCondition(const xmlNode& node);
  // 1 on success, 0 when there is no such file, it does not parse, or its
  // root lacks "name", "info" or a child element.
  int Load(const std::string& path);
  // The same from an already parsed root element.
  int LoadFrom(const xmlNode& root);
  // Empties the characters, events and conditions and restarts the clock.
  void Clear();
  void UpdateEvents(float dt);
  // 1 when every win condition holds (also for none); moves `progress`
  // toward their average.
  int CheckWin();
  int CheckLose();
  // Clears the goal marks of every character, then updates the conditions.
  void UpdateConditions(float dt);
};

// The map of the level being played, or none.
extern Map* CurrentMap;

// The characters of the current map (an empty list when there is none).
CharacterList& LevelCharacters();
