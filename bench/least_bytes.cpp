#include "least_bytes.h"

#include <algorithm>
#include <utility>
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

// "\e[nX", with n left out when it is 1.
std::size_t stepLength(int count) { return count == 1 ? 3 : 3 + digits(count); }

// "\e[r;cH", with the parts that default to 1 left out.
std::size_t absoluteMoveLength(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + digits(row);
  return row == 1 ? 4 + digits(column) : 4 + digits(row) + digits(column);
}

// Line feeds, "\e[nB", "\e[nA" or "\e[rd".
std::size_t verticalMoveLength(int from, int to) {
  if (to == from) return 0;
  const std::size_t toRow = to == 1 ? 3 : 3 + digits(to);
  const int distance = to > from ? to - from : from - to;
  const std::size_t best = std::min(toRow, stepLength(distance));
  return to > from ? std::min(best, static_cast<std::size_t>(distance)) : best;
}

// A carriage return, backspaces, "\e[nC", "\e[nD" or "\e[cG".
std::size_t horizontalMoveLength(int from, int to) {
  if (to == from) return 0;
  if (to == 1) return 1;
  const int distance = to > from ? to - from : from - to;
  const std::size_t best = std::min(3 + digits(to), stepLength(distance));
  return to < from ? std::min(best, static_cast<std::size_t>(distance)) : best;
}

std::size_t moveLength(WritePosition from, int row, int column, int lastColumn) {
  if (from.wrapPending) {
    if (row == from.row + 1 && column == 1) return 0;
    from.column = lastColumn;
  } else if (from.row == row && from.column == column) {
    return 0;
  }
  return std::min(absoluteMoveLength(row, column),
                  verticalMoveLength(from.row, row) + horizontalMoveLength(from.column, column));
}

bool isCubeLevel(int level) {
  return level == 0 || (level >= 95 && level <= 255 && (level - 95) % 40 == 0);
}

int cubeIndex(int level) { return level == 0 ? 0 : (level - 55) / 40; }

// The entry of the 256-colour palette's fixed part (16-255) that is exactly the colour, or -1.
// Entries 0-15 are left out: users change them.
int fixedPaletteEntry(Rgb colour) {
  if (isCubeLevel(colour.red) && isCubeLevel(colour.green) && isCubeLevel(colour.blue)) {
    return 16 + 36 * cubeIndex(colour.red) + 6 * cubeIndex(colour.green) + cubeIndex(colour.blue);
  }
  const bool grey = colour.red == colour.green && colour.green == colour.blue;
  if (grey && colour.red >= 8 && colour.red <= 238 && (colour.red - 8) % 10 == 0) {
    return 232 + (colour.red - 8) / 10;
  }
  return -1;
}

// "38;2;r;g;b", or "38;5;n" when a fixed palette entry is exactly the colour (likewise 48).
std::size_t colourLength(Rgb colour) {
  const std::size_t direct = 7 + digits(colour.red) + digits(colour.green) + digits(colour.blue);
  const int entry = fixedPaletteEntry(colour);
  return entry < 0 ? direct : std::min(direct, 5 + digits(entry));
}

// One SGR holding the parameters of the given lengths.
std::size_t sgrOf(std::size_t parameters, std::size_t count) {
  return count == 0 ? 0 : 3 + parameters + (count - 1);
}

// The shorter of the SGR that changes just the differing parts and the one that resets the
// pen first ("\e[;...m": the 0 may be left out) and then sets every part the reset undoes.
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
  const std::size_t direct = sgrOf(parameters, count);
  if (count == 0) return 0;
  const std::size_t reset = sgrOf(colourLength(to.foreground) + colourLength(to.background) +
                                      (to.bold ? 1 : 0) + (to.blink ? 1 : 0),
                                  3 + (to.bold ? 1 : 0) + (to.blink ? 1 : 0));
  return std::min(direct, reset);
}

Pen penOf(const CellLook& cell) {
  return {cell.foreground, cell.background, cell.bold, cell.blink};
}

bool samePen(const Pen& a, const Pen& b) {
  return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink;
}

