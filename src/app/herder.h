// A built-in shepherd for calm levels: looks at what a player sees (where the
// dog, the sheep and the goal areas are) and says which direction keys to
// hold and when to bark, to gather each stray sheep and drive it into its
// pen from behind.  It reads no random numbers and moves nothing itself; its
// decisions reach the game as input.
#pragma once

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

 private:
  HerderKeys RunTo(const DogCharacter& dog, float tx, float ty, float stopWithin) const;
  // Counts the frames the dog is held toward a spot without getting
  // anywhere; true once there are too many (whoever acts on it starts the
  // count again).
  bool TrackStuck(const DogCharacter& dog, const HerderKeys& keys);
  int barkCooldown_ = 0;  // frames to hold off barking after a bark
  bool barkHeld_ = false;
  // Frames the dog has been held toward a spot without getting anywhere,
  // and where it stood when the count began.
  int stuckFrames_ = 0;
  float stuckX_ = 0, stuckY_ = 0;
  int detourFrames_ = 0;
  HerderKeys detour_;
};
