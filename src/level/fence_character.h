// A fence the dog can bark down: seven barks break it, its picture showing
// the damage, and a broken fence leaves the level.
#pragma once

#include "level/character.h"

class FenceCharacter : public Character {
 public:
  int barkLatch = 0;  // set while the bark that cost the last hit point lasts
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;
};
