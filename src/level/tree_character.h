// A tree the dog can bark down, which may hold a power-up.  For now it
// blocks and draws; barking it down comes with the opponents and scenery.
#pragma once

#include "level/character.h"

class TreeCharacter : public Character {
 public:
  int powerupId = 0;  // 0: none
  int barkLatch = 0;
  int imageId = 0;
  int disappears = 0;
  int messageId = 0;  // shown when the power-up is taken; 0 none
  void Update(float dt) override;
  void Draw() override;
};
