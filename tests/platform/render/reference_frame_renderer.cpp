#include "reference_frame_renderer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/render/attribute_sequence.h"
#include "platform/render/cp437_glyphs.h"

namespace {

constexpr std::size_t kLongestGlyph = 3;

int cellOffset(int row, int column) { return (row * kScreenColumns + column) * 2; }

}  // namespace

ReferenceFrameRenderer::ReferenceFrameRenderer(const DisplayCapabilities& capabilities)
    : capabilities_(capabilities), sequences_(capabilities.sequences) {
  // Every move the renderer picks is at most as long as the absolute move it replaces, and
  // every run at most as long as its cells written one by one.
  std::size_t longestMove = sequences_.cursorAddresses.longest();
  std::size_t longestShape =
      std::max(sequences_.cursorShapes[0].size(), sequences_.cursorShapes[1].size());
  std::size_t perCell = longestMove + kLongestAttributeChange + kLongestGlyph;
  out_.reserve(kScreenRows * kScreenColumns * perCell + kLongestAttributeChange +
               sequences_.clearScreen.size() + sequences_.hideCursor.size() +
               sequences_.showCursor.size() + longestShape + longestMove);
}

std::string_view ReferenceFrameRenderer::render(const ScreenFrame& frame) {
  out_.clear();
  bool everyCell = !shownKnown_ && !startFromClearedWindow(frame.cells);
  if (!frame.cursorVisible) hideCursor();
  drawChangedCells(frame.cells, everyCell);
  if (frame.cursorVisible) showCursorAt(frame);
  return out_;
}

// Clears in the commonest blank when the clear fills with the pen's background, so that those
// blanks need not be drawn; true then, the window shown as such blanks.
bool ReferenceFrameRenderer::startFromClearedWindow(const CellBuffer& cells) {
  std::optional<std::uint8_t> blank = commonestBlank(cells);
  pen_.reset();
  if (blank) {
    appendAttributeChange(out_, pen_, *blank, capabilities_.colours);
    pen_ = blank;
  }
  out_ += sequences_.clearScreen;
  cursor_ = {true, true, 0, 0};
  visibility_ = Visibility::Unknown;
  shape_.reset();
  shownKnown_ = true;
  if (!blank) return false;
  for (int offset = 0; offset < kCellBufferSize; offset += 2) {
    shown_[offset] = ' ';
    shown_[offset + 1] = *blank;
  }
  return true;
}

std::optional<std::uint8_t> ReferenceFrameRenderer::commonestBlank(const CellBuffer& cells) const {
  std::array<int, 256> counts{};
  for (int offset = 0; offset < kCellBufferSize; offset += 2) {
    if (erasable(cells[offset], cells[offset + 1])) ++counts[cells[offset + 1]];
  }
  auto commonest = std::max_element(counts.begin(), counts.end());
  if (*commonest == 0) return std::nullopt;
  return static_cast<std::uint8_t>(commonest - counts.begin());
}

// Draws the changed cells in the shortest of the orders, by colour when they tie: a colour
// change can cost several times a cursor move, so a page of alternating colours is cheaper
// drawn one colour at a time.
void ReferenceFrameRenderer::drawChangedCells(const CellBuffer& cells, bool everyCell) {
  if (!everyCell && cells == shown_) return;  // most frames: the poll between two keys
  everyCell_ = everyCell;
  Order shortest = Order::ByColour;
  std::size_t shortestLength = orderLength(Order::ByColour, cells);
  for (Order order : {Order::Screen, Order::ByColourNearestFirst}) {
    std::size_t length = orderLength(order, cells);
    if (length < shortestLength) {
      shortest = order;
      shortestLength = length;
    }
  }
  draw(shortest, cells);
  shown_ = cells;
}

// Every cell to draw, again for each order tried.
void ReferenceFrameRenderer::markPending(const CellBuffer& cells) {
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    int offset = cell * 2;
    pending_[cell] =
        everyCell_ || shown_[offset] != cells[offset] || shown_[offset + 1] != cells[offset + 1];
  }
}

