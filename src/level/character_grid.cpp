/*
 * Characters are filed by slot number in a fixed grid, each in every cell its padded box and
 * centre span. filed_ keeps each slot's cell range, so Update refiles a character only when that
 * range changes, and Clear empties only the cells in use. Query collects the slots in a
 * rectangle's cells through a reusable bitmap, so each slot comes out once and in ascending order.
 */
#include "level/character_grid.h"

#include <algorithm>
#include <cmath>

CharacterGrid::CharacterGrid() : cells_(static_cast<size_t>(kColumns) * kRows) {}

void CharacterGrid::Clear() {
  // Only the cells something was filed in.
  for (const Cells& cells : filed_) {
    for (int r = cells.r0; r <= cells.r1; ++r) {
      for (int c = cells.c0; c <= cells.c1; ++c) cells_[static_cast<size_t>(r) * kColumns + c].clear();
    }
  }
  filed_.clear();
}

int CharacterGrid::Column(float x) {
  // Far-off or not-a-number positions go to the border cells.
  const float c = std::floor((x - kOriginX) / kCellSize);
  // A NaN also fails c >= 0 and lands in column 0; anything past the last column is clamped to it.
  if (!(c >= 0)) return 0;
  return c >= kColumns - 1 ? kColumns - 1 : static_cast<int>(c);
}

int CharacterGrid::Row(float y) {
  const float r = std::floor((y - kOriginY) / kCellSize);
  if (!(r >= 0)) return 0;
  return r >= kRows - 1 ? kRows - 1 : static_cast<int>(r);
}

CharacterGrid::Cells CharacterGrid::CellsOf(const Character& c) {
  // The box, whichever way round its sizes are, with a pixel to spare for
  // the overlap test's edges, together with the centre.
  const Area b = c.Box();
  const float bx0 = static_cast<float>(std::min(b.x, b.x + b.width)) - 2;
  const float bx1 = static_cast<float>(std::max(b.x, b.x + b.width)) + 2;
  const float by0 = static_cast<float>(std::min(b.y, b.y + b.height)) - 2;
  const float by1 = static_cast<float>(std::max(b.y, b.y + b.height)) + 2;
  Cells cells;
  // Adding x ± 1 files the centre's cell as well, even when the box offset moves the box away from
  // the centre.
  cells.c0 = static_cast<int16_t>(Column(std::min(bx0, c.x - 1)));
  cells.c1 = static_cast<int16_t>(Column(std::max(bx1, c.x + 1)));
  cells.r0 = static_cast<int16_t>(Row(std::min(by0, c.y - 1)));
  cells.r1 = static_cast<int16_t>(Row(std::max(by1, c.y + 1)));
  return cells;
}

void CharacterGrid::File(uint32_t slot, const Cells& cells) {
  for (int r = cells.r0; r <= cells.r1; ++r) {
    for (int c = cells.c0; c <= cells.c1; ++c) cells_[static_cast<size_t>(r) * kColumns + c].push_back(slot);
  }
}

void CharacterGrid::Unfile(uint32_t slot, const Cells& cells) {
  for (int r = cells.r0; r <= cells.r1; ++r) {
    for (int c = cells.c0; c <= cells.c1; ++c) {
      auto& cell = cells_[static_cast<size_t>(r) * kColumns + c];
      // A found slot is swapped with the cell's last entry and popped, so the order inside a cell
      // is not kept; a slot missing from a cell is skipped.
      auto it = std::find(cell.begin(), cell.end(), slot);
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
    }
  }
}

void CharacterGrid::Insert(uint32_t slot, const Character& c) {
  if (filed_.size() <= slot) filed_.resize(slot + 1);
  // Any earlier filing of this slot is removed before the new range is filed, so a slot inserted
  // twice is never listed twice.
  Unfile(slot, filed_[slot]);
  filed_[slot] = CellsOf(c);
  File(slot, filed_[slot]);
}

void CharacterGrid::Update(uint32_t slot, const Character& c) {
  if (slot < filed_.size()) {
    const Cells now = CellsOf(c);
    // When the range is unchanged, nothing is touched.
    if (now == filed_[slot]) return;
    Unfile(slot, filed_[slot]);
    filed_[slot] = now;
    File(slot, now);
    return;
  }
  Insert(slot, c);
}

void CharacterGrid::Query(int left, int top, int right, int bottom, std::vector<uint32_t>* out) const {
  const int c0 = Column(static_cast<float>(left)), c1 = Column(static_cast<float>(right));
  const int r0 = Row(static_cast<float>(top)), r1 = Row(static_cast<float>(bottom));
  // The slots go into a bitmap and come out of it in ascending order, each
  // once: cheaper than sorting them when neighbours share many cells.
  if (seen_.size() * 64 < filed_.size()) seen_.resize(filed_.size() / 64 + 1);
  // low and high bound the words touched, so only those are scanned and cleared; with no slots,
  // low stays above high and the loop reads nothing.
  size_t low = seen_.size(), high = 0;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      for (uint32_t s : cells_[static_cast<size_t>(r) * kColumns + c]) {
        const size_t word = s >> 6;
        seen_[word] |= uint64_t{1} << (s & 63);
        low = std::min(low, word);
        high = std::max(high, word);
      }
    }
  }
  for (size_t word = low; word <= high && word < seen_.size(); ++word) {
    uint64_t bits = seen_[word];
    // Clearing each word as it is read leaves the bitmap all zero for the next query.
    seen_[word] = 0;
    while (bits) {
      // __builtin_ctzll gives the lowest set bit and bits &= bits - 1 clears it. For example, bits
      // 0b1010 in word 2 yield slots 129, then 131.
      const int bit = __builtin_ctzll(bits);
      out->push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(bit)));
      bits &= bits - 1;
    }
  }
}
