// A fence the dog can bark down.  For now it blocks and draws; barking it
// down comes with the opponents and scenery.
#pragma once

#include "level/character.h"

class FenceCharacter : public Character {
 public:
  int barkLatch = 0;
  int imageId = 0;
  void Update(float dt) override;
  void Draw() override;
};
