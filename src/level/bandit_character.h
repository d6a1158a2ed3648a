// A bandit, who grabs a sheep and runs for the nearer side edge.
// For now it stands, blocks and draws with the common character behaviour;
// its hunting comes with the opponents.
#pragma once

#include "level/character.h"

class BanditCharacter : public Character {
 public:
  BanditCharacter();
};
