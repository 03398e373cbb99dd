#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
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
  // What drawing a cell depends on and changes, besides the cells drawn.
  struct DrawingState {
    CursorPosition cursor;
    std::optional<std::uint8_t> pen;
  };
  // How the cursor gets to a cell, chosen by length before anything is written.
  struct Move {
    enum class Way { None, Rewritten, Relative, Absolute };
    Way way;
    std::size_t length;
  };
  // Cells alike along a row, drawn by one sequence; small, as one is kept for every cell.
  struct Run {
    enum class Way : std::uint8_t { Written, Repeated, Erased, ErasedToRowEnd };
    Way way;
    std::uint8_t count;  // none while not yet found
  };
  static Run runOf(Run::Way way, int count) { return {way, static_cast<std::uint8_t>(count)}; }

  bool startFromClearedWindow(const CellBuffer& cells);
  std::optional<std::uint8_t> commonestBlank(const CellBuffer& cells) const;
  enum class Order { ByColour, Screen, ByColourNearestFirst };

  void drawChangedCells(const CellBuffer& cells, bool everyCell);
  std::size_t orderLength(Order order, const CellBuffer& cells, std::size_t limit);
  bool measuredEnough() const;
  DrawingState drawingState() const { return {cursor_, pen_}; }
  void resume(const DrawingState& state) {
    cursor_ = state.cursor;
    pen_ = state.pen;
  }
  void draw(Order order, const CellBuffer& cells);
  void drawByColour(const CellBuffer& cells, bool nearestFirst);
  void drawColour(std::uint8_t attribute, const CellBuffer& cells, bool nearestFirst);
  std::size_t nearestStart(std::uint8_t attribute, std::span<const std::uint16_t> ofColour,
                           const CellBuffer& cells);
  std::size_t nearestCell(std::span<const std::uint16_t> ofColour, const CellBuffer& cells) const;
  void drawRun(int cell, const CellBuffer& cells, bool runOfEveryOrder);
  Run runFoundFrom(int cell, const CellBuffer& cells);
  Run runFrom(int cell, const CellBuffer& cells) const;
  void writeRun(const Run& run, std::uint8_t character);
  std::size_t runLength(const Run& run, std::uint8_t character) const;
  void moveAlong(const Run& run);
  std::size_t penChangeLength(std::uint8_t attribute);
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
  // Looked up for every cell of every order tried, so worked out once.
  std::array<std::uint8_t, 256> glyphLengths_;  // by character
  std::array<bool, 256> blanks_;                // by character: its glyph is a blank
  std::array<bool, 256> erasingPens_;           // by attribute: the terminal can erase in it
  std::string out_;
  ChangedCells changed_;
  std::array<Run, kScreenRows * kScreenColumns> runs_{};  // the frame's runs found, by cell
  std::array<std::uint16_t, 256> nearestStarts_{};        // by attribute, where among its cells
  bool measuring_ = false;  // drawing only adds up what it would write, into measured_
  std::size_t measured_ = 0;
  std::size_t measureLimit_ = 0;
  std::string penChange_;
  CellBuffer shown_{};
  bool shownKnown_ = false;
  CursorPosition cursor_;
  std::optional<std::uint8_t> pen_;
  Visibility visibility_ = Visibility::Unknown;
  std::optional<CursorShape> shape_;
};
