// A wolf, which hunts sheep and carries them off through the bottom edge.
// For now it stands, blocks and draws with the common character behaviour;
// its hunting comes with the opponents.
#pragma once

#include "level/character.h"

class WolfCharacter : public Character {
 public:
  WolfCharacter();
};
