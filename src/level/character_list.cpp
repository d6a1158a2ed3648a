/*
 * Owns the level's characters in a vector whose index is each character's slot. While a Pass is
 * open, removals only set a mark and Sweep erases them once the outermost pass closes, so slots
 * and indices stay fixed during the pass. UpdateAll opens such a pass and, for the outermost one,
 * builds a grid of slots plus a list of actor slots, refiling each character after it moves. Near
 * and Actors answer from that index while it exists, and from the whole list otherwise.
 */
#include "level/character_list.h"

#include <algorithm>

bool CharacterList::useGrid = true;

namespace {
constexpr int kActorGroups = kGroupDog | kGroupWolf | kGroupBandit;
}  // namespace

Character* CharacterList::Append(std::unique_ptr<Character> character) {
  if (!character) return nullptr;
  character->removed = false;
  items_.push_back(std::move(character));
  // During an indexed pass, a newly appended character is filed straight away so that Near and
  // Actors see it; its slot is the last index.
  if (indexed_) File(static_cast<uint32_t>(items_.size() - 1));
  return items_.back().get();
}

void CharacterList::Remove(Character* character) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [character](const auto& c) { return c.get() == character; });
  // A character that is already marked is ignored, so removing it twice changes nothing.
  if (it == items_.end() || (*it)->removed) return;
  if (passes_ > 0) {
    (*it)->removed = true;
    marked_ = true;
  } else {
    // Erasing shifts every later slot down by one, which is why the index exists only inside a
    // pass.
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
  // The index holds slots, so it lives only while nothing is swept out.
  struct IndexScope {
    CharacterList& list;
    ~IndexScope() { list.DropIndex(); }
  } scope{*this};
  // Only the outermost pass builds the index.
  if (useGrid && passes_ == 1) BuildIndex();
  // By index: updates may append (a power-up out of a tree) and remove.
  for (size_t i = 0; i < items_.size(); ++i) {
    Character* c = items_[i].get();
    if (c->removed) continue;
    c->Update(dt);
    if (indexed_) Refile(static_cast<uint32_t>(i));
  }
}

void CharacterList::BuildIndex() {
  grid_.Clear();
  actors_.clear();
  indexed_ = true;
  // Removed characters are filed too; Near and Actors filter them out when they read the slots.
  for (size_t i = 0; i < items_.size(); ++i) File(static_cast<uint32_t>(i));
}

void CharacterList::File(uint32_t slot) {
  const Character* c = items_[slot].get();
  grid_.Insert(slot, *c);
  // Slots go in ascending order here, and appended ones get higher slots, so actors_ stays in list
  // order.
  if (c->group & kActorGroups) actors_.push_back(slot);
}

// A character moves in its own update, and moves the sheep it carries.
void CharacterList::Refile(uint32_t slot) {
  const Character* c = items_[slot].get();
  grid_.Update(slot, *c);
  if (const Character* held = c->Held()) {
    // Found in the list before use: a sheep carried off may be gone.
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].get() == held) {
        grid_.Update(static_cast<uint32_t>(i), *held);
        break;
      }
    }
  }
}

void CharacterList::DropIndex() {
  indexed_ = false;
  grid_.Clear();
  actors_.clear();
}

void CharacterList::Near(const Area& area, std::vector<Character*>* out) const {
  out->clear();
  if (!indexed_) {
    for (Character* c : *this) out->push_back(c);
    return;
  }
  std::vector<uint32_t>& slots = nearSlots_;
  slots.clear();
  // Accepts a negative width or height: x 100 with width -20 gives the range 80 to 100.
  const int x0 = std::min(area.x, area.x + area.width), x1 = std::max(area.x, area.x + area.width);
  const int y0 = std::min(area.y, area.y + area.height), y1 = std::max(area.y, area.y + area.height);
  // Query yields each slot once and in ascending order, so out follows list order.
  grid_.Query(x0, y0, x1, y1, &slots);
  for (uint32_t s : slots) {
    if (!items_[s]->removed) out->push_back(items_[s].get());
  }
}

void CharacterList::Actors(std::vector<Character*>* out) const {
  out->clear();
  if (!indexed_) {
    for (Character* c : *this) out->push_back(c);
    return;
  }
  // Appended ones come after the rest, as in the list.
  for (uint32_t s : actors_) {
    if (!items_[s]->removed) out->push_back(items_[s].get());
  }
}

void CharacterList::SortForDrawing() {
  // This moves characters between slots.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return DrawOrderBefore(*a, *b); });
}

void CharacterList::DrawAll() const {
  for (Character* c : *this) c->Draw();
}

void CharacterList::Sweep() {
  // Skips the scan when nothing was marked.
  if (!marked_) return;
  marked_ = false;
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& c) { return c->removed; }),
               items_.end());
}
