#include "level/character_list.h"

#include <algorithm>

Character* CharacterList::Append(std::unique_ptr<Character> character) {
  if (!character) return nullptr;
  character->removed = false;
  items_.push_back(std::move(character));
  return items_.back().get();
}

void CharacterList::Remove(Character* character) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [character](const auto& c) { return c.get() == character; });
  if (it == items_.end() || (*it)->removed) return;
  if (passes_ > 0) {
    (*it)->removed = true;
    marked_ = true;
  } else {
    items_.erase(it);
  }
}

size_t CharacterList::Count() const {
  return static_cast<size_t>(std::count_if(items_.begin(), items_.end(),
                                           [](const auto& c) { return !c->removed; }));
}

bool CharacterList::Contains(const Character* character) const {
  return std::any_of(items_.begin(), items_.end(), [character](const auto& c) {
    return c.get() == character && !c->removed;
  });
}

void CharacterList::Clear() {
  if (passes_ > 0) {
    for (auto& c : items_) c->removed = true;
    marked_ = true;
  } else {
    items_.clear();
  }
}

void CharacterList::UpdateAll(float dt) {
  Pass pass(*this);
  // By index: updates may append (a power-up out of a tree) and remove.
  for (size_t i = 0; i < items_.size(); ++i) {
    Character* c = items_[i].get();
    if (!c->removed) c->Update(dt);
  }
}

void CharacterList::SortForDrawing() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return DrawOrderBefore(*a, *b); });
}

void CharacterList::DrawAll() const {
  for (Character* c : *this) c->Draw();
}

void CharacterList::Sweep() {
  if (!marked_) return;
  marked_ = false;
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& c) { return c->removed; }),
               items_.end());
}
