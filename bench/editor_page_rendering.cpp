#include "editor_page_rendering.h"

#include <random>

#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_sequences.h"
#include "support/editor_screen.h"

struct EditorPageRendering::State {
  // Must stay declared before the renderer, which is initialised from it.
  DisplayCapabilities capabilities{ColourMode::TrueColour, GlyphMode::Utf8,
                                   buildTerminalSequences(xtermCapability)};
  FrameRenderer renderer{capabilities};
  std::mt19937 random;
  EditorModel model;
  bool started = false;

  explicit State(unsigned seed) : random(seed) {}

  // Gives 0 to count - 1; count must be positive.
  int pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

  void act() {
    switch (pick(5)) {
      case 0:
        model.moveCursor(0, 1);
        break;
      case 1:
        model.moveCursor(pick(3) - 1, pick(3) - 1);
        break;
      case 2:
        model.turnPage(pick(2) == 0 ? 1 : -1);
        break;
      case 3:
        model.goToArchive(pick(kArchiveCount));
        break;
      default:
        model.setMaterial(pick(15));
        break;
    }
  }

  CellBuffer cells() const {
    const ExpectedScreen screen = editorScreen(model);
    CellBuffer buffer{};
    // Two bytes a cell, character then attribute, row after row, while the screen itself counts
    // from 1.
    std::size_t offset = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        buffer[offset++] = static_cast<std::uint8_t>(screen.character(row, column));
        buffer[offset++] = screen.attribute(row, column);
      }
    }
    return buffer;
  }
};

EditorPageRendering::EditorPageRendering(unsigned seed) : state_(std::make_unique<State>(seed)) {}

EditorPageRendering::~EditorPageRendering() = default;

std::string_view EditorPageRendering::next() {
  State& state = *state_;
  // The first call skips the action, so the first frame shows the model as constructed.
  if (state.started) state.act();
  state.started = true;
  const CellBuffer cells = state.cells();
  return state.renderer.render(ScreenFrame{cells, false, CursorShape::BottomLine, 1, 1});
}
