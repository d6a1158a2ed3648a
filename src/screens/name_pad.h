// The name entry's game controller: the stick or d-pad up and down choose the
// letter at the end of the name, right or the south button moves on to the
// next letter, left deletes, Start confirms.  A held direction repeats.
#pragma once

#include <string>
#include <vector>

// The characters the controller steps through, in order: A-Z, a-z, 0-9, the
// space, the other ASCII signs a name may hold, then the accented Latin-1
// letters.  Left out are the panels' line break "|" and centring mark (which
// would break the name's own panel), the Latin-1 signs, and the invisible
// no-break space and soft hyphen; they can still be typed.
const std::string& NameLetterCycle();

// The character `steps` places after `ch` in the cycle (before it when
// negative), going round at either end; a character outside the cycle counts
// as standing just before its start.
char StepNameLetter(char ch, int steps);

enum NamePadAction {
  kNamePadUp = 1,
  kNamePadDown,
  kNamePadRight,  // the stick's right, or the south button
  kNamePadLeft,
  kNamePadStart,
};

// A held direction acts at once, again after this many ticks, then every
// kNamePadRepeatEvery ticks.
constexpr float kNamePadRepeatDelay = 35.0f;
constexpr float kNamePadRepeatEvery = 8.0f;

// Turns the controller's state, read through the platform services on every
// update, into name entry actions.  What is held when reading begins (the
// button that clicked "New", say) acts only once let go and pressed again.
class NamePad {
 public:
  // The actions that came due in an update of `dt` ticks, in order.
  std::vector<int> Poll(float dt);
  // Forgets everything held; the next Poll begins reading afresh.
  void Reset();
  // 1 once a direction or a button of the controller was seen since the
  // reader was made or reset.
  int Used() const { return used_; }

 private:
  int reading_ = 0;
  int direction_ = 0;  // the held direction's action, 0 when none
  int stale_ = 0;      // the held direction was held when reading began
  float held_ = 0.0f;
  float nextRepeat_ = 0.0f;
  int south_ = 0;
  int start_ = 0;
  int used_ = 0;
};
