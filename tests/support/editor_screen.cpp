#include "support/editor_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint8_t kTitleBar = 0x4E;
constexpr std::uint8_t kTileLabel = 0x13;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kHighlight = 0x20;
constexpr std::uint8_t kTileNumberBar = 0x47;
constexpr std::uint8_t kPanel = 0x71;
constexpr std::uint8_t kPanelRed = 0x74;

// Indexed by the stored byte. Each label is six characters wide, the same width as the highlight.
constexpr std::array<const char*, 15> kMaterialLabels{
    "----- ", "stone ", "metal ", "wood  ", "flesh ", "water ", "dirt  ", "clay  ",
    "snow  ", "ice   ", "leaves", "cloth ", "plant ", "goo   ", "lava  ",
};

}  // namespace

std::string tileLabel(int tile) {
  std::string label = std::to_string(tile);
  label.insert(0, kTileLabelWidth - std::min<std::size_t>(kTileLabelWidth, label.size()), ' ');
  return label;
}

const char* materialLabel(unsigned char byte) {
  return byte < kMaterialLabels.size() ? kMaterialLabels[byte] : kMaterialLabels[0];
}

ExpectedScreen editorScreen(const EditorModel& model) {
  ExpectedScreen screen;
  screen.fill(1, 1, 80, kTitleBar);
  screen.put(1, 22, "TARNO SURFACE EDITOR 1.1 by KESTRAVIN", kTitleBar);
  for (int cell = 0; cell < kTilesPerPage; ++cell) {
    const int tile = model.page * kTilesPerPage + cell;
    const int row = labelRow(cell / kGridColumns);
    const int column = labelColumn(cell % kGridColumns);
    screen.put(row, column - kTileLabelWidth, tileLabel(tile), kTileLabel);
    screen.put(row, column, materialLabel(model.tileByte(tile)), kLightGreyOnBlack);
  }
  const int highlightColumn = labelColumn(model.column);
  screen.recolor(labelRow(model.row), highlightColumn, highlightColumn + kMaterialLabelWidth - 1,
                 kHighlight);
  screen.fill(18, 1, 80, kTileNumberBar);
  std::string box = " " + std::to_string(model.cursorTile()) + " ";
  box.resize(6, ' ');
  screen.put(18, 38, box, kLightGreyOnBlack);
  for (int row = 19; row <= 21; ++row) screen.fill(row, 1, 80, kPanel);
  screen.fill(20, 2, 49, kPanelRed);
  screen.put(20, 2, " ART file: " + std::to_string(model.page / 2) + " ", kPanelRed);
  screen.put(20, 33, model.advance ? "Advance Mode: ON " : "Advance Mode: OFF", kPanelRed);
  screen.put(20, 66, "[F1] for help", kPanel);
  return screen;
}
