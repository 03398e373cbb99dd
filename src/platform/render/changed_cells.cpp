#include "platform/render/changed_cells.h"

void ChangedCells::find(const CellBuffer& cells, const CellBuffer& shown, bool everyCell) {
  attributeCount_ = 0;
  counts_.fill(0);
  for (int cell = 0; cell < kCells; ++cell) {
    const int offset = cell * 2;
    pending_[cell] = everyCell || shown[offset] != cells[offset] ||
                     shown[offset + 1] != cells[offset + 1];
    if (!pending_[cell]) continue;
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
    if (pending_[cell])
      byAttribute_[next[cells[cell * 2 + 1]]++] = static_cast<std::uint16_t>(cell);
  }
}
