// The built-in herder: plays a level as a player would, from what a player
// sees (where the characters are, what they visibly do, the pens and what
// they want), and says which direction keys to hold and when to bark.  It
// answers dangers first (a sheep in the eagle's grip, a sheep carried off, a
// wolf on the prowl, a power-up to take), then clears the sheep's way and
// gathers and drives the flock into the pens.  It reads no random numbers
// and moves nothing itself; its decisions reach the game only as input, so
// the same level and the same herder play the same game.
#pragma once

#include <utility>
#include <vector>

#include "app/flock_driver.h"
#include "app/herd_grid.h"
#include "app/herd_view.h"
#include "app/threat_watch.h"

class Map;
class DogCharacter;
class SheepCharacter;

struct HerderKeys {
  bool left = false, right = false, up = false, down = false;
  bool bark = false;  // the action button
};

class Herder {
 public:
  // The keys for this frame of play.
  HerderKeys Decide(const Map& map);
  // What the dog was about in the last frame ("drive", "rescue", ...), and
  // where it was going.
  const HerdJob& LastJob() const { return last_; }

 private:
  // Per cell, how much the dog should keep off: loose sheep it would
  // startle (less so when it hurries), bandits that would strike it, wolves
  // that stand in its way.
  std::vector<float> KeepOff(const HerdView& view, bool hurry) const;
  HerderKeys Steer(const DogCharacter& dog, const HerdJob& job);
  // Counts the frames the dog is held toward a spot without getting
  // anywhere; true once there are too many.
  bool Stuck(const DogCharacter& dog, bool running);

  // After a bark to drive the sheep: did it move any of those it reached?
  // Spots where it did not are passed over for a while.
  void WatchBarks(const HerdView& view, const HerdJob& job, const HerderKeys& keys);
  struct Bark {
    Vec2 at;
    float clock;
    std::vector<std::pair<const SheepCharacter*, Vec2>> reached;
  };
  std::vector<Bark> barks_;
  std::vector<std::pair<Vec2, float>> futile_;  // spot, until when
  int idleAtSpot_ = 0;

  HerdGrid grid_;
  ThreatWatch threats_;
  FlockDriver driver_;
  HerdJob last_;
  bool barkHeld_ = false;  // the action button is down this frame
  float lastX_ = 0, lastY_ = 0;
  bool seen_ = false;
  int stuckFrames_ = 0;
  float stuckX_ = 0, stuckY_ = 0;
  int detourFrames_ = 0;
  HerderKeys detour_;
};
