// A tree the dog can bark down: three barks fell it, its picture showing the
// damage, and a felled tree either stays as a stump or vanishes, dropping the
// power-up it holds.
#pragma once

#include "level/character.h"

class TreeCharacter : public Character {
 public:
  int powerupId = 0;  // 0: none
  int barkLatch = 0;  // set while the bark that cost the last hit point lasts
  int imageId = 0;
  int disappears = 0;
  int messageId = 0;  // shown when the power-up is taken; 0 none
  void Update(float dt) override;
  void Draw() override;

 private:
  void DropPowerup();
};
