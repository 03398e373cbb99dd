#include "platform/frame_renderer.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kLongestGlyph = 3;

int cellOffset(int row, int column) { return (row * kScreenColumns + column) * 2; }

}  // namespace

FrameRenderer::FrameRenderer(const DisplayCapabilities& capabilities)
    : capabilities_(capabilities), sequences_(capabilities.sequences) {
  // Every move the renderer picks is at most as long as the absolute move it replaces.
  std::size_t longestMove = sequences_.cursorAddresses.longest();
  std::size_t longestShape =
      std::max(sequences_.cursorShapes[0].size(), sequences_.cursorShapes[1].size());
  std::size_t perCell = longestMove + kLongestAttributeChange + kLongestGlyph;
  out_.reserve(kScreenRows * kScreenColumns * perCell + sequences_.clearScreen.size() +
               sequences_.hideCursor.size() + sequences_.showCursor.size() + longestShape +
               longestMove);
}

std::string_view FrameRenderer::render(const ScreenFrame& frame) {
  out_.clear();
  bool everyCell = !shownKnown_;
  if (everyCell) startFromClearedWindow();
  if (!frame.cursorVisible) hideCursor();
  drawChangedCells(frame.cells, everyCell);
  if (frame.cursorVisible) showCursorAt(frame);
  return out_;
}

void FrameRenderer::startFromClearedWindow() {
  out_ += sequences_.clearScreen;
  cursor_ = {true, 0, 0};
  pen_.reset();
  visibility_ = Visibility::Unknown;
  shape_.reset();
  shownKnown_ = true;
}

// Draws the changed cells grouped by colour, unless screen order is shorter: a colour change
// can cost several times a cursor move, so a page of alternating colours is cheaper drawn one
// colour at a time.
void FrameRenderer::drawChangedCells(const CellBuffer& cells, bool everyCell) {
  if (!everyCell && cells == shown_) return;  // most frames: the poll between two keys
  int changedCount = 0;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    int offset = cell * 2;
    changed_[cell] = everyCell || shown_[offset] != cells[offset] ||
                     shown_[offset + 1] != cells[offset + 1];
    changedCount += changed_[cell];
  }
  if (changedCount == 0) return;

  const std::size_t start = out_.size();
  const CursorPosition cursorBefore = cursor_;
  const std::optional<std::uint8_t> penBefore = pen_;
  const std::size_t screenOrder = screenOrderLength(cells);
  cursor_ = cursorBefore;
  pen_ = penBefore;
  drawByColour(cells);
  if (out_.size() - start > screenOrder) {
    out_.resize(start);
    cursor_ = cursorBefore;
    pen_ = penBefore;
    drawInScreenOrder(cells);
  }
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    if (!changed_[cell]) continue;
    shown_[cell * 2] = cells[cell * 2];
    shown_[cell * 2 + 1] = cells[cell * 2 + 1];
  }
}

// What drawing in screen order would take, each cell's bytes taken back once counted so that
// the frame needs no second buffer.
std::size_t FrameRenderer::screenOrderLength(const CellBuffer& cells) {
  const std::size_t end = out_.size();
  std::size_t length = 0;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    if (!changed_[cell]) continue;
    drawCell(cell, cells);
    length += out_.size() - end;
    out_.resize(end);
  }
  return length;
}

void FrameRenderer::drawInScreenOrder(const CellBuffer& cells) {
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    if (changed_[cell]) drawCell(cell, cells);
  }
}

// One colour after the other, the current pen first, each in screen order.
void FrameRenderer::drawByColour(const CellBuffer& cells) {
  std::array<bool, 256> drawn{};
  auto drawColour = [&](std::uint8_t attribute) {
    drawn[attribute] = true;
    for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
      if (changed_[cell] && cells[cell * 2 + 1] == attribute) drawCell(cell, cells);
    }
  };
  if (pen_) drawColour(*pen_);
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    std::uint8_t attribute = cells[cell * 2 + 1];
    if (changed_[cell] && !drawn[attribute]) drawColour(attribute);
  }
}

void FrameRenderer::drawCell(int cell, const CellBuffer& cells) {
  drawCell(cell / kScreenColumns, cell % kScreenColumns, cells[cell * 2], cells[cell * 2 + 1],
           cells);
}

void FrameRenderer::drawCell(int row, int column, std::uint8_t character, std::uint8_t attribute,
                             const CellBuffer& cells) {
  moveCursorTo(row, column, cells);
  appendAttributeChange(out_, pen_, attribute, capabilities_.colours);
  pen_ = attribute;
  out_ += glyph(character);
  ++cursor_.column;
  // After the last column the cursor either stays there or waits to wrap, depending on the
  // terminal: only an absolute move is safe.
  if (cursor_.column == kScreenColumns) cursor_.known = false;
}

void FrameRenderer::moveCursorTo(int row, int column, const CellBuffer& cells) {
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
    out_ += relative->horizontal;
  } else {
    sequences_.cursorAddresses.appendTo(out_, row, column);
  }
  cursor_ = {true, row, column};
}

// The move from the known cursor place by rows, then columns; nullopt when the place is
// unknown or the terminal lacks a move.
std::optional<FrameRenderer::RelativeMove> FrameRenderer::relativeMove(int row, int column) const {
  if (!cursor_.known) return std::nullopt;
  int rows = row - cursor_.row;
  int columns = column - cursor_.column;
  RelativeMove move;
  if (rows != 0) move.vertical = rows > 0 ? sequences_.down[rows] : sequences_.up[-rows];
  if (columns != 0) {
    move.horizontal = columns > 0 ? sequences_.right[columns] : sequences_.left[-columns];
  }
  if ((rows != 0 && move.vertical.empty()) || (columns != 0 && move.horizontal.empty())) {
    return std::nullopt;
  }
  return move;
}

// The bytes that step the cursor forward along its row by writing again the cells it passes,
// which is possible only when they all have the current pen.
std::optional<std::size_t> FrameRenderer::rewriteLength(int row, int column,
                                                        const CellBuffer& cells) const {
  if (!pen_ || row != cursor_.row || column <= cursor_.column) return std::nullopt;
  std::size_t length = 0;
  for (int skipped = cursor_.column; skipped < column; ++skipped) {
    int offset = cellOffset(row, skipped);
    if (cells[offset + 1] != *pen_) return std::nullopt;
    length += glyph(cells[offset]).size();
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