// What drawing in the order would take, the bytes taken back once counted. Screen order's
// are taken back run by run: often the longest, it would touch pages of the buffer that no
// frame drawn needs.
std::size_t ReferenceFrameRenderer::orderLength(Order order, const CellBuffer& cells) {
  const std::size_t start = out_.size();
  const CursorPosition cursorBefore = cursor_;
  const std::optional<std::uint8_t> penBefore = pen_;
  std::size_t length = 0;
  if (order == Order::Screen) {
    markPending(cells);
    for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
      if (!pending_[cell]) continue;
      drawRun(cell, cells);
      length += out_.size() - start;
      out_.resize(start);
    }
  } else {
    draw(order, cells);
    length = out_.size() - start;
    out_.resize(start);
  }
  cursor_ = cursorBefore;
  pen_ = penBefore;
  return length;
}

void ReferenceFrameRenderer::draw(Order order, const CellBuffer& cells) {
  markPending(cells);
  if (order == Order::Screen) {
    for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
      if (pending_[cell]) drawRun(cell, cells);
    }
    return;
  }
  drawByColour(cells, order == Order::ByColourNearestFirst);
}

// One colour after the other, the current pen first, each in screen order: from the top, or
// from the cell the cursor reaches most cheaply, round to the cells before it.
void ReferenceFrameRenderer::drawByColour(const CellBuffer& cells, bool nearestFirst) {
  constexpr int kCells = kScreenRows * kScreenColumns;
  std::array<bool, 256> drawn{};
  auto drawColour = [&](std::uint8_t attribute) {
    drawn[attribute] = true;
    const int first = nearestFirst ? nearestCell(attribute, cells) : 0;
    for (int step = 0; step < kCells; ++step) {
      int cell = (first + step) % kCells;
      if (pending_[cell] && cells[cell * 2 + 1] == attribute) drawRun(cell, cells);
    }
  };
  if (pen_) drawColour(*pen_);
  for (int cell = 0; cell < kCells; ++cell) {
    std::uint8_t attribute = cells[cell * 2 + 1];
    if (pending_[cell] && !drawn[attribute]) drawColour(attribute);
  }
}

// The cell to draw in the colour that the cursor moves to in the fewest bytes.
int ReferenceFrameRenderer::nearestCell(std::uint8_t attribute, const CellBuffer& cells) {
  const std::size_t start = out_.size();
  const CursorPosition cursorBefore = cursor_;
  int nearest = 0;
  std::size_t shortest = std::numeric_limits<std::size_t>::max();
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    if (!pending_[cell] || cells[cell * 2 + 1] != attribute) continue;
    moveCursorTo(cell / kScreenColumns, cell % kScreenColumns, cells);
    if (out_.size() - start < shortest) {
      nearest = cell;
      shortest = out_.size() - start;
    }
    out_.resize(start);
    cursor_ = cursorBefore;
  }
  return nearest;
}

void ReferenceFrameRenderer::drawRun(int cell, const CellBuffer& cells) {
  moveCursorTo(cell / kScreenColumns, cell % kScreenColumns, cells);
  appendAttributeChange(out_, pen_, cells[cell * 2 + 1], capabilities_.colours);
  pen_ = cells[cell * 2 + 1];
  const Run run = runFrom(cell, cells);
  for (int each = cell; each < cell + run.count; ++each) pending_[each] = false;
  writeRun(run, cells[cell * 2]);
}

