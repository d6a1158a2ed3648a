#include "app/autoplay.h"

#include <algorithm>
#include <utility>

#include "core/event.h"
#include "core/globals.h"
#include "platform/backend.h"
#include "platform/input_state.h"
#include "screens/adventure.h"
#include "ui/message_list.h"

void Autoplay::Act() {
  const auto* level = dynamic_cast<const Adventure*>(CurrentScreen.get());
  // Menus and maps belong to the player: there it only lets go of what it
  // holds.
  Apply(level ? OnLevel(*level) : Wanted());
}

bool Autoplay::Holding(int code) const {
  return std::find(held_.begin(), held_.end(), code) != held_.end();
}

Autoplay::Wanted Autoplay::OnLevel(const Adventure& level) {
  // Nothing else moves while a message box is open, not even the intro.
  if (MessageList::IsActive()) return CloseMessage();
  const int flow = Adventure::FlowState;
  // Each level is played by a herder that has seen nothing before it.
  if (flow < kFlowFadingIn) herder_ = Herder();
  if (flow == kFlowIntroPanel) {
    // Once the panel has faded in; a press still held from a message box
    // is let go first, or the game would not see a new one.
    if (Adventure::BannerFade.Value() >= 1.0 && !Holding(KeyCodeAction)) return Press();
    return Wanted();
  }
  // From the press that starts play (the level runs while it fades in)
  // until the end or a pause.
  const bool playing = (flow == kFlowFadingIn || flow == kFlowPlaying) && Adventure::LevelPaused == 0 &&
                       Adventure::EndState == kEndNone && level.map;
  if (!playing) return Wanted();
  const HerderKeys keys = herder_.Decide(*level.map);
  Wanted want;
  want.left = keys.left;
  want.right = keys.right;
  want.up = keys.up;
  want.down = keys.down;
  want.action = keys.bark;
  return want;
}

Autoplay::Wanted Autoplay::CloseMessage() {
  const ClickButton* ok = MessageOKButton.get();
  // The box is readable, and its button takes clicks, once it has faded in.
  if (MessageBoxState != kMessageBoxOpen || !ok || !ok->inGui || !ok->enabled ||
      ok->alpha.Value() < 1.0) {
    return Wanted();
  }
  // The pointer moves a few pixels a frame: aiming at the middle half of the
  // button leaves room for the last step.
  const int left = ok->x + ok->width / 4, right = ok->x + ok->width - 1 - ok->width / 4;
  const int top = ok->y + ok->height / 4, bottom = ok->y + ok->height - 1 - ok->height / 4;
  Wanted want;
  want.left = PointerX > right;
  want.right = PointerX < left;
  want.up = PointerY > bottom;
  want.down = PointerY < top;
  const bool there = !(want.left || want.right || want.up || want.down);
  if (there && !Holding(KeyCodeAction)) return Press();
  return want;
}

// The button goes down for one frame: whatever the next frame wants, a press
// made here is let go then unless it is wanted again.
Autoplay::Wanted Autoplay::Press() {
  Wanted press;
  press.action = true;
  return press;
}

void Autoplay::Apply(const Wanted& want) {
  // A key bound to two roles is wanted when either wants it.
  const std::pair<int, bool> roles[] = {{KeyCodeLeft, want.left},
                                        {KeyCodeRight, want.right},
                                        {KeyCodeUp, want.up},
                                        {KeyCodeDown, want.down},
                                        {KeyCodeAction, want.action}};
  auto wanted = [&](int code) {
    for (const auto& role : roles) {
      if (role.first == code && role.second) return true;
    }
    return false;
  };
  InputState& input = Input();
  for (size_t i = 0; i < held_.size();) {
    if (wanted(held_[i])) {
      ++i;
      continue;
    }
    input.KeyUp(held_[i]);
    held_.erase(held_.begin() + static_cast<long>(i));
  }
  // A key the game let go of behind the herder's back (a focus change
  // clears every key) is pressed again.
  for (const auto& role : roles) {
    if (!role.second) continue;
    const bool holding = Holding(role.first);
    if (holding && input.IsKeyDown(role.first)) continue;
    input.KeyDown(role.first);
    if (!holding) held_.push_back(role.first);
  }
}
