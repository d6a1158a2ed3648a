// The level's ordered list of characters (what the level calls
// LevelCharacters).  It owns them.  A character removed while a pass over the
// list runs is only marked: every pass skips it from then on, and it is swept
// out (destroyed) when the outermost pass ends, so no pass is ever
// invalidated.  Characters appended during a pass are reached by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "level/character.h"
#include "level/character_grid.h"

class CharacterList {
 public:
  // Visits the characters that have not been removed, in list order; the
  // end is read anew at each step, so appended characters are visited too.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Character*;
    using difference_type = std::ptrdiff_t;
    using pointer = Character**;
    using reference = Character*;

    Iterator(const CharacterList* list, size_t index) : list_(list), index_(index) { Skip(); }
    Character* operator*() const { return list_->items_[index_].get(); }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    // Any two compare unequal until this one has run off the (current) end.
    bool operator!=(const Iterator&) const { return index_ < list_->items_.size(); }
    bool operator==(const Iterator& other) const { return !(*this != other); }

   private:
    void Skip() {
      while (index_ < list_->items_.size() && list_->items_[index_]->removed) ++index_;
    }
    const CharacterList* list_;
    size_t index_;
  };

  // A pass over the list: while one is open, removals are only marked.
  class Pass {
   public:
    explicit Pass(CharacterList& list) : list_(list) { ++list_.passes_; }
    ~Pass() {
      if (--list_.passes_ == 0) list_.Sweep();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    CharacterList& list_;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, items_.size()); }

  Character* Append(std::unique_ptr<Character> character);
  // Takes the character out of the level: at once outside a pass, marked
  // and skipped until the pass ends inside one.  Unknown characters are
  // ignored.
  void Remove(Character* character);
  // The characters that have not been removed.
  size_t Count() const;
  bool Contains(const Character* character) const;
  void Clear();

  // Update(dt) on every character in list order, as one pass.  While it
  // runs the list keeps a grid of where everyone is (unless useGrid is off),
  // filing each character anew after its update together with the one it
  // carries, and the questions below look only at the cells asked about.
  void UpdateAll(float dt);

  // Whether UpdateAll keeps the grid.  Off, every question looks at the
  // whole list: the reference the grid's answers must agree with.
  static bool useGrid;

  // The characters whose box or centre may lie in `area` (every one that
  // does, and perhaps some near it), in list order, removed ones left out.
  // Outside UpdateAll, or without the grid, every character.
  void Near(const Area& area, std::vector<Character*>* out) const;
  // The dogs, wolves and bandits (kinds whose group never changes), in list
  // order, removed ones left out; outside UpdateAll, or without the grid,
  // every character.
  void Actors(std::vector<Character*>* out) const;
  // Into draw order (stable: ties keep their order).
  void SortForDrawing();
  void DrawAll() const;

 private:
  void Sweep();
  // The grid and the actors' slots, for the characters in items_ now.
  void BuildIndex();
  void File(uint32_t slot);
  void Refile(uint32_t slot);
  void DropIndex();
  std::vector<std::unique_ptr<Character>> items_;
  bool indexed_ = false;
  CharacterGrid grid_;
  std::vector<uint32_t> actors_;
  mutable std::vector<uint32_t> nearSlots_;  // Near's answer in slots, kept to spare an allocation
  int passes_ = 0;
  bool marked_ = false;
};
