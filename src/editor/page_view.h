#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"
#include "surface_data/table_geometry.h"

class TextScreen;
class SurfaceTable;

// The two advance-mode texts, indexed by `advance`.
using AdvanceTexts = std::array<std::string_view, 2>;

// Everything the editor shows apart from its help and exit screens: the bars, the page of
// tiles, the status row and the cursor highlight. Keeps nothing of its own but the positions
// the last page drawing read its cells from.
class PageView {
 public:
  PageView(EditorState& state, TextScreen& screen, SurfaceTable& table,
           const AdvanceTexts& advanceTexts);

  void paintTitleBar();
  void paintStatusBars();
  void drawPage();
  void moveCursor();
  // The file position the cursor's cell was read from by the last page drawing. On a page
  // whose first tile is not whole, stepping the tiles one by one rounds apart from the one
  // expression of `cursorPosition`: writing this position writes the byte the cell shows.
  std::int32_t cursorCellPosition() const;

 private:
  void drawTile(Real tile, std::int32_t& position);
  void moveHighlight();

  EditorState& state_;
  TextScreen& screen_;
  SurfaceTable& table_;
  const AdvanceTexts& advanceTexts_;
  std::array<std::int32_t, kTilesPerPage> positionsRead_{};
};
