#include "platform/render/frame_renderer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::size_t kLongestGlyph = 3;

int cellOffset(int row, int column) { return (row * kScreenColumns + column) * 2; }

}  // namespace

FrameRenderer::FrameRenderer(const DisplayCapabilities& capabilities)
    : capabilities_(capabilities),
      sequences_(capabilities.sequences),
      relativeMoves_(capabilities.sequences) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view shown = glyph(static_cast<std::uint8_t>(code));
    glyphLengths_[code] = static_cast<std::uint8_t>(shown.size());
    blanks_[code] = shown == " ";
    erasingPens_[code] = erasesIn(static_cast<std::uint8_t>(code));
  }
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

std::string_view FrameRenderer::render(const ScreenFrame& frame) {
  out_.clear();
  bool everyCell = !shownKnown_ && !startFromClearedWindow(frame.cells);
  if (!frame.cursorVisible) hideCursor();
  drawChangedCells(frame.cells, everyCell);
  if (frame.cursorVisible) showCursorAt(frame);
  return out_;
}

// Clears in the commonest blank when the clear fills with the pen's background, so that those
// blanks need not be drawn; true then, the window shown as such blanks.
bool FrameRenderer::startFromClearedWindow(const CellBuffer& cells) {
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

std::optional<std::uint8_t> FrameRenderer::commonestBlank(const CellBuffer& cells) const {
  std::array<int, 256> counts{};
  for (int offset = 0; offset < kCellBufferSize; offset += 2) {
    if (erasable(cells[offset], cells[offset + 1])) ++counts[cells[offset + 1]];
  }
  auto commonest = std::max_element(counts.begin(), counts.end());
  if (*commonest == 0) return std::nullopt;
  return static_cast<std::uint8_t>(commonest - counts.begin());
}

// Draws the changed cells one colour after the other, the current pen first, then in the order
// of their first cells: a colour change can cost several times a cursor move, so a page of
// alternating colours is cheaper drawn one colour at a time.
void FrameRenderer::drawChangedCells(const CellBuffer& cells, bool everyCell) {
  if (!everyCell && cells == shown_) return;  // most frames: the poll between two keys
  changed_.find(cells, shown_, everyCell);
  const std::optional<std::uint8_t> firstPen = pen_;
  if (firstPen) drawColour(*firstPen, cells);
  for (std::uint8_t attribute : changed_.attributes()) {
    if (attribute != firstPen) drawColour(attribute, cells);
  }
  shown_ = cells;
}

// The colour's cells in screen order; a run may have drawn some already.
void FrameRenderer::drawColour(std::uint8_t attribute, const CellBuffer& cells) {
  for (int cell : changed_.ofAttribute(attribute)) {
    if (changed_.pending(cell)) drawRun(cell, cells);
  }
}

void FrameRenderer::drawRun(int cell, const CellBuffer& cells) {
  const std::uint8_t attribute = cells[cell * 2 + 1];
  const Run run = runFrom(cell, cells);
  moveCursorTo(cell / kScreenColumns, cell % kScreenColumns, cells);
  if (pen_ != attribute) appendAttributeChange(out_, pen_, attribute, capabilities_.colours);
  pen_ = attribute;
  writeRun(run, cells[cell * 2]);
  changed_.markDrawn(cell, run.count);
  moveAlong(run);
}

// The shortest way to draw the cell and those after it in the row that are alike, up to the
// last of them to draw; cells alike between that show it already may be drawn again.
FrameRenderer::Run FrameRenderer::runFrom(int cell, const CellBuffer& cells) const {
  const int rowEnd = (cell / kScreenColumns + 1) * kScreenColumns;
  const int offset = cell * 2;
  int alike = 1;
  int stretch = 1;  // cells alike all to be drawn
  int needed = 1;   // up to the last cell alike to be drawn
  for (int next = cell + 1; next < rowEnd; ++next) {
    const int at = next * 2;
    bool same = cells[at] == cells[offset] && cells[at + 1] == cells[offset + 1];
    bool shown = shown_[at] == cells[at] && shown_[at + 1] == cells[at + 1];
    bool pending = changed_.pending(next);
    if (!same || (!pending && !shown)) break;
    ++alike;
    if (pending) needed = alike;
    if (pending && stretch == alike - 1) stretch = alike;
  }
  const auto count = static_cast<std::size_t>(needed);
  const std::size_t written = glyphLengths_[cells[offset]];
  // Writing stops at the first cell that shows it already; a repeat or an erase is worth it
  // when shorter than writing every cell up to the last to draw, moving being no shorter.
  Run best{Run::Way::Written, stretch};
  std::size_t shortest = written * count;
  auto consider = [&](Run::Way way, std::size_t length) {
    if (length < shortest) {
      best = {way, needed};
      shortest = length;
    }
  };
  if (needed >= 2 && !sequences_.repeats[count].empty()) {
    consider(Run::Way::Repeated, written + sequences_.repeats[count].size());
  }
  if (!erasable(cells[offset], cells[offset + 1])) return best;
  // Erasing leaves the cursor at the run's start: the step over it counts as well.
  std::string_view erase = sequences_.eraseCharacters[count];
  if (!erase.empty()) consider(Run::Way::Erased, erase.size() + sequences_.right[count].size());
  // Erasing to the row's end keeps the cursor's place known, which the last column does not.
  std::string_view eraseLine = sequences_.eraseLine;
  if (cell + alike == rowEnd && !eraseLine.empty() && eraseLine.size() <= shortest) {
    return {Run::Way::ErasedToRowEnd, alike};
  }
  return best;
}

void FrameRenderer::writeRun(const Run& run, std::uint8_t character) {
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
      break;
    case Run::Way::ErasedToRowEnd:
      out_ += sequences_.eraseLine;
      break;
  }
}

