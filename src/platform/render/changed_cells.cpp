#include "platform/render/changed_cells.h"

void ChangedCells::find(const CellBuffer& cells, const CellBuffer& shown, bool everyCell) {
  count_ = 0;
  attributeCount_ = 0;
  counts_.fill(0);
  for (int cell = 0; cell < kCells; ++cell) {
    const int offset = cell * 2;
    changed_[cell] =
        everyCell || shown[offset] != cells[offset] || shown[offset + 1] != cells[offset + 1];
    if (!changed_[cell]) continue;
    ++count_;
    const std::uint8_t attribute = cells[offset + 1];
    if (counts_[attribute]++ == 0) attributes_[attributeCount_++] = attribute;
  }
  // A counting sort: each attribute's cells keep their screen order.
  std::uint16_t start = 0;
  for (std::uint8_t attribute : attributes()) {
    starts_[attribute] = start;
    start = static_cast<std::uint16_t>(start + counts_[attribute]);
  }
  std::array<std::uint16_t, 256> next = starts_;
  for (int cell = 0; cell < kCells; ++cell) {
    if (changed_[cell])
      byAttribute_[next[cells[cell * 2 + 1]]++] = static_cast<std::uint16_t>(cell);
  }
}