std::size_t utf8Length(const CellLook& cell) {
  std::size_t length = 0;
  for (char32_t c : cell.characters) {
    if (c == 0) break;
    length += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return length;
}

// What the changed cells need: the pens of those with a character, and the backgrounds of
// the blanks, which show nothing of the rest of the pen.
struct PenNeeds {
  std::vector<Pen> pens;
  std::vector<Rgb> blankBackgrounds;

  void add(const CellLook& cell) {
    if (cell.isBlank()) {
      if (std::find(blankBackgrounds.begin(), blankBackgrounds.end(), cell.background) ==
          blankBackgrounds.end()) {
        blankBackgrounds.push_back(cell.background);
      }
      return;
    }
    const Pen pen = penOf(cell);
    const auto same = [&](const Pen& other) { return samePen(other, pen); };
    if (std::none_of(pens.begin(), pens.end(), same)) pens.push_back(pen);
  }
};

// The shortest SGR that can set `pen` coming from another pen the update needs, or from one
// that only had a blank's background right.
std::size_t leastSgrInto(const Pen& pen, const PenNeeds& needs) {
  std::size_t best = static_cast<std::size_t>(-1);
  for (const Pen& other : needs.pens) {
    if (!samePen(other, pen)) best = std::min(best, sgrLength(other, pen));
  }
  for (Rgb background : needs.blankBackgrounds) {
    Pen forBlank = pen;
    forBlank.background = background;
    if (background != pen.background) best = std::min(best, sgrLength(forBlank, pen));
  }
  return best;
}

// Every pen needed other than the starting one is set by an SGR at least once, coming from
// the starting pen or from another pen; a blank background that no needed pen has takes an
// SGR of its own. The first SGR comes from the starting pen: when it sets a needed pen, that
// pen costs at least what it costs from there.
std::size_t leastPenChanges(const Pen& start, const PenNeeds& needs) {
  std::size_t total = 0;
  bool ownBackgroundFirst = false;
  for (Rgb background : needs.blankBackgrounds) {
    const auto hasIt = [&](const Pen& pen) { return pen.background == background; };
    if (background == start.background || std::any_of(needs.pens.begin(), needs.pens.end(), hasIt)) {
      continue;
    }
    total += sgrOf(colourLength(background), 1);
    ownBackgroundFirst = true;
  }
  std::size_t firstExtra = static_cast<std::size_t>(-1);
  for (const Pen& pen : needs.pens) {
    if (samePen(pen, start)) continue;
    const std::size_t fromStart = sgrLength(start, pen);
    const std::size_t least = std::min(fromStart, leastSgrInto(pen, needs));
    total += least;
    firstExtra = std::min(firstExtra, fromStart - least);
  }
  if (!ownBackgroundFirst && firstExtra != static_cast<std::size_t>(-1)) total += firstExtra;
  return total;
}

class LeastUpdate {
 public:
  LeastUpdate(const ScreenFrame& before, const ScreenFrame& after)
      : before_(before), after_(after), glyphBytesBefore_(after.cells.size() + 1, 0) {
    froms_.push_back({before.cursorRow, before.cursorColumn, false});
    for (int row = 1; row <= after.rows; ++row) {
      for (int column = 1; column <= after.columns; ++column) visit(row, column);
    }
  }

  std::size_t total() const {
    std::size_t moves = 0;
    for (std::size_t run = 0; run < runs_.size(); ++run) moves += leastEntry(run);
    std::size_t characters = 0;
    for (const Run& run : runs_) characters += leastCharacters(run);
    return characters + moves + leastPenChanges(before_.pen, needs_) + cursorBytes();
  }

 private:
  // A run: changed cells side by side on a row. `from` is the index in froms_ of the position
  // after its first cell. (A run that goes on at the start of the next row is two runs, the
  // second entered for nothing when the terminal wraps.)
  struct Run {
    std::size_t from;
    std::size_t end;
  };

  void visit(int row, int column) {
    const std::size_t index = static_cast<std::size_t>((row - 1) * after_.columns + column - 1);
    const CellLook& cell = after_.at(row, column);
    glyphBytesBefore_[index + 1] = glyphBytesBefore_[index] + utf8Length(cell);
    const bool changed = !looksAlike(before_.at(row, column), cell);
    if (!changed) {
      previousChanged_ = false;
      return;
    }
    if (!previousChanged_ || column == 1) runs_.push_back({froms_.size(), froms_.size()});
    previousChanged_ = true;
    needs_.add(cell);
    if (column < after_.columns) {
      froms_.push_back({row, column + 1, false});
    } else {
      froms_.push_back({row, column, row < after_.rows});
    }
    ++runs_.back().end;
  }

  // The cell a position in froms_ follows.
  static std::pair<int, int> cellBefore(const WritePosition& position) {
    return {position.row, position.wrapPending ? position.column : position.column - 1};
  }

  // The first write into a run lands on one of its cells, coming from where the start or a
  // write into another run left the cursor.
  std::size_t leastEntry(std::size_t runIndex) const {
    const Run& run = runs_[runIndex];
    std::size_t best = static_cast<std::size_t>(-1);
    for (std::size_t cell = run.from; cell < run.end; ++cell) {
      const auto [row, column] = cellBefore(froms_[cell]);
      for (std::size_t from = 0; from < froms_.size(); ++from) {
        if (from >= run.from && from < run.end) continue;
        best = std::min(best, reach(froms_[from], row, column));
      }
    }
    return best;
  }

  // The run's characters; a stretch of cells that look alike may be one written and then
  // repeated ("\e[nb"), and a stretch of blanks erased ("\e[nX").
  std::size_t leastCharacters(const Run& run) const {
    std::size_t total = 0;
    for (std::size_t first = run.from; first < run.end;) {
      const auto [row, column] = cellBefore(froms_[first]);
      const CellLook& look = after_.at(row, column);
      std::size_t next = first + 1;
      while (next < run.end && looksAlike(after_.at(row, column + static_cast<int>(next - first)), look)) {
        ++next;
      }
      const int count = static_cast<int>(next - first);
      const std::size_t glyph = utf8Length(look);
      std::size_t stretch = std::min(glyph * static_cast<std::size_t>(count),
                                     count == 1 ? glyph : glyph + stepLength(count - 1));
      if (look.isBlank()) stretch = std::min(stretch, stepLength(count));
      total += stretch;
      first = next;
    }
    return total;
  }

  // A move, or writing again the cells in between on the same row.
  std::size_t reach(const WritePosition& from, int row, int column) const {
    std::size_t best = moveLength(from, row, column, after_.columns);
    if (from.row == row && !from.wrapPending && from.column < column) {
      best = std::min(best, glyphBytes(row, from.column, column));
    }
    return best;
  }

  // The bytes of the cells from `first` up to but not including `end` on the row.
  std::size_t glyphBytes(int row, int first, int end) const {
    const auto offset = [&](int column) {
      return static_cast<std::size_t>((row - 1) * after_.columns + column - 1);
    };
    return glyphBytesBefore_[offset(end)] - glyphBytesBefore_[offset(first)];
  }

  std::size_t cursorBytes() const {
    std::size_t total = 0;
    if (after_.cursorVisible) {
      std::size_t best = static_cast<std::size_t>(-1);
      for (const WritePosition& from : froms_) {
        best = std::min(best, reach(from, after_.cursorRow, after_.cursorColumn));
      }
      total += best;
    }
    if (after_.cursorVisible != before_.cursorVisible) total += 6;  // "\e[?25h" / "\e[?25l"
    // One "\e[n q" sets the shape and the blinking; the default shape needs no number.
    const bool restyled = after_.cursorShape != before_.cursorShape ||
                          after_.cursorBlinking != before_.cursorBlinking;
    if (after_.cursorVisible && restyled) total += after_.cursorShape == 0 ? 4 : 5;
    return total;
  }

  const ScreenFrame& before_;
  const ScreenFrame& after_;
  std::vector<std::size_t> glyphBytesBefore_;  // by cell, screen order
  std::vector<WritePosition> froms_;  // the start, then the position after each changed cell
  std::vector<Run> runs_;
  PenNeeds needs_;
  bool previousChanged_ = false;
};

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.isBlank() && b.isBlank()) return a.background == b.background;
  return a.characters == b.characters && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.blink == b.blink;
}

std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after) {
  return LeastUpdate(before, after).total();
}