// The shortest way to draw the cell and those after it in the row that are alike, up to the
// last of them to draw; cells alike between that show it already may be drawn again.
ReferenceFrameRenderer::Run ReferenceFrameRenderer::runFrom(int cell,
                                                            const CellBuffer& cells) const {
  const int rowEnd = (cell / kScreenColumns + 1) * kScreenColumns;
  const int offset = cell * 2;
  int alike = 1;
  int stretch = 1;  // cells alike all to be drawn
  int needed = 1;   // up to the last cell alike to be drawn
  for (int next = cell + 1; next < rowEnd; ++next) {
    const int at = next * 2;
    bool same = cells[at] == cells[offset] && cells[at + 1] == cells[offset + 1];
    bool shown = shown_[at] == cells[at] && shown_[at + 1] == cells[at + 1];
    if (!same || (!pending_[next] && !shown)) break;
    ++alike;
    if (pending_[next]) needed = alike;
    if (pending_[next] && stretch == alike - 1) stretch = alike;
  }
  const auto count = static_cast<std::size_t>(needed);
  const std::size_t written = glyph(cells[offset]).size();
  // Writing stops at the first cell that shows it already; a repeat or an erase is worth it
  // when shorter than writing every cell up to the last to draw, moving being no shorter.
  Run best{Run::Way::Written, stretch};
  std::size_t shortest = written * count;
  auto consider = [&](Run run, std::size_t length) {
    if (length < shortest) {
      best = run;
      shortest = length;
    }
  };
  if (needed >= 2 && !sequences_.repeats[count].empty()) {
    consider({Run::Way::Repeated, needed}, written + sequences_.repeats[count].size());
  }
  if (!erasable(cells[offset], cells[offset + 1])) return best;
  // Erasing leaves the cursor at the run's start: the step over it counts as well.
  std::string_view erase = sequences_.eraseCharacters[count];
  if (!erase.empty()) {
    consider({Run::Way::Erased, needed}, erase.size() + sequences_.right[count].size());
  }
  // Erasing to the row's end keeps the cursor's place known, which the last column does not.
  std::string_view eraseLine = sequences_.eraseLine;
  if (cell + alike == rowEnd && !eraseLine.empty() && eraseLine.size() <= shortest) {
    return {Run::Way::ErasedToRowEnd, alike};
  }
  return best;
}

void ReferenceFrameRenderer::writeRun(const Run& run, std::uint8_t character) {
  const auto count = static_cast<std::size_t>(run.count);
  switch (run.way) {
    case Run::Way::Written:
      for (std::size_t each = 0; each < count; ++each) out_ += glyph(character);
      break;
    case Run::Way::Repeated:
      out_ += glyph(character);
      out_ += sequences_.repeats[count];
      break;
    case Run::Way::Erased:
      out_ += sequences_.eraseCharacters[count];
      return;
    case Run::Way::ErasedToRowEnd:
      out_ += sequences_.eraseLine;
      return;
  }
  cursor_.column += run.count;
  // After the last column the cursor either stays there or waits to wrap, depending on the
  // terminal: only the row is known.
  if (cursor_.column == kScreenColumns) cursor_.known = false;
}

// A blank the terminal can erase to: erased cells take the pen's colours, but terminals differ
// in whether they keep its bold and blink, so pens with either are written.
bool ReferenceFrameRenderer::erasable(std::uint8_t character, std::uint8_t attribute) const {
  bool bold = capabilities_.colours == ColourMode::Ansi8 && (attribute & 0x08) != 0;
  bool blink = (attribute & 0x80) != 0;
  return sequences_.erasesInBackground && !bold && !blink && glyph(character) == " ";
}

void ReferenceFrameRenderer::moveCursorTo(int row, int column, const CellBuffer& cells) {
  if (cursor_.known && cursor_.row == row && cursor_.column == column) return;
  std::size_t absolute = sequences_.cursorAddresses.length(row, column);
  std::optional<RelativeMove> relative = relativeMove(row, column);
  bool relativeIsShorter = relative && relative->length() < absolute;
  std::size_t shortest = relativeIsShorter ? relative->length() : absolute;
  std::optional<std::size_t> rewrite = rewriteLength(row, column, cells);
  if (rewrite && *rewrite < shortest) {
    for (int skipped = cursor_.column; skipped < column; ++skipped) {
      out_ += glyph(cells[cellOffset(row, skipped)]);
    }
  } else if (relativeIsShorter) {
    out_ += relative->vertical;
    out_ += relative->carriageReturn;
    out_ += relative->horizontal;
  } else {
    sequences_.cursorAddresses.appendTo(out_, row, column);
  }
  cursor_ = {true, true, row, column};
}

// The shortest move from the cursor's row; nullopt when the row is unknown or the terminal
// lacks a move.
std::optional<ReferenceFrameRenderer::RelativeMove> ReferenceFrameRenderer::relativeMove(
    int row, int column) const {
  if (!cursor_.rowKnown) return std::nullopt;
  std::optional<RelativeMove> byParts = partsMove(row, column);
  std::optional<RelativeMove> byLine = nextLineMove(row, column);
  if (byLine && (!byParts || byLine->length() < byParts->length())) return byLine;
  return byParts;
}

