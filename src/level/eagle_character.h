// The eagle, which circles over the level and swoops on a sheep.
// For now it stands, blocks and draws with the common character behaviour;
// its hunting comes with the opponents.
#pragma once

#include "level/character.h"

class EagleCharacter : public Character {
 public:
  EagleCharacter();
};
