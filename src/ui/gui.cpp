/*
 * Keeps the live controls in one list and drives them each frame: UpdateAll updates every listed
 * control and passes input to the enabled ones, and DrawAll draws them in the order they were
 * added. Each control's inGui flag mirrors membership, so Add ignores one already listed and the
 * passes skip one removed mid-pass.
 */
#include "ui/gui.h"

#include <algorithm>

#include "core/globals.h"

// Cleared by a button click; set again only in UpdateAll once the pointer is up.
int ClickReady = 1;

namespace {
std::vector<std::shared_ptr<Control>>& LiveControls() {
  static std::vector<std::shared_ptr<Control>> list;
  return list;
}
}  // namespace

void GUI::Clear() {
  for (auto& c : LiveControls()) c->inGui = false;
  LiveControls().clear();
}

void GUI::Add(const std::shared_ptr<Control>& control) {
  if (!control || control->inGui) return;
  control->inGui = true;
  LiveControls().push_back(control);
}

void GUI::Remove(Control* control) {
  auto& list = LiveControls();
  auto it = std::find_if(list.begin(), list.end(),
                         [control](const std::shared_ptr<Control>& c) { return c.get() == control; });
  if (it == list.end()) return;
  (*it)->inGui = false;
  // Erasing drops the list's reference; the control lives on only while another owner, such as a
  // pass copy, holds it.
  list.erase(it);
}

void GUI::SetAllEnabled(int flag) {
  for (auto& c : LiveControls()) c->enabled = flag;
}

void GUI::UpdateAll(float dt) {
  if (PointerDown == 0) ClickReady = 1;
  // A copy keeps every control alive through the pass, whatever the callbacks
  // do to the list.
  std::vector<std::shared_ptr<Control>> pass = LiveControls();
  for (auto& c : pass) {
    // A control removed earlier in this pass is skipped; one added during the pass waits for the
    // next frame.
    if (!c->inGui) continue;
    c->Update(dt);
    // Update may remove the control when its alpha reaches zero, so membership is checked again
    // before input.
    if (c->inGui && c->enabled) c->HandleInput(dt);
  }
}

void GUI::DrawAll() {
  std::vector<std::shared_ptr<Control>> pass = LiveControls();
  for (auto& c : pass) {
    if (c->inGui) c->Draw();
  }
}

const std::vector<std::shared_ptr<Control>>& GUI::Controls() { return LiveControls(); }
