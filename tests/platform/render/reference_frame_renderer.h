#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/frame_renderer.h"

// The renderer as it was before it was made cheaper, kept only to check that the renderer still
// writes the same bytes for every frame: it draws each order tried and takes the bytes back.
class ReferenceFrameRenderer {
 public:
  explicit ReferenceFrameRenderer(const DisplayCapabilities& capabilities);

  // Makes the next frame start from a cleared window and draw every cell.
  void forgetShown() { shownKnown_ = false; }

  // The bytes that bring the terminal from what it shows to `frame`; empty when it already
  // shows the frame. Valid until the next call; no allocation once constructed.
  std::string_view render(const ScreenFrame& frame);

 private:
  enum class Visibility { Unknown, Hidden, Shown };
  struct CursorPosition {
    bool known = false;
    bool rowKnown = false;  // after the last column only the row is
    int row = 0;            // 0-based
    int column = 0;
  };
  struct RelativeMove {
    std::string_view vertical;
    std::string_view carriageReturn;
    std::string_view horizontal;
    std::size_t length() const {
      return vertical.size() + carriageReturn.size() + horizontal.size();
    }
  };
  // Cells alike along a row, drawn by one sequence.
  struct Run {
    enum class Way { Written, Repeated, Erased, ErasedToRowEnd };
    Way way;
    int count;
  };

  bool startFromClearedWindow(const CellBuffer& cells);
  std::optional<std::uint8_t> commonestBlank(const CellBuffer& cells) const;
  enum class Order { ByColour, Screen, ByColourNearestFirst };

  void drawChangedCells(const CellBuffer& cells, bool everyCell);
  void markPending(const CellBuffer& cells);
  std::size_t orderLength(Order order, const CellBuffer& cells);
  void draw(Order order, const CellBuffer& cells);
  void drawByColour(const CellBuffer& cells, bool nearestFirst);
  int nearestCell(std::uint8_t attribute, const CellBuffer& cells);
  void drawRun(int cell, const CellBuffer& cells);
  Run runFrom(int cell, const CellBuffer& cells) const;
  void writeRun(const Run& run, std::uint8_t character);
  bool erasable(std::uint8_t character, std::uint8_t attribute) const;
  void moveCursorTo(int row, int column, const CellBuffer& cells);
  std::optional<RelativeMove> relativeMove(int row, int column) const;
  std::optional<RelativeMove> partsMove(int row, int column) const;
  std::optional<RelativeMove> nextLineMove(int row, int column) const;
  std::string_view verticalMove(int row) const;
  bool horizontalMove(int column, RelativeMove& move) const;
  std::optional<std::size_t> rewriteLength(int row, int column, const CellBuffer& cells) const;
  void hideCursor();
  void showCursorAt(const ScreenFrame& frame);
  std::string_view glyph(std::uint8_t character) const;

  const DisplayCapabilities& capabilities_;
  const TerminalSequences& sequences_;
  std::string out_;
  std::array<bool, kScreenRows * kScreenColumns> pending_{};  // changed and not yet drawn
  bool everyCell_ = false;  // the frame draws every cell, whatever the window shows
  CellBuffer shown_{};
  bool shownKnown_ = false;
  CursorPosition cursor_;
  std::optional<std::uint8_t> pen_;
  Visibility visibility_ = Visibility::Unknown;
  std::optional<CursorShape> shape_;
};
