/*
 * Turns raw controller reads into name entry actions and steps characters through a fixed cycle.
 * NameLetterCycle builds the cycle once, and StepNameLetter moves within it and wraps at both
 * ends. NamePad::Poll reads the stick and buttons on each update. Its first call after creation or
 * Reset only records what is held. Later calls report direction changes, repeats of a held
 * direction, and fresh presses of the south and Start buttons.
 */
#include "screens/name_pad.h"

#include "core/globals.h"
#include "platform/services.h"

namespace {
// How far the stick must lean (the d-pad gives a full lean) to count as a
// press; the steeper axis wins, so a diagonal is one direction.
constexpr float kLean = 0.5f;
// The buttons whose press shows that the controller is in use.
constexpr int kPadButtonsSeen = 10;

std::string MakeCycle() {
  std::string cycle;
  for (char c = 'A'; c <= 'Z'; ++c) cycle += c;
  for (char c = 'a'; c <= 'z'; ++c) cycle += c;
  for (char c = '0'; c <= '9'; ++c) cycle += c;
  cycle += ' ';
  // Adds the printable ASCII signs that remain. Letters and digits are already in the cycle, and
  // the four characters the header names are kept out.
  for (int c = 0x21; c < 0x7F; ++c) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (letterOrDigit || c == '"' || c == '/' || c == '\\' || c == '|') continue;
    cycle += static_cast<char>(c);
  }
  // The loop starts at 0xC0, so the Latin-1 signs, the no-break space and the soft hyphen below it
  // never enter the cycle.
  for (int c = 0xC0; c <= 0xFF; ++c) {
    if (c == 0xD7 || c == 0xF7) continue;  // the multiplication and division signs
    cycle += static_cast<char>(c);
  }
  return cycle;
}

int DirectionOf(float x, float y) {
  const float ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  // Vertical wins a tie: x 0.6 with y -0.6 gives Up, and x 0.6 with y 0.3 gives Right.
  if (ay >= kLean && ay >= ax) return y < 0 ? kNamePadUp : kNamePadDown;
  if (ax >= kLean) return x < 0 ? kNamePadLeft : kNamePadRight;
  return 0;
}
}  // namespace

const std::string& NameLetterCycle() {
  static const std::string cycle = MakeCycle();
  return cycle;
}

char StepNameLetter(char ch, int steps) {
  const std::string& cycle = NameLetterCycle();
  const int n = static_cast<int>(cycle.size());
  const size_t at = cycle.find(ch);
  const int from = at == std::string::npos ? -1 : static_cast<int>(at);
  // A character outside the cycle gives from -1, so one step lands on index 0 ('A'). The steps -1
  // give -2 % n == -2, which the next line turns into n - 2, because % keeps the sign of a
  // negative dividend.
  int to = (from + steps) % n;
  if (to < 0) to += n;
  return cycle[static_cast<size_t>(to)];
}

void NamePad::Reset() { *this = NamePad(); }

std::vector<int> NamePad::Poll(float dt) {
  const int direction = DirectionOf(JoyXAxis(0), JoyYAxis(0));
  const int south = IsJoyButtonDown(kPadSouth, 0);
  const int start = IsJoyButtonDown(kPadStart, 0);
  if (direction != 0) used_ = 1;
  for (int b = 0; b < kPadButtonsSeen; ++b) {
    if (IsJoyButtonDown(b, 0)) used_ = 1;
  }
  std::vector<int> due;
  if (!reading_) {
    reading_ = 1;
    direction_ = direction;
    // A direction already held at the first read is marked stale. It neither acts nor repeats
    // until the stick changes.
    stale_ = direction != 0;
    south_ = south;
    start_ = start;
    return due;
  }
  if (direction != direction_) {
    direction_ = direction;
    stale_ = 0;
    held_ = 0.0f;
    // After a change, repeats fall once the direction has been held 35 ticks, then at 43, 51 and
    // so on. A long dt can emit several repeats in one Poll.
    nextRepeat_ = kNamePadRepeatDelay;
    if (direction != 0) due.push_back(direction);
  } else if (direction != 0 && !stale_) {
    held_ += dt;
    while (held_ >= nextRepeat_) {
      due.push_back(direction);
      nextRepeat_ += kNamePadRepeatEvery;
    }
  }
  // Buttons act only on the update they go down. One held since the first read acts only after it
  // is released and pressed again.
  if (south && !south_) due.push_back(kNamePadRight);
  if (start && !start_) due.push_back(kNamePadStart);
  south_ = south;
  start_ = start;
  return due;
}
