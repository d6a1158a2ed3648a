// The built-in herder's shepherding: it promises every loose sheep to a pen
// that still wants its kind, barks down the trees and fences that stand on
// the sheep's way (and, while nothing threatens, the trees that may hold a
// present), and picks the spot behind the sheep from which a bark sends the
// most of them the farthest along their way, gathering strays and driving
// the flock from behind.
#pragma once

#include <vector>

#include "app/herd_grid.h"
#include "app/herd_view.h"

class Character;
class SheepCharacter;

class FlockDriver {
 public:
  // Gives the sheep their pens (in `view`) and says what the dog does next
  // for them; an inactive job when no sheep needs the dog.
  // With a `guard`, the dog keeps within `guardRadius` of that point.
  // A `strictGuard` allows no spot beyond it.
  HerdJob Pick(HerdView& view, HerdGrid& grid, const Vec2* guard = nullptr, float guardRadius = 0,
               bool strictGuard = false);
  // Barking `obstacle` down: from the spot within reach that is quickest to
  // get to and scatters no sheep the wrong way (for a tree, above it where
  // a present it drops flies up into the dog).
  HerdJob Fell(const Character& obstacle, const HerdView& view, const HerdGrid& grid, const char* what) const;

  // Spots near which barks have been seen to move no sheep: passed over
  // while the driver rates spots.
  void SetFutile(std::vector<Vec2> spots) { futile_ = std::move(spots); }
  // How much nearer to their pens, summed over the sheep a bark from `from`
  // reaches, their runs would bring them (in hundreds of pixels of way; a
  // run the wrong way counts against it, and spares count a quarter).  With
  // `reactingOnly`, sheep still running from a bark do not count, and all
  // are taken where they stand; otherwise where their runs will end.
  float BarkGain(Vec2 from, bool reactingOnly) const;

 private:
  static constexpr int kHeadings = 36;  // runs guessed every 10 degrees
  struct Loose {
    const SheepCharacter* sheep;
    Vec2 at;       // where it stands
    Vec2 bound;    // where its run ends (where it stands if it is not running)
    float weight;  // 1, a quarter for a spare
    bool reacts;   // a bark would reach it now
    // What a run from `bound` toward each heading brings, spread over the
    // 20 degrees either way that a scared sheep strays by.
    float gain[kHeadings];
  };
  // A spot to bark from, round one sheep (or the knot of sheep round it): it
  // follows the sheep as they move.
  struct Spot {
    const SheepCharacter* anchor = nullptr;
    int variant = -1;
  };
  static constexpr int kRingSpots = 12;
  static constexpr int kVariants = 4 * kRingSpots;
  float GainOf(const Loose& l, Vec2 from) const;
  // Gives the sheep their pens and works out, for each loose one, what a
  // bark from each side would bring.
  void Survey(HerdView& view, HerdGrid& grid);
  // The tree or fence on the way of the most sheep, or none.
  const Character* Blocking(const HerdView& view, HerdGrid& grid) const;
  // The spot's point now; false when the anchor is gone.
  bool Place(const Spot& spot, Vec2& at) const;
  float Rate(Vec2 at, const HerdGrid& grid) const;
  HerdJob Drive(const HerdView& view, const HerdGrid& grid);

  // The gains of the last frame, kept for a sheep that has not moved while
  // the ground stayed the same.
  struct Kept {
    const SheepCharacter* sheep;
    int goal;
    Vec2 bound;
    float gain[kHeadings];
  };
  std::vector<Kept> kept_;
  int keptVersion_ = -1;
  std::vector<Loose> loose_;
  std::vector<Vec2> futile_;
  float reach_ = 100;
  const Vec2* guard_ = nullptr;
  float guardRadius_ = 0;
  bool strictGuard_ = false;
  Spot spot_;
};