// By rows, then within the row.
std::optional<ReferenceFrameRenderer::RelativeMove> ReferenceFrameRenderer::partsMove(
    int row, int column) const {
  RelativeMove move;
  if (row != cursor_.row) {
    move.vertical = verticalMove(row);
    if (move.vertical.empty()) return std::nullopt;
  }
  bool stays = cursor_.known && column == cursor_.column;
  if (!stays && !horizontalMove(column, move)) return std::nullopt;
  return move;
}

// Down a row, back to its start and on to the column.
std::optional<ReferenceFrameRenderer::RelativeMove> ReferenceFrameRenderer::nextLineMove(
    int row, int column) const {
  std::string_view onward = sequences_.right[column];
  if (row != cursor_.row + 1 || sequences_.lineDown.empty() || sequences_.carriageReturn.empty() ||
      (column != 0 && onward.empty())) {
    return std::nullopt;
  }
  return RelativeMove{sequences_.lineDown, sequences_.carriageReturn, onward};
}

namespace {

// The shorter of two moves, the first when they tie; an empty one is a move the terminal lacks.
std::string_view shorterMove(std::string_view first, std::string_view second) {
  if (first.empty()) return second;
  return !second.empty() && second.size() < first.size() ? second : first;
}

}  // namespace

std::string_view ReferenceFrameRenderer::verticalMove(int row) const {
  int rows = row - cursor_.row;
  return shorterMove(rows > 0 ? sequences_.down[rows] : sequences_.up[-rows],
                     sequences_.toRow[row]);
}

// The shortest move to the column within the row: by columns, to the column, or back to the
// row's start and on from there, which is all that works once the column is unknown.
bool ReferenceFrameRenderer::horizontalMove(int column, RelativeMove& move) const {
  std::string_view best = sequences_.toColumn[column];
  if (cursor_.known) {
    int columns = column - cursor_.column;
    best = shorterMove(columns > 0 ? sequences_.right[columns] : sequences_.left[-columns], best);
  }
  std::string_view onward = sequences_.right[column];
  bool fromStart = !sequences_.carriageReturn.empty() && (column == 0 || !onward.empty());
  if (fromStart &&
      (best.empty() || sequences_.carriageReturn.size() + onward.size() < best.size())) {
    move.carriageReturn = sequences_.carriageReturn;
    move.horizontal = onward;
    return true;
  }
  move.horizontal = best;
  return !best.empty();
}

// The bytes that step the cursor forward along its row by writing again the cells it passes,
// which is possible only when they all have the current pen.
std::optional<std::size_t> ReferenceFrameRenderer::rewriteLength(int row, int column,
                                                                 const CellBuffer& cells) const {
  if (!pen_ || !cursor_.known || row != cursor_.row || column <= cursor_.column) {
    return std::nullopt;
  }
  std::size_t length = 0;
  for (int skipped = cursor_.column; skipped < column; ++skipped) {
    int offset = cellOffset(row, skipped);
    if (cells[offset + 1] != *pen_) return std::nullopt;
    length += glyph(cells[offset]).size();
  }
  return length;
}

void ReferenceFrameRenderer::hideCursor() {
  if (visibility_ == Visibility::Hidden) return;
  out_ += sequences_.hideCursor;
  visibility_ = Visibility::Hidden;
}

void ReferenceFrameRenderer::showCursorAt(const ScreenFrame& frame) {
  moveCursorTo(frame.cursorRow - 1, frame.cursorColumn - 1, frame.cells);
  bool appearing = visibility_ != Visibility::Shown;
  if (appearing) {
    out_ += sequences_.showCursor;
    visibility_ = Visibility::Shown;
  }
  // Showing the cursor may reset its blinking (xterm's does), so the shape comes after it.
  if (appearing || shape_ != frame.cursorShape) {
    out_ += sequences_.cursorShape(frame.cursorShape);
    shape_ = frame.cursorShape;
  }
}

std::string_view ReferenceFrameRenderer::glyph(std::uint8_t character) const {
  return cp437Glyph(character, capabilities_.glyphs);
}
