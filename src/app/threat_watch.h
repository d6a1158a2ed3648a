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
class EagleCharacter;

class ThreatWatch {
 public:
  // The job for the most pressing danger, or an inactive job when there is
  // none.
  HerdJob Pick(const HerdView& view, const HerdGrid& grid);
  // Where the dog should stay near, and how near, while the eagle's shadow
  // draws close to a sheep (near enough to bark the moment it freezes) or a
  // bandit does (near enough to catch up with him once he carries it).
  // False when no sheep needs guarding.
  // `strict` when the shadow is so near that the dog must not leave.
  bool Guard(const HerdView& view, Vec2& at, float& radius, bool* strict = nullptr) const;
  // Whether a bark from `from` would send a sheep (penned ones too) running
  // in under the strike of a circling eagle.
  static bool SendsUnderEagle(const HerdView& view, Vec2 from);

 private:
  HerdJob Rescue(const HerdView& view, const HerdGrid& grid, bool onlyInTime);
  // The share of the runs (straight away from a bark at `from`, and 10 and
  // 20 degrees to either side) on which the sheep gets out from under the
  // eagle's grab within `run` pixels: it slides along scenery, stops at
  // other sheep and stays in the pen that holds it.
  // The sheep's box is within `margin` of the eagle's grab at `catchAt`.
  static bool UnderGrab(const HerdSheep& h, Vec2 catchAt, float margin);
  float EscapeShare(const HerdView& view, const HerdGrid& grid, const HerdSheep& sheep, Vec2 catchAt, Vec2 from,
                    float run) const;
  HerdJob ChaseCarrier(const HerdView& view);
  HerdJob TakePowerup(const HerdView& view, const HerdGrid& grid);
  HerdJob HarassWolf(const HerdView& view, const HerdGrid& grid, const Vec2* guard, float radius);

  // An eagle swooping: since when (level ticks), where its shadow was last
  // frame, and where it will grab when the swoop ends: level with its
  // shadow, above the place of the sheep it froze (or, when that sheep has
  // shaken it off, where its shadow's glide leads).
  struct Swoop {
    const EagleCharacter* eagle;
    float since;
    float lastX;
    bool fromSheep;
    Vec2 catchAt;
  };
  void WatchSwoops(const HerdView& view);
  std::vector<Swoop> swoops_;
  // When each power-up was first seen, so that one out of reach is let be.
  std::vector<std::pair<const Character*, float>> powerupSince_;
};
