#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_display.h"
#include "platform/render/attribute_sequence.h"
#include "platform/render/changed_cells.h"
#include "platform/render/cp437_glyphs.h"
#include "platform/render/display_capabilities.h"
#include "platform/render/relative_moves.h"
#include "platform/render/terminal_sequences.h"

// Turns frames into the bytes that update a terminal, remembering what the terminal shows so
// that each frame writes only what changed. Writes no terminal itself.
class FrameRenderer {
 public:
  explicit FrameRenderer(const DisplayCapabilities& capabilities);

  // Makes the next frame start from a cleared window and draw every cell.
  void forgetShown() { shownKnown_ = false; }

  // The bytes that bring the terminal from what it shows to `frame`; empty when it already
  // shows the frame. Valid until the next call; no allocation once constructed.
  std::string_view render(const ScreenFrame& frame);

 private:
  enum class Visibility { Unknown, Hidden, Shown };
  // How the cursor gets to a cell, chosen by length before anything is written.
  struct Move {
    enum class Way { None, Rewritten, Relative, Absolute };
    Way way;
    std::size_t length;
  };
  // Cells alike along a row, drawn by one sequence.
  struct Run {
    enum class Way { Written, Repeated, Erased, ErasedToRowEnd };
    Way way;
    int count;
  };

  bool startFromClearedWindow(const CellBuffer& cells);
  std::optional<std::uint8_t> commonestBlank(const CellBuffer& cells) const;
  void drawChangedCells(const CellBuffer& cells, bool everyCell);
  void drawColour(std::uint8_t attribute, const CellBuffer& cells);
  void drawRun(int cell, const CellBuffer& cells);
  Run runFrom(int cell, const CellBuffer& cells) const;
  void writeRun(const Run& run, std::uint8_t character);
  void moveAlong(const Run& run);
  // A blank the terminal can erase to.
  bool erasable(std::uint8_t character, std::uint8_t attribute) const {
    return blanks_[character] && erasingPens_[attribute];
  }
  bool erasesIn(std::uint8_t attribute) const;
  void moveCursorTo(int row, int column, const CellBuffer& cells);
  Move shortestMove(int row, int column, const CellBuffer& cells) const;
  std::optional<std::size_t> rewriteLength(int row, int column, const CellBuffer& cells,
                                           std::size_t shorterThan) const;
  void hideCursor();
  void showCursorAt(const ScreenFrame& frame);
  std::string_view glyph(std::uint8_t character) const;

  const DisplayCapabilities& capabilities_;
  const TerminalSequences& sequences_;
  const RelativeMoves relativeMoves_;
  // Looked up for every cell a move passes or a run covers, so worked out once.
  std::array<std::uint8_t, 256> glyphLengths_;  // by character
  std::array<bool, 256> blanks_;                // by character: its glyph is a blank
  std::array<bool, 256> erasingPens_;           // by attribute: the terminal can erase in it
  std::string out_;
  ChangedCells changed_;
  CellBuffer shown_{};
  bool shownKnown_ = false;
  CursorPosition cursor_;
  std::optional<std::uint8_t> pen_;
  Visibility visibility_ = Visibility::Unknown;
  std::optional<CursorShape> shape_;
};
