// The built-in herder's watch over the dangers of a level: a sheep frozen
// under the eagle's shadow, a wolf or a bandit carrying a sheep off, a wolf
// on the prowl, and a power-up waiting to be run over.  It says what the dog
// must do about the most pressing one.
#pragma once

#include <utility>
#include <vector>

#include "app/herd_grid.h"
#include "app/herd_view.h"

class SheepCharacter;
class Character;

class ThreatWatch {
 public:
  // The job for the most pressing danger, or an inactive job when there is
  // none.
  HerdJob Pick(const HerdView& view, const HerdGrid& grid);

 private:
  HerdJob Rescue(const HerdView& view, bool onlyInTime);
  HerdJob ChaseCarrier(const HerdView& view);
  HerdJob TakePowerup(const HerdView& view, const HerdGrid& grid);
  HerdJob HarassWolf(const HerdView& view, const HerdGrid& grid);

  // When each sheep in the eagle's grip was first seen frozen (level ticks).
  std::vector<std::pair<const SheepCharacter*, float>> frozenSince_;
  // When each power-up was first seen, so that one out of reach is let be.
  std::vector<std::pair<const Character*, float>> powerupSince_;
};
