#include "platform/relative_moves.h"

#include <algorithm>

namespace {

// The shorter of two moves, the first when they tie; an empty one is a move the terminal lacks.
std::string_view shorterMove(std::string_view first, std::string_view second) {
  if (first.empty()) return second;
  return !second.empty() && second.size() < first.size() ? second : first;
}

std::size_t lengthOf(std::string_view move) {
  return move.empty() ? RelativeMoves::kLacking : move.size();
}

}  // namespace

RelativeMoves::RelativeMoves(const TerminalSequences& sequences) : sequences_(sequences) {
  for (int rows = 1; rows < kScreenRows; ++rows) {
    byRows_[kScreenRows - 1 + rows] = lengthOf(sequences.down[rows]);
    byRows_[kScreenRows - 1 - rows] = lengthOf(sequences.up[rows]);
  }
  for (int row = 0; row < kScreenRows; ++row) toRow_[row] = lengthOf(sequences.toRow[row]);
  for (int columns = 1; columns < kScreenColumns; ++columns) {
    byColumns_[kScreenColumns - 1 + columns] = lengthOf(sequences.right[columns]);
    byColumns_[kScreenColumns - 1 - columns] = lengthOf(sequences.left[columns]);
  }
  const std::size_t lineDown = lengthOf(sequences.lineDown);
  for (int column = 0; column < kScreenColumns; ++column) {
    toColumn_[column] = std::min(lengthOf(sequences.toColumn[column]), fromStartLength(column));
    nextLine_[column] = lineDown + fromStartLength(column);
  }
}

std::optional<RelativeMove> RelativeMoves::shortest(const CursorPosition& from, int row,
                                                    int column) const {
  if (!from.rowKnown) return std::nullopt;
  std::optional<RelativeMove> byParts = partsMove(from, row, column);
  std::optional<RelativeMove> byLine = nextLineMove(from, row, column);
  if (byLine && (!byParts || byLine->length() < byParts->length())) return byLine;
  return byParts;
}

// By rows, then within the row.
std::optional<RelativeMove> RelativeMoves::partsMove(const CursorPosition& from, int row,
                                                     int column) const {
  RelativeMove move;
  if (row != from.row) {
    move.vertical = verticalMove(from, row);
    if (move.vertical.empty()) return std::nullopt;
  }
  bool stays = from.known && column == from.column;
  if (!stays && !horizontalMove(from, column, move)) return std::nullopt;
  return move;
}

// Down a row, back to its start and on to the column.
std::optional<RelativeMove> RelativeMoves::nextLineMove(const CursorPosition& from, int row,
                                                        int column) const {
  if (!nextLineReaches(from, row, column)) return std::nullopt;
  return RelativeMove{sequences_.lineDown, sequences_.carriageReturn, sequences_.right[column]};
}

bool RelativeMoves::nextLineReaches(const CursorPosition& from, int row, int column) const {
  return row == from.row + 1 && !sequences_.lineDown.empty() && fromStartReaches(column);
}

std::string_view RelativeMoves::verticalMove(const CursorPosition& from, int row) const {
  int rows = row - from.row;
  return shorterMove(rows > 0 ? sequences_.down[rows] : sequences_.up[-rows],
                     sequences_.toRow[row]);
}

// The shortest move to the column within the row: by columns, to the column, or back to the
// row's start and on from there, which is all that works once the column is unknown.
bool RelativeMoves::horizontalMove(const CursorPosition& from, int column,
                                   RelativeMove& move) const {
  std::string_view best = sequences_.toColumn[column];
  if (from.known) {
    int columns = column - from.column;
    best = shorterMove(columns > 0 ? sequences_.right[columns] : sequences_.left[-columns], best);
  }
  std::string_view onward = sequences_.right[column];
  if (fromStartReaches(column) &&
      (best.empty() || sequences_.carriageReturn.size() + onward.size() < best.size())) {
    move.carriageReturn = sequences_.carriageReturn;
    move.horizontal = onward;
    return true;
  }
  move.horizontal = best;
  return !best.empty();
}

// A carriage return, then on by columns unless the column is the first.
bool RelativeMoves::fromStartReaches(int column) const {
  return !sequences_.carriageReturn.empty() && (column == 0 || !sequences_.right[column].empty());
}

std::size_t RelativeMoves::fromStartLength(int column) const {
  if (!fromStartReaches(column)) return kLacking;
  return sequences_.carriageReturn.size() + sequences_.right[column].size();
}
