#pragma once

#include <array>
#include <string_view>

#include "editor/editor_state.h"

class TextScreen;
class SurfaceTable;

// The two advance-mode texts, indexed by `advance`.
using AdvanceTexts = std::array<std::string_view, 2>;

// Everything the editor shows apart from its help and exit screens: the bars, the page of 128
// tiles, the status row and the cursor highlight. Keeps no state of its own.
class PageView {
 public:
  PageView(EditorState& state, TextScreen& screen, SurfaceTable& table,
           const AdvanceTexts& advanceTexts);

  void paintTitleBar();
  void paintStatusBars();
  void drawPage();
  void moveCursor();

 private:
  void drawTile(Real tile);
  void moveHighlight();

  EditorState& state_;
  TextScreen& screen_;
  SurfaceTable& table_;
  const AdvanceTexts& advanceTexts_;
};
