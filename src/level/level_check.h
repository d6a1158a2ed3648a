// What the data-file checker says about a level file: whether the game
// loads it, where its reading stops early, and what loads but is surely a
// mistake (pictures and messages that do not exist, characters and goal
// areas off the playfield, conditions that can never hold).
#pragma once

#include <string>
#include <vector>

#include "ui/message_check.h"

class xmlNode;

struct LevelCheck {
  bool loads = false;  // the game's level loader accepts the file
  // The 0-based index, among the root's child elements, of the element at
  // which the game stops reading; -1 when it reads them all.
  int stoppedAt = -1;
  // Errors for a refused or cut level, warnings for the rest; each with the
  // line it is about.
  std::vector<CheckFinding> findings;
};

// Taken for a level file: a root element that carries "name" or "info", or
// that has a "character", "win", "lose" or "rank" child element.  The caller
// first rules out the other kinds of data file, whose roots it knows.
bool LooksLikeLevelFile(const xmlNode& root);

// `path` is where the file is; the catalogues are taken from the nearest
// folder above it that holds "files.xml".
LevelCheck CheckLevelFile(const xmlNode& root, const std::string& path);

