#include <algorithm>

#include "least_bytes.h"
#include "sequence_lengths.h"

namespace {

// "\e[r;cH", with the parts that default to 1 left out.
std::size_t absoluteMoveLength(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + digits(row);
  return row == 1 ? 4 + digits(column) : 4 + digits(row) + digits(column);
}

// Line feeds or reverse indexes ("\eM"), "\e[nB", "\e[nA" or "\e[rd".
std::size_t verticalMoveLength(int from, int to) {
  if (to == from) return 0;
  const int distance = to > from ? to - from : from - to;
  const std::size_t best = std::min(to == 1 ? 3 : 3 + digits(to), stepLength(distance));
  const std::size_t single = to > from ? 1 : 2;
  return std::min(best, single * static_cast<std::size_t>(distance));
}

// A carriage return, backspaces, characters written over the cells passed, "\e[nC", "\e[nD" or
// "\e[cG".
std::size_t horizontalMoveLength(int from, int to) {
  if (to == from) return 0;
  if (to == 1) return 1;
  const int distance = to > from ? to - from : from - to;
  return std::min({3 + digits(to), stepLength(distance), static_cast<std::size_t>(distance)});
}

// The moves that do not begin by writing across the end of the cursor's row.
std::size_t moveWithinReach(const CursorPlace& from, int row, int column, int columns) {
  const int fromColumn = from.wrapPending ? columns : from.column;
  std::size_t best = absoluteMoveLength(row, column);
  if (from.wrapPending && row == from.row && column == columns) {
    best = 2;  // waiting to wrap after the cell: a backspace and the cell before written again
  } else {
    best = std::min(best, verticalMoveLength(from.row, row) +
                              horizontalMoveLength(fromColumn, column));
  }
  // By the first column: a carriage return and rows, "\e[nE" / "\e[nF" ("\eE" one down), or
  // "\e[rH".
  const int rowsApart = row > from.row ? row - from.row : from.row - row;
  std::size_t toFirstColumn = std::min(1 + verticalMoveLength(from.row, row), absoluteMoveLength(row, 1));
  if (rowsApart > 0) {
    toFirstColumn = std::min(toFirstColumn, rowsApart == 1 && row > from.row ? 2 : stepLength(rowsApart));
  }
  best = std::min(best, toFirstColumn + horizontalMoveLength(1, column));
  // From the end of the row above, characters written across the row end.
  if (row > 1) {
    const std::size_t toRowEnd =
        std::min(absoluteMoveLength(row - 1, columns),
                 verticalMoveLength(from.row, row - 1) + horizontalMoveLength(fromColumn, columns));
    best = std::min(best, toRowEnd + passLength(column));
  }
  return best;
}

}  // namespace

std::size_t leastMoveBytes(const CursorPlace& from, int row, int column, int rows, int columns) {
  const int landing = from.wrapPending ? from.row * columns : (from.row - 1) * columns + from.column - 1;
  const int target = (row - 1) * columns + column - 1;
  const bool canWrite = !from.wrapPending || from.row < rows;  // without scrolling
  if (landing == target && canWrite) return 0;
  std::size_t best = moveWithinReach(from, row, column, columns);
  if (!canWrite) return best;
  // Characters written over the cells up to it, wrapping at row ends, or up to the second
  // cell of the next row and a move from there.
  if (target > landing) best = std::min(best, passLength(target - landing));
  if (from.row < rows) {
    const int written = from.row * columns + 1 - landing;
    best = std::min(best, passLength(written) +
                              moveWithinReach({from.row + 1, 2, false}, row, column, columns));
  }
  return best;
}
