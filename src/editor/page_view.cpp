#include "editor/page_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "console/number_text.h"
#include "console/text_screen.h"
#include "editor/page_layout.h"
#include "surface_data/surface_table.h"

namespace {

constexpr std::string_view kTitle = "TARNO SURFACE EDITOR 1.1 by KESTRAVIN";
constexpr std::string_view kBlanks80 =
    "                                                                                ";

std::string_view blanks(std::size_t count) { return kBlanks80.substr(0, count); }

// The last kTileLabelWidth characters of as many blanks followed by the tile number's text.
struct TileLabel {
  char chars[kTileLabelWidth];
  std::string_view view() const { return {chars, kTileLabelWidth}; }
};

TileLabel tileLabel(Real tile) {
  NumberText text = numberToText(tile);
  std::string_view digits = text.view();
  TileLabel label;
  std::fill(std::begin(label.chars), std::end(label.chars), ' ');
  std::size_t shown = std::min<std::size_t>(digits.size(), kTileLabelWidth);
  for (std::size_t i = 0; i < shown; ++i) {
    label.chars[kTileLabelWidth - shown + i] = digits[digits.size() - shown + i];
  }
  return label;
}

// The cell-buffer offset of the attribute of a material-label character of a grid cell, given
// the character's offset in grid cell (0, 0).
std::uint16_t labelAttribute(Wide base, Real column, Real row) {
  return toCellOffset(base + kHighlightColumnStep * static_cast<Wide>(column) +
                      kHighlightRowStep * static_cast<Wide>(row));
}

}  // namespace

PageView::PageView(EditorState& state, TextScreen& screen, SurfaceTable& table,
                   const AdvanceTexts& advanceTexts)
    : state_(state), screen_(screen), table_(table), advanceTexts_(advanceTexts) {}

void PageView::paintTitleBar() {
  screen_.setColor(14, 4);
  screen_.printText(blanks(80), false);
  screen_.setPosition(1, 1);
  screen_.tabTo(toInt16(41 - static_cast<Wide>(kTitle.size()) / 2));
  screen_.printText(kTitle, true);
  screen_.setColor(1, 7);
  screen_.setPosition(19, 1);
}

void PageView::paintStatusBars() {
  // These 240 blanks make three rows from wherever the print cursor stands; paintTitleBar leaves
  // it at row 19.
  for (int i = 0; i < 24; ++i) screen_.printText(blanks(10), false);
  screen_.setPosition(18, 1);
  screen_.setColor(7, 4);
  screen_.printText(blanks(80), false);
  screen_.setColor(7, 0);
  screen_.setPosition(2, 1);
}

void PageView::drawPage() {
  table_.followName();
  screen_.setPosition(kFirstGridRow, 1);
  // Always the page's 128 cells: on some pages whose first tile is not whole, the rounded
  // steps pass the page's last number one cell early, and that cell would keep the label and
  // the position of the page drawn before.
  Real tile = storeReal(static_cast<Wide>(state_.page) * kTilesPerPage);
  for (std::int32_t& position : positionsRead_) {
    drawTile(tile, position);
    tile = storeSum(tile, 1);
  }

  screen_.setPosition(20, 2);
  screen_.setColor(4, 7);
  screen_.printText(" ART file:", false);
  screen_.printNumber(storeReal(std::floor(static_cast<Wide>(state_.page) / kPagesPerArchive)),
                      false);
  screen_.printText(blanks(23), true);

  screen_.setPosition(20, 33);
  screen_.setColor(4, 7);
  screen_.printText("Advance Mode:", false);
  screen_.printText(advanceTexts_[toInt16(state_.advance)], true);

  screen_.setColor(1, 7);
  screen_.setPosition(20, 66);
  screen_.printText("[F1] for help", true);

  screen_.setColor(7, 0);
  state_.redraw = 0;
  moveCursor();
}

void PageView::drawTile(Real tile, std::int32_t& position) {
  position = toFilePosition(static_cast<Wide>(tile) + 1);
  std::uint8_t value = table_.readByte(position);
  screen_.setColor(3, 1);
  screen_.printText(tileLabel(tile).view(), false);
  screen_.setColor(7, 0);
  screen_.printText(labelForByte(value).substr(0, kMaterialLabelWidth), false);
}

void PageView::moveCursor() {
  if (state_.column < 0) {
    state_.column = kLastGridColumn;
    state_.row = storeSum(state_.row, -1);
  }
  if (state_.column > kLastGridColumn) {
    state_.column = 0;
    state_.row = storeSum(state_.row, 1);
  }
  if (state_.row < 0) state_.row = kLastGridRow;
  if (state_.row > kLastGridRow) state_.row = 0;

  moveHighlight();
  state_.previousColumn = state_.column;
  state_.previousRow = state_.row;

  screen_.setPosition(18, 38);
  screen_.printText(blanks(6), true);
  screen_.setPosition(18, 38);
  state_.cursorPosition = storeReal(static_cast<Wide>(state_.page) * kTilesPerPage + 1 +
                                    state_.column + static_cast<Wide>(state_.row) * kGridColumns);
  screen_.printNumber(storeSum(state_.cursorPosition, -1), true);
}

std::int32_t PageView::cursorCellPosition() const {
  return positionsRead_[static_cast<std::size_t>(
      toInt16(static_cast<Wide>(state_.row) * kGridColumns + state_.column))];
}

// Restoring and setting alternate cell by cell, so a highlight that stays in place survives.
void PageView::moveHighlight() {
  for (int i = 0; i <= kHighlightLastStep; i += kHighlightCharacterStep) {
    Wide base = kHighlightOffset + i;
    screen_.setCellAttribute(labelAttribute(base, state_.previousColumn, state_.previousRow), 0x07);
    screen_.setCellAttribute(labelAttribute(base, state_.column, state_.row), 0x20);
  }
}
