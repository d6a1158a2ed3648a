// A uniform grid of square cells over the level and its surroundings, each
// cell holding the slots (list positions) of the characters whose box or
// centre reaches into it, so that a question about one place looks at the
// characters near it rather than at the whole list.  The character list keeps
// it while it updates; everything further out falls into the border cells.
#pragma once

#include <cstdint>
#include <vector>

#include "level/character.h"

class CharacterGrid {
 public:
  static constexpr int kCellSize = 32;
  // The cells cover x from kOriginX and y from kOriginY on, kColumns by kRows.
  static constexpr int kOriginX = -256;
  static constexpr int kOriginY = -256;
  static constexpr int kColumns = 42;
  static constexpr int kRows = 36;

  CharacterGrid();

  // Empties every cell and forgets every slot.
  void Clear();
  // Files the character under `slot` in the cells its box and centre reach.
  void Insert(uint32_t slot, const Character& c);
  // Files it anew if it has moved into other cells (a slot not filed yet is
  // filed now).
  void Update(uint32_t slot, const Character& c);
  // Appends to `out`, in ascending order and each once, the slots filed in
  // the cells that the rectangle from (left, top) to (right, bottom)
  // (inclusive) reaches.
  void Query(int left, int top, int right, int bottom, std::vector<uint32_t>* out) const;

 private:
  struct Cells {
    int16_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;  // c1 < c0: not filed
    bool operator==(const Cells& o) const { return c0 == o.c0 && r0 == o.r0 && c1 == o.c1 && r1 == o.r1; }
  };
  static Cells CellsOf(const Character& c);
  static int Column(float x);
  static int Row(float y);
  void File(uint32_t slot, const Cells& cells);
  void Unfile(uint32_t slot, const Cells& cells);

  std::vector<std::vector<uint32_t>> cells_;
  std::vector<Cells> filed_;  // by slot
  // A bit a slot, for putting a query's slots in order: always all clear
  // between queries.
  mutable std::vector<uint64_t> seen_;
};
