// A level played straight from the command line: once loading is over, the
// play screen starts on the level file with the player the settings name
// (or "Player"), and the end of the level ends the game.
#pragma once

#include <string>

// The level file to play after loading; empty for the ordinary game.
extern std::string LevelRunFile;

// The player of such a run when the settings name none.
extern const char kLevelRunPlayer[];  // "Player"

// Starts the play screen on LevelRunFile.
void StartLevelRun();

// The "level_music" of the first quest file the quest list names; 0 when
// the list, the quest file or its "level_music" is missing.
int FirstQuestLevelMusic(const std::string& questListPath);
