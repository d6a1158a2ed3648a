/*
 * Keeps the tables the game polls and, before each change, reports the event to an optional
 * observer through Tell, tagged with whether a key wait is active. Setters range-check their codes
 * and drop invalid ones silently and unreported; queries check the same ranges and answer false
 * for codes outside them.
 */
#include "platform/input_state.h"

#include <cstddef>

#include "platform/input_script.h"

namespace {
bool ValidKey(int code) { return code >= 1 && code <= 255; }
}  // namespace

// Does nothing without an observer; kind is cast straight to ScriptEvent::Kind, so callers pass
// only values of that enum.
void InputState::Tell(int kind, int a, int b, float fx, float fy) {
  if (!observer_) return;
  ScriptEvent e;
  e.kind = static_cast<ScriptEvent::Kind>(kind);
  e.a = a;
  e.b = b;
  e.fx = fx;
  e.fy = fy;
  observer_->Took(e, waitingForKey_);
}

void InputState::KeyDown(int code) {
  if (!ValidKey(code)) return;
  Tell(ScriptEvent::kKeyDown, code);
  // Only a key not already held counts as a press, so repeated key_down events for a held key
  // leave keyPresses_ and lastKey_ unchanged.
  if (!keys_[code]) {
    ++keyPresses_;
    lastKey_ = code;
  }
  keys_[code] = true;
}

void InputState::KeyUp(int code) {
  if (!ValidKey(code)) return;
  Tell(ScriptEvent::kKeyUp, code);
  keys_[code] = false;
}

void InputState::TypedChar(int code) {
  if (code <= 0 || code > 255) return;
  Tell(ScriptEvent::kChar, code);
  // The event is reported even when the queue already holds kMaxTypedChars characters and the
  // character itself is dropped.
  if (typed_.size() >= static_cast<size_t>(kMaxTypedChars)) return;
  typed_.push_back(static_cast<uint8_t>(code));
}

void InputState::MouseButton(int button, bool down) {
  if (button < 1 || button > 3) return;
  Tell(down ? ScriptEvent::kMouseDown : ScriptEvent::kMouseUp, button);
  mouse_[button] = down;
}

// Only moves that change the position are told: a button event repeats the
// position, and the window reports the pointer the game placed itself.
void InputState::MouseMoved(int x, int y) {
  if (x != mouseX_ || y != mouseY_) Tell(ScriptEvent::kMouseMove, x, y);
  mouseX_ = x;
  mouseY_ = y;
}

void InputState::PlacePointer(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void InputState::JoyAxes(float x, float y) {
  // Axes are clamped to -1..1 before the comparison, so an input of 1.5 after a stored 1.0 counts
  // as no change and is not reported.
  x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
  y = y < -1.0f ? -1.0f : (y > 1.0f ? 1.0f : y);
  if (x != joyX_ || y != joyY_) Tell(ScriptEvent::kJoyAxis, 0, 0, x, y);
  joyX_ = x;
  joyY_ = y;
}

void InputState::JoyButton(int button, bool down) {
  if (button < 0 || button >= 32) return;
  Tell(down ? ScriptEvent::kJoyButtonDown : ScriptEvent::kJoyButtonUp, button);
  if (down) ++joyPresses_;
  joyButtons_[button] = down;
}

void InputState::SetSuspended(bool suspended) {
  // A repeated focus change to the current state neither reports nor clears anything.
  if (suspended == suspended_) return;
  Tell(suspended ? ScriptEvent::kFocusLost : ScriptEvent::kFocusGained);
  ClearKeysAndButtons();
  suspended_ = suspended;
}

void InputState::RequestClose() {
  Tell(ScriptEvent::kClose);
  closeRequested_ = true;
}

bool InputState::IsKeyDown(int code) const { return ValidKey(code) && keys_[code]; }

int InputState::NextTypedChar() {
  if (typed_.empty()) return 0;
  int c = typed_.front();
  typed_.pop_front();
  return c;
}

void InputState::Flush() {
  for (bool& k : keys_) k = false;
  typed_.clear();
}

void InputState::ClearKeys() {
  for (bool& k : keys_) k = false;
}

void InputState::ClearKeysAndButtons() {
  for (bool& k : keys_) k = false;
  for (bool& m : mouse_) m = false;
}

bool InputState::IsMouseDown(int button) const {
  return button >= 1 && button <= 3 && mouse_[button];
}

bool InputState::IsJoyButtonDown(int button) const {
  return button >= 0 && button < 32 && joyButtons_[button];
}

bool InputState::TakeCloseRequest() {
  bool r = closeRequested_;
  closeRequested_ = false;
  return r;
}
