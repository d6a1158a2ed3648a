// The built-in herder at the keyboard (`--autoplay`): on the level-play screen
// it presses and releases the player's bound keys in the input state, as a
// keyboard would, so a recording of its run replays without it.  It starts
// each level, closes the message boxes that come up there, and holds what the
// herder decides during play; elsewhere it leaves every key alone.
#pragma once

#include <vector>

#include "app/herder.h"

class Adventure;

class Autoplay {
 public:
  // Presses and releases keys for this frame.  The main loop calls it once
  // per frame, before it reads the keys into the input globals.
  void Act();

  // Whether the bound key `code` is held by the herder right now.
  bool Holding(int code) const;

 private:
  // The keys wanted this frame, by role.
  struct Wanted {
    bool left = false, right = false, up = false, down = false, action = false;
  };

  Wanted OnLevel(const Adventure& level);
  // Steers the game's pointer onto the open message box's "OK" and presses
  // the action button there.
  Wanted CloseMessage();
  // A press of the action button alone.
  static Wanted Press();
  // Releases the keys no longer wanted, then presses the new ones.
  void Apply(const Wanted& want);

  Herder herder_;
  std::vector<int> held_;  // key codes pressed and not yet released, in press order
};
