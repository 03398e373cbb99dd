// The bench gives ncurses and the naive redraw the frames it reads back from the editor's
// screens: reading them back has to give the very frames the renderer drew.
#include "pc_frames.h"

#include <gtest/gtest.h>

#include <random>

#include "emulated_screen.h"
#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_sequences.h"
#include "support/editor_screen.h"

namespace {

ReplayFrame frameOf(const EditorModel& model, bool cursorVisible, int row, int column) {
  const ExpectedScreen screen = editorScreen(model);
  ReplayFrame frame;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    const int row = cell / kScreenColumns + 1;
    const int column = cell % kScreenColumns + 1;
    frame.cells[cell * 2] = static_cast<std::uint8_t>(screen.character(row, column));
    frame.cells[cell * 2 + 1] = screen.attribute(row, column);
  }
  frame.cursorVisible = cursorVisible;
  frame.cursorRow = row;
  frame.cursorColumn = column;
  return frame;
}

TEST(PcFrames, TheRenderersScreensReadBackAsTheFramesDrawn) {
  const DisplayCapabilities capabilities{ColourMode::Palette256, GlyphMode::Utf8,
                                         buildTerminalSequences(xtermCapability)};
  FrameRenderer renderer(capabilities);
  EmulatedScreen screen(kScreenRows, kScreenColumns);
  std::mt19937 random(7);
  EditorModel model;
  model.file.resize(kTileCount);
  for (unsigned char& byte : model.file) byte = static_cast<unsigned char>(random() % 15);
  // Every character and every attribute, besides the editor's pages.
  ReplayFrame everything;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    everything.cells[cell * 2] = static_cast<std::uint8_t>(cell % 256);
    everything.cells[cell * 2 + 1] = static_cast<std::uint8_t>(cell / 256 * 37 + cell % 256);
  }
  std::vector<ReplayFrame> frames{everything};
  for (int step = 0; step < 30; ++step) {
    model.turnPage(static_cast<int>(random() % 3) - 1);
    model.moveCursor(static_cast<int>(random() % 3) - 1, static_cast<int>(random() % 3) - 1);
    frames.push_back(frameOf(model, step % 2 == 0, static_cast<int>(random() % kScreenRows) + 1,
                             static_cast<int>(random() % kScreenColumns) + 1));
  }
  for (std::size_t at = 0; at < frames.size(); ++at) {
    screen.feed(renderer.render(frames[at].view()));
    const std::optional<ReplayFrame> read = pcFrameOf(screen.frame());
    ASSERT_TRUE(read.has_value()) << "frame " << at;
    for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
      const std::uint8_t character = frames[at].cells[cell * 2];
      const std::uint8_t attribute = frames[at].cells[cell * 2 + 1];
      // Blanks alike show alike, and show no foreground.
      const bool blank = read->cells[cell * 2] == ' ';
      if (!blank) {
        ASSERT_EQ(read->cells[cell * 2], character) << "frame " << at << ", cell " << cell;
      }
      const std::uint8_t shown = read->cells[cell * 2 + 1];
      ASSERT_EQ(shown & (blank ? 0x70 : 0xFF), attribute & (blank ? 0x70 : 0xFF))
          << "frame " << at << ", cell " << cell;
    }
    EXPECT_EQ(read->cursorVisible, frames[at].cursorVisible);
    if (frames[at].cursorVisible) {
      EXPECT_EQ(read->cursorRow, frames[at].cursorRow);
      EXPECT_EQ(read->cursorColumn, frames[at].cursorColumn);
    }
  }
}

}  // namespace

namespace {

TEST(PcFrames, ScreensDifferWhereACellOrTheCursorDoes) {
  EmulatedScreen screen(kScreenRows, kScreenColumns);
  screen.feed("\x1b[2;3Hab\x1b[?25l");
  const TerminalScreen shown = screen.frame();
  EXPECT_EQ(screenDifference(shown, shown), "");
  TerminalScreen recoloured = shown;
  recoloured.cells[kScreenColumns + 3].foreground = {1, 2, 3};
  EXPECT_EQ(screenDifference(recoloured, shown), "row 2, column 4");
  // A blank shows no foreground.
  TerminalScreen blankRecoloured = shown;
  blankRecoloured.cells[0].foreground = {1, 2, 3};
  EXPECT_EQ(screenDifference(blankRecoloured, shown), "");
  TerminalScreen cursorShown = shown;
  cursorShown.cursorVisible = true;
  EXPECT_EQ(screenDifference(cursorShown, shown), "the cursor's visibility");
}

}  // namespace
