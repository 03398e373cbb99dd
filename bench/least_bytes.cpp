#include "least_bytes.h"

#include <algorithm>
#include <vector>

namespace {

// Where the next character lands. After the last column the terminal waits to wrap: the next
// character goes to column 1 of the next row.
struct WritePosition {
  int row = 1;
  int column = 1;
  bool wrapPending = false;
};

std::size_t digits(int value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// "\e[r;cH", with the parts that default to 1 left out.
std::size_t absoluteMoveLength(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + digits(row);
  return 4 + digits(row) + digits(column);
}

// "\e[nX" for a relative move of n, or the one-byte control when there is one.
std::size_t relativeMoveLength(int distance, bool oneByteControl) {
  if (distance == 1) return oneByteControl ? 1 : 3;
  return 3 + digits(distance);
}

std::size_t moveLength(WritePosition from, int row, int column, int lastColumn) {
  if (from.wrapPending) {
    if (row == from.row + 1 && column == 1) return 0;
    from.column = lastColumn;
  } else if (from.row == row && from.column == column) {
    return 0;
  }
  std::size_t best = absoluteMoveLength(row, column);
  if (row == from.row) {
    best = std::min(best, column == 1 ? std::size_t{1} : 3 + digits(column));  // CR, CHA
    if (column > from.column) best = std::min(best, relativeMoveLength(column - from.column, false));
    if (column < from.column) best = std::min(best, relativeMoveLength(from.column - column, true));
  } else if (column == from.column) {
    if (row > from.row) best = std::min(best, relativeMoveLength(row - from.row, true));  // LF
    if (row < from.row) best = std::min(best, relativeMoveLength(from.row - row, false));
  } else if (column == 1 && row == from.row + 1) {
    best = std::min<std::size_t>(best, 2);  // CR LF
  }
  return best;
}

std::size_t colourLength(Rgb colour) {
  // "38;2;r;g;b" or "48;2;r;g;b"
  return 7 + digits(colour.red) + digits(colour.green) + digits(colour.blue);
}

std::size_t sgrLength(const Pen& from, const Pen& to) {
  std::size_t parameters = 0;
  std::size_t count = 0;
  const auto add = [&](std::size_t length) {
    parameters += length;
    ++count;
  };
  if (to.foreground != from.foreground) add(colourLength(to.foreground));
  if (to.background != from.background) add(colourLength(to.background));
  if (to.bold != from.bold) add(to.bold ? 1 : 2);     // "1" / "22"
  if (to.blink != from.blink) add(to.blink ? 1 : 2);  // "5" / "25"
  return count == 0 ? 0 : 3 + parameters + (count - 1);
}

// The SGR that readies `pen` for the cell, and the pen after it. `upcoming` is the next cell
// with a character to write, from this one on (none when only blanks are left). A blank shows
// only its background; when it needs a sequence for that, the same sequence readies the rest
// of the pen for the upcoming character.
std::size_t penChangeLength(Pen& pen, const CellLook& cell, const CellLook* upcoming) {
  if (cell.isBlank() && cell.background == pen.background) return 0;
  const CellLook* printed = cell.isBlank() ? upcoming : &cell;
  Pen wanted = pen;
  wanted.background = cell.background;
  if (printed != nullptr) {
    wanted.foreground = printed->foreground;
    wanted.bold = printed->bold;
    wanted.blink = printed->blink;
  }
  const std::size_t length = sgrLength(pen, wanted);
  pen = wanted;
  return length;
}

std::size_t utf8Length(const CellLook& cell) {
  std::size_t length = 0;
  for (char32_t c : cell.characters) {
    if (c == 0) break;
    length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return length;
}

class UpdateCost {
 public:
  UpdateCost(const ScreenFrame& before, const ScreenFrame& after)
      : after_(after),
        pen_(before.pen),
        position_{before.cursorRow, before.cursorColumn, false} {}

  void write(int row, int column, const CellLook* upcoming) {
    reach(row, column, upcoming);
    const CellLook& cell = after_.at(row, column);
    total_ += penChangeLength(pen_, cell, upcoming) + utf8Length(cell);
    advancePast(row, column);
  }

  void placeCursor(const ScreenFrame& before) {
    if (after_.cursorVisible) {
      total_ += moveLength(position_, after_.cursorRow, after_.cursorColumn, after_.columns);
    }
    if (after_.cursorVisible != before.cursorVisible) total_ += 6;  // "\e[?25h" / "\e[?25l"
    // One "\e[n q" sets the shape and the blinking.
    const bool restyled = after_.cursorShape != before.cursorShape ||
                          after_.cursorBlinking != before.cursorBlinking;
    if (after_.cursorVisible && restyled) total_ += 5;
  }

  std::size_t total() const { return total_; }

 private:
  // Moves to the cell, or rewrites the unchanged cells before it on the same row when that is
  // shorter.
  void reach(int row, int column, const CellLook* upcoming) {
    const std::size_t move = moveLength(position_, row, column, after_.columns);
    if (move == 0) return;
    if (position_.row == row && !position_.wrapPending && position_.column < column) {
      Pen pen = pen_;
      std::size_t rewrite = 0;
      for (int between = position_.column; between < column; ++between) {
        const CellLook& cell = after_.at(row, between);
        rewrite += penChangeLength(pen, cell, upcoming) + utf8Length(cell);
      }
      if (rewrite < move) {
        pen_ = pen;
        total_ += rewrite;
        return;
      }
    }
    total_ += move;
  }

  void advancePast(int row, int column) {
    if (column == after_.columns) {
      position_ = {row, column, row < after_.rows};
    } else {
      position_ = {row, column + 1, false};
    }
  }

  const ScreenFrame& after_;
  Pen pen_;
  WritePosition position_;
  std::size_t total_ = 0;
};

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.isBlank() && b.isBlank()) return a.background == b.background;
  return a.characters == b.characters && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.blink == b.blink;
}

namespace {

struct Change {
  int row;
  int column;
  const CellLook* upcoming;
};

std::size_t costInOrder(const ScreenFrame& before, const ScreenFrame& after,
                        const std::vector<Change>& changes) {
  UpdateCost cost(before, after);
  for (const Change& change : changes) cost.write(change.row, change.column, change.upcoming);
  cost.placeCursor(before);
  return cost.total();
}

bool samePen(const CellLook& a, const CellLook& b) {
  return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink;
}

// The same changes one colour after the other, each colour in screen order: fewer colour
// changes for more cursor moves.
std::vector<Change> groupedByColour(const ScreenFrame& after, const std::vector<Change>& changes) {
  std::vector<Change> grouped;
  std::vector<bool> taken(changes.size());
  for (std::size_t first = 0; first < changes.size(); ++first) {
    if (taken[first]) continue;
    const CellLook& pen = after.at(changes[first].row, changes[first].column);
    for (std::size_t i = first; i < changes.size(); ++i) {
      const CellLook& cell = after.at(changes[i].row, changes[i].column);
      if (taken[i] || !samePen(cell, pen)) continue;
      taken[i] = true;
      grouped.push_back({changes[i].row, changes[i].column, &cell});
    }
  }
  return grouped;
}

}  // namespace

std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after) {
  std::vector<Change> changes;
  for (int row = 1; row <= after.rows; ++row) {
    for (int column = 1; column <= after.columns; ++column) {
      if (!looksAlike(before.at(row, column), after.at(row, column))) {
        changes.push_back({row, column, nullptr});
      }
    }
  }
  const CellLook* upcoming = nullptr;
  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    const CellLook& cell = after.at(change->row, change->column);
    if (!cell.isBlank()) upcoming = &cell;
    change->upcoming = upcoming;
  }
  return std::min(costInOrder(before, after, changes),
                  costInOrder(before, after, groupedByColour(after, changes)));
}
