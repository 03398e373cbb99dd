#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/terminal_sequences.h"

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
  std::size_t length() const {
    return vertical.size() + carriageReturn.size() + horizontal.size();
  }
};

// The shortest moves from the cursor's row by the terminal's relative sequences, and their
// lengths alone: the renderer measures many more moves than it writes.
class RelativeMoves {
 public:
  // The length of a move the terminal lacks; any sum with it is at least as long.
  static constexpr std::size_t kLacking = std::numeric_limits<std::size_t>::max() / 4;

  explicit RelativeMoves(const TerminalSequences& sequences);

  // Nullopt when the row is unknown or the terminal lacks a move.
  std::optional<RelativeMove> shortest(const CursorPosition& from, int row, int column) const;
  // The length of `shortest`, kLacking or more for its nullopt. Of two moves the shorter is
  // taken, so a length is the least of theirs, whichever wins a tie.
  std::size_t shortestLength(const CursorPosition& from, int row, int column) const {
    if (!from.rowKnown) return kLacking;
    std::size_t vertical = std::min(byRows_[row - from.row + kScreenRows - 1], toRow_[row]);
    std::size_t horizontal = toColumn_[column];
    if (from.known) {
      horizontal = std::min(horizontal, byColumns_[column - from.column + kScreenColumns - 1]);
    }
    std::size_t byLine = row == from.row + 1 ? nextLine_[column] : kLacking;
    return std::min(vertical + horizontal, byLine);
  }

 private:
  std::optional<RelativeMove> partsMove(const CursorPosition& from, int row, int column) const;
  std::optional<RelativeMove> nextLineMove(const CursorPosition& from, int row,
                                           int column) const;
  std::string_view verticalMove(const CursorPosition& from, int row) const;
  bool horizontalMove(const CursorPosition& from, int column, RelativeMove& move) const;

  bool nextLineReaches(const CursorPosition& from, int row, int column) const;
  bool fromStartReaches(int column) const;
  std::size_t fromStartLength(int column) const;

  const TerminalSequences& sequences_;
  // The length of the shortest move of each kind, kLacking where the terminal has none; no
  // move at all where rows or columns moved are 0.
  std::array<std::size_t, 2 * kScreenRows - 1> byRows_{};  // by rows moved + kScreenRows - 1
  std::array<std::size_t, kScreenRows> toRow_{};
  std::array<std::size_t, 2 * kScreenColumns - 1> byColumns_{};  // likewise
  std::array<std::size_t, kScreenColumns> toColumn_{};  // or from the row's start
  std::array<std::size_t, kScreenColumns> nextLine_{};
};
