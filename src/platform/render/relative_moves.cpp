#include "platform/render/relative_moves.h"

namespace {

std::uint16_t lengthOf(std::string_view move) {
  return static_cast<std::uint16_t>(move.empty() ? RelativeMoves::kLacking : move.size());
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
    toColumn_[column] = lengthOf(sequences.toColumn[column]);
    fromStart_[column] = static_cast<Length>(fromStartLength(column));
    nextLine_[column] = static_cast<Length>(lineDown + fromStart_[column]);
  }
}

// A carriage return, then on by columns unless the column is the first.
std::size_t RelativeMoves::fromStartLength(int column) const {
  const std::size_t carriageReturn = lengthOf(sequences_.carriageReturn);
  if (column == 0) return carriageReturn;
  return carriageReturn + lengthOf(sequences_.right[column]);
}

RelativeMove RelativeMoves::shortest(const CursorPosition& from, int row, int column) const {
  const Plan plan = this->plan(from, row, column);
  RelativeMove move;
  const int rows = row - from.row;
  switch (plan.vertical) {
    case Vertical::None:
      break;
    case Vertical::ByRows:
      move.vertical = rows > 0 ? sequences_.down[rows] : sequences_.up[-rows];
      break;
    case Vertical::ToRow:
      move.vertical = sequences_.toRow[row];
      break;
    case Vertical::NextLine:
      move.vertical = sequences_.lineDown;
      break;
  }
  const int columns = column - from.column;
  switch (plan.horizontal) {
    case Horizontal::None:
      break;
    case Horizontal::ByColumns:
      move.horizontal = columns > 0 ? sequences_.right[columns] : sequences_.left[-columns];
      break;
    case Horizontal::ToColumn:
      move.horizontal = sequences_.toColumn[column];
      break;
    case Horizontal::FromStart:
      move.carriageReturn = sequences_.carriageReturn;
      move.horizontal = sequences_.right[column];
      break;
  }
  return move;
}
