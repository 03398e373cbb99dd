#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/screen_display.h"

// The cells a frame changes, found once and sorted by attribute, so that drawing one colour
// visits only its own.
class ChangedCells {
 public:
  static constexpr int kCells = kScreenRows * kScreenColumns;

  // The cells of `cells` that differ from `shown`, or all of them.
  void find(const CellBuffer& cells, const CellBuffer& shown, bool everyCell);

  // A changed cell not yet drawn.
  bool pending(int cell) const { return pending_[cell]; }
  void markDrawn(int first, int count) {
    for (int cell = first; cell < first + count; ++cell) pending_[cell] = false;
  }

  // The changed cells of the attribute, in screen order.
  std::span<const std::uint16_t> ofAttribute(std::uint8_t attribute) const {
    return {byAttribute_.data() + starts_[attribute], counts_[attribute]};
  }
  // The attributes of the changed cells, in the order of their first cells.
  std::span<const std::uint8_t> attributes() const { return {attributes_.data(), attributeCount_}; }

 private:
  std::bitset<kCells> pending_;
  std::array<std::uint16_t, kCells> byAttribute_{};
  std::array<std::uint16_t, 256> starts_{};  // where each attribute's cells begin in byAttribute_
  std::array<std::uint16_t, 256> counts_{};
  std::array<std::uint8_t, 256> attributes_{};
  std::size_t attributeCount_ = 0;
};
