// Builds the character a level file's "character" element names: the class
// by "id", its collision box from the opaque part of its picture, its group,
// mask, layer and hit points, and the dog's upgrades from the profile.
#pragma once

#include <memory>

#include "level/character.h"

class xmlNode;

// Character ids of the level files.
constexpr int kSheepId = 100;
constexpr int kBrownSheepId = 500;
constexpr int kBlackFacedSheepId = 800;
constexpr int kWolfId = 200;
constexpr int kDogId = 300;
constexpr int kEagleId = 400;
constexpr int kBanditId = 700;
constexpr int kTreeId = 69;
constexpr int kFenceId = 71;
constexpr int kBarId = 76;
constexpr int kSwampId = 6000;
constexpr int kGrassId = 6001;

inline bool IsSheepKind(int id) {
  return id == kSheepId || id == kBrownSheepId || id == kBlackFacedSheepId;
}

// Every id but the creatures' (dog, sheep, wolf, eagle, bandit) is scenery,
// whose element must carry "w" and "h".
bool NeedsSizeAttributes(int id);

// None when the element lacks "id", "x" or "y", or is scenery without both
// "w" and "h" (which ends the reading of the level file).
std::unique_ptr<Character> BuildCharacter(const xmlNode& node);
