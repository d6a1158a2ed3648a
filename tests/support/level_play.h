// Single levels played by the real executable with --level, headless and
// with scripted input: writing the level file and a player's profile, the
// script's lines, and reading the result line the run prints.
#pragma once

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

// The frame in which the loading screen hands over to the level.
int LoadedFrame();
// The first frame at which the action button starts play.
inline int PlayReadyFrame() { return LoadedFrame() + 40; }

// One line of an --input script.
std::string At(int frame, const std::string& command);
// Presses and releases the key `code` from frame `frame` for `frames` frames.
std::string Press(int frame, int code, int frames = 2);
// A click of the left mouse button at (x, y): the pointer moves there at
// `frame`, the button goes down two frames later and up two after that.
std::string ClickAt(int frame, int x, int y);

// A profile that has read the how-to-play message, so nothing waits for
// "OK"; its dog has the upgrade levels `range` and `speed`.
void WriteProfile(const TempDir& home, const std::string& name, int tokens, int range = 1,
                  int speed = 1);
void WriteSettingsNaming(const TempDir& home, const std::string& name);
std::string WriteLevel(const TempDir& dir, const std::string& file, const std::string& root,
                       const std::string& elements);

// Runs the level for at most 5000 frames with `script` as its input.
GameRun PlayLevel(const TempDir& home, const std::string& level, const std::string& script,
                  const std::vector<std::string>& more = {});

// The result line of a run, or "" when there is none (or more than one).
std::string ResultLine(const GameRun& run);
// The number after " key=" on the result line, or -1.
int ResultField(const std::string& line, const std::string& key);
bool EndedByItself(const GameRun& run);
