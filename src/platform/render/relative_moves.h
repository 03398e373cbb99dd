#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/render/terminal_sequences.h"

// Where the terminal's cursor is, as far as the renderer knows.
struct CursorPosition {
  bool known = false;
  bool rowKnown = false;  // after the last column only the row is
  int row = 0;            // 0-based
  int column = 0;
};

// Up to three of the terminal's sequences, written in turn.
struct RelativeMove {
  std::string_view vertical;
  std::string_view carriageReturn;
  std::string_view horizontal;
};

// The shortest moves from the cursor's row by the terminal's relative sequences. They are chosen
// by the lengths of the sequences alone, worked out once, so that a move can be weighed against
// the others without being written.
class RelativeMoves {
 public:
  // The length of a move the terminal lacks; any sum with it is at least as long. Small, so
  // that the tables of lengths take two bytes an entry: three of it still fit.
  static constexpr std::size_t kLacking = std::size_t{1} << 14;

  explicit RelativeMoves(const TerminalSequences& sequences);

  // The length of the shortest move to the cell; kLacking or more when the row is unknown or
  // the terminal lacks a move.
  std::size_t shortestLength(const CursorPosition& from, int row, int column) const {
    return plan(from, row, column).length;
  }
  // The move whose length that is, when less than kLacking.
  RelativeMove shortest(const CursorPosition& from, int row, int column) const;

 private:
  enum class Vertical { None, ByRows, ToRow, NextLine };
  enum class Horizontal { None, ByColumns, ToColumn, FromStart };
  struct Plan {
    Vertical vertical;
    Horizontal horizontal;
    std::size_t length;
  };

  // Inline, so that where only the length is wanted the rest is not worked out.
  Plan plan(const CursorPosition& from, int row, int column) const;
  Plan partsPlan(const CursorPosition& from, int row, int column) const;
  std::size_t fromStartLength(int column) const;

  const TerminalSequences& sequences_;
  // The lengths of the sequences, kLacking where the terminal has none.
  using Length = std::uint16_t;
  std::array<Length, 2 * kScreenRows - 1> byRows_{};  // by rows moved + kScreenRows - 1
  std::array<Length, kScreenRows> toRow_{};
  std::array<Length, 2 * kScreenColumns - 1> byColumns_{};  // likewise
  std::array<Length, kScreenColumns> toColumn_{};
  std::array<Length, kScreenColumns> fromStart_{};  // a carriage return and on
  std::array<Length, kScreenColumns> nextLine_{};   // a row down, then from its start
};

// By rows and then within the row, or down a row to its start and on; of two moves the first
// when they tie.
inline RelativeMoves::Plan RelativeMoves::plan(const CursorPosition& from, int row,
                                               int column) const {
  if (!from.rowKnown) return {Vertical::None, Horizontal::None, kLacking};
  const Plan byParts = partsPlan(from, row, column);
  if (row == from.row + 1 && nextLine_[column] < byParts.length) {
    return {Vertical::NextLine, Horizontal::FromStart, nextLine_[column]};
  }
  return byParts;
}

// Vertically by rows or to the row; within the row by columns, to the column, or back to the
// row's start and on from there, which is all that works once the column is unknown.
inline RelativeMoves::Plan RelativeMoves::partsPlan(const CursorPosition& from, int row,
                                                    int column) const {
  Plan plan{Vertical::None, Horizontal::None, 0};
  if (row != from.row) {
    const std::size_t byRows = byRows_[row - from.row + kScreenRows - 1];
    plan.vertical = toRow_[row] < byRows ? Vertical::ToRow : Vertical::ByRows;
    plan.length = std::min<std::size_t>(toRow_[row], byRows);
  }
  if (from.known && column == from.column) return plan;
  plan.horizontal = Horizontal::ToColumn;
  std::size_t horizontal = toColumn_[column];
  if (from.known) {
    const std::size_t byColumns = byColumns_[column - from.column + kScreenColumns - 1];
    if (byColumns <= horizontal) {
      plan.horizontal = Horizontal::ByColumns;
      horizontal = byColumns;
    }
  }
  if (fromStart_[column] < horizontal) {
    plan.horizontal = Horizontal::FromStart;
    horizontal = fromStart_[column];
  }
  plan.length += horizontal;
  return plan;
}