// Writing moves the cursor on over the run; erasing leaves it where it was.
void FrameRenderer::moveAlong(const Run& run) {
  if (run.way != Run::Way::Written && run.way != Run::Way::Repeated) return;
  cursor_.column += run.count;
  // After the last column the cursor either stays there or waits to wrap, depending on the
  // terminal: only the row is known.
  if (cursor_.column == kScreenColumns) cursor_.known = false;
}

// Erased cells take the pen's colours, but terminals differ in whether they keep its bold and
// blink, so pens with either are written.
bool FrameRenderer::erasesIn(std::uint8_t attribute) const {
  bool bold = capabilities_.colours == ColourMode::Ansi8 && (attribute & 0x08) != 0;
  bool blink = (attribute & 0x80) != 0;
  return sequences_.erasesInBackground && !bold && !blink;
}

void FrameRenderer::moveCursorTo(int row, int column, const CellBuffer& cells) {
  switch (shortestMove(row, column, cells).way) {
    case Move::Way::None:
      return;
    case Move::Way::Rewritten:
      for (int skipped = cursor_.column; skipped < column; ++skipped) {
        out_ += glyph(cells[cellOffset(row, skipped)]);
      }
      break;
    case Move::Way::Relative: {
      const RelativeMove move = relativeMoves_.shortest(cursor_, row, column);
      out_ += move.vertical;
      out_ += move.carriageReturn;
      out_ += move.horizontal;
      break;
    }
    case Move::Way::Absolute:
      sequences_.cursorAddresses.appendTo(out_, row, column);
      break;
  }
  cursor_ = {true, true, row, column};
}

// Writing again the cells passed when that is shorter than moving, a relative move when shorter
// than the absolute one.
FrameRenderer::Move FrameRenderer::shortestMove(int row, int column,
                                                const CellBuffer& cells) const {
  if (cursor_.known && cursor_.row == row && cursor_.column == column) {
    return {Move::Way::None, 0};
  }
  Move move{Move::Way::Absolute, sequences_.cursorAddresses(row, column).size()};
  const std::size_t relative = relativeMoves_.shortestLength(cursor_, row, column);
  if (relative < move.length) move = {Move::Way::Relative, relative};
  if (row != cursor_.row) return move;  // most cells measured, and no rewriting reaches them
  const std::optional<std::size_t> rewrite = rewriteLength(row, column, cells, move.length);
  if (rewrite) move = {Move::Way::Rewritten, *rewrite};
  return move;
}

// The bytes that step the cursor forward along its row by writing again the cells it passes,
// when fewer than `shorterThan`; possible only when they all have the current pen.
std::optional<std::size_t> FrameRenderer::rewriteLength(int row, int column,
                                                        const CellBuffer& cells,
                                                        std::size_t shorterThan) const {
  if (!pen_ || !cursor_.known || row != cursor_.row || column <= cursor_.column) {
    return std::nullopt;
  }
  // Every glyph takes a byte at least, so a long stretch is not worth adding up.
  if (static_cast<std::size_t>(column - cursor_.column) >= shorterThan) return std::nullopt;
  std::size_t length = 0;
  for (int skipped = cursor_.column; skipped < column; ++skipped) {
    int offset = cellOffset(row, skipped);
    length += glyphLengths_[cells[offset]];
    if (cells[offset + 1] != *pen_ || length >= shorterThan) return std::nullopt;
  }
  return length;
}

void FrameRenderer::hideCursor() {
  if (visibility_ == Visibility::Hidden) return;
  out_ += sequences_.hideCursor;
  visibility_ = Visibility::Hidden;
}

void FrameRenderer::showCursorAt(const ScreenFrame& frame) {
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

std::string_view FrameRenderer::glyph(std::uint8_t character) const {
  return cp437Glyph(character, capabilities_.glyphs);
}
