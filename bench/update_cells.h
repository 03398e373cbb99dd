#pragma once

#include <cstddef>
#include <vector>

#include "least_bytes.h"
#include "pen_changes.h"
#include "screen_frame.h"

// A stretch of changed cells in screen order that need one pen; a stretch may go on at the
// start of the next row, where the terminal wraps.
struct Segment {
  int first;
  int last;
  std::size_t need;
};

// The cells of an update as the least bytes count them: which changed, what pen each needs,
// the stretches of changed cells, and the stretches of cells that end up looking alike.
class UpdateCells {
 public:
  UpdateCells(const ScreenFrame& before, const ScreenFrame& after);

  const ScreenFrame& before() const { return before_; }
  const ScreenFrame& after() const { return after_; }
  int count() const { return after_.rows * after_.columns; }
  int columns() const { return after_.columns; }
  const CellLook& look(int cell) const { return after_.cells[static_cast<std::size_t>(cell)]; }
  bool changed(int cell) const { return changed_[static_cast<std::size_t>(cell)]; }
  bool changedBlank(int cell) const { return changed(cell) && look(cell).isBlank(); }
  // Where the cursor stands after the cell is written.
  CursorPlace placeAfter(int cell) const;

  // The start's pen first.
  const std::vector<PenNeed>& needs() const { return needs_; }
  std::size_t needOf(int cell) const { return needOf_[static_cast<std::size_t>(cell)]; }
  // The fewest SGR bytes from one need to another (pen_changes.h), and to a need whose
  // foreground the pen lacks.
  std::size_t sgr(std::size_t from, std::size_t to) const {
    return sgr_[from * needs_.size() + to];
  }
  std::size_t sgrToNewForeground(std::size_t from, std::size_t to) const {
    return sgrToNewForeground_[from * needs_.size() + to];
  }

  const std::vector<Segment>& segments() const { return segments_; }
  // The segment a changed cell is in, or -1.
  int segmentOf(int cell) const { return segmentOf_[static_cast<std::size_t>(cell)]; }

  // The backgrounds of blanks that end up on the screen, and the one of each blank (-1 for a
  // cell that is no blank).
  const std::vector<Rgb>& blankBackgrounds() const { return blankBackgrounds_; }
  int blankBackgroundOf(int cell) const {
    return blankBackgroundOf_[static_cast<std::size_t>(cell)];
  }

  // Cells next to each other in screen order that end up looking alike share a run, which one
  // repeat ("\e[nb") could write.
  int alikeRunOf(int cell) const { return alikeRunOf_[static_cast<std::size_t>(cell)]; }

  // The characters' bytes of a cell.
  std::size_t glyphBytes(int cell) const;
  // The fewest bytes the characters of a segment take, written or repeated.
  std::size_t characterBytes(const Segment& segment) const;
  // The fewest bytes the cells first..last, which look alike, take written or repeated.
  std::size_t runBytes(int first, int last) const;

 private:
  std::size_t indexOf(const PenNeed& need);
  void measureSgrs();
  int blankBackgroundIndex(Rgb background);

  const ScreenFrame& before_;
  const ScreenFrame& after_;
  std::vector<bool> changed_;
  std::vector<PenNeed> needs_;
  std::vector<std::size_t> needOf_;
  std::vector<std::size_t> sgr_;
  std::vector<std::size_t> sgrToNewForeground_;
  std::vector<Segment> segments_;
  std::vector<int> segmentOf_;
  std::vector<Rgb> blankBackgrounds_;
  std::vector<int> blankBackgroundOf_;
  std::vector<int> alikeRunOf_;
};
