#include "erase_cover.h"

#include <algorithm>
#include <array>
#include <limits>

#include "sequence_lengths.h"

// Every erase ("\e[nX", "\e[K", "\e[1K", "\e[2K", "\e[J", "\e[1J", "\e[2J") fills one stretch
// of cells in screen order with blanks of the current background: within one row, or over
// rows only from the cursor to the screen's end ("to end") or from its start ("from start").
// Where erases overlap, the latest shows. Scanning the cells in order, call the latest erase
// over a cell its top. A cell that ends up a blank of its top's background may stay as the
// erase left it; any other cell under a top is written afterwards, and so is a changed blank
// under none. Those writes are counted as their claims (see least_bytes.cpp).
//
// Where the top changes from one cell to the next, or between none and one, an erase starts
// or ends there, and each start or end is at one such place: so the erases, of at least 3
// bytes each, take at least 1.5 bytes for every place where the top changes, counting the
// screen's start and end as none. The scan follows the top, and for erases it sees start and
// end as the top it adds a byte when they cannot be shorter than 4 ("\e[nX" of two cells or
// more, or "\e[1K", not reaching the row's end). A top that ends gives way to an erase that
// was beneath it, of any background: within a row any, across a row's end only one over rows,
// which is "from start" (all cells before it covered) or "to end" (all cells after it
// covered).
//
// A write of cells that look alike may be one repeat ("\e[nb"), counted once at its end: 3
// bytes for one cell, 4 for more, and for one that went on over two or three rows' ends as
// long as the count of cells it must then have takes. A write of a cell alone whose left
// neighbour is neither written nor a segment's comes after a move, or after a write of that
// neighbour that no claim counts: a byte more, unless the start leaves the cursor there. What
// a write is counted less (its shortfall) comes off both.
//
// Counted in half bytes.

namespace {

constexpr std::size_t kUnreachable = std::numeric_limits<std::size_t>::max() / 4;
constexpr std::size_t kEdge = 3;       // a start or an end of an erase
constexpr std::size_t kLongerEnd = 2;  // an erase seen whole that takes 4 bytes or more

// What the scan knows of the top erase.
enum Kind : int {
  kOne,        // started in the row as the top, one cell so far
  kWithinRow,  // started in the row as the top, more cells
  kUncovered,  // within the row, from beneath another
  kFromStart,  // over rows, from the screen's start
  kToEnd,      // over rows, to the screen's end
  kKinds
};

bool withinRow(int kind) { return kind <= kUncovered; }

int grownKind(int kind) { return kind == kOne ? kWithinRow : kind; }

std::size_t endBytes(int kind, bool atRowEnd) {
  return kEdge + (!atRowEnd && kind == kWithinRow ? kLongerEnd : 0);
}

// How far a repeat being written has gone: how many cells, and over how many rows' ends.
enum Repeat : std::size_t {
  kNoRepeat,
  kOneCell,
  kCells,
  kOverOneEnd,
  kOverTwoEnds,
  kOverThreeEnds
};

std::size_t grownRepeat(std::size_t repeat, bool rowStart) {
  if (repeat == kOneCell) return rowStart ? kOverOneEnd : kCells;
  if (!rowStart || repeat == kOverThreeEnds) return repeat;
  return repeat + 1;
}

std::size_t repeatBytes(std::size_t repeat, int columns) {
  if (repeat == kOneCell) return 3;
  if (repeat == kOverTwoEnds) return stepLength(columns + 2);
  if (repeat == kOverThreeEnds) return stepLength(2 * columns + 2);
  return 4;
}

std::size_t claimed(std::size_t bytes, std::size_t shortfall) {
  return bytes - std::min(bytes, shortfall);
}

// The state of the scan between two cells: the top (none, or a background and a kind), and
// flags: whether the cell before is written, whether every cell so far was under an erase,
// whether an erase to the end has begun, and how far a repeat being written has gone.
constexpr std::size_t kFlags = 64;
constexpr std::size_t kWrittenFlag = 32;
constexpr std::size_t kCoveredFlag = 16;
constexpr std::size_t kToEndFlag = 8;
constexpr std::size_t kRepeatMask = 7;

// Only the states reached are kept in a list, so that the scan passes over those alone.
class ScanStates {
 public:
  explicit ScanStates(int backgrounds)
      : costs_(static_cast<std::size_t>(1 + backgrounds * kKinds) * kFlags, kUnreachable) {
    reached_.reserve(costs_.size());
  }

  static int topOf(int background, int kind) { return 1 + background * kKinds + kind; }
  static int backgroundOf(int top) { return top == 0 ? -1 : (top - 1) / kKinds; }
  static int kindOf(int top) { return (top - 1) % kKinds; }
  static std::size_t index(int top, std::size_t flags) {
    return static_cast<std::size_t>(top) * kFlags + flags;
  }
  static int topAt(std::size_t index) { return static_cast<int>(index / kFlags); }
  static std::size_t flagsAt(std::size_t index) { return index % kFlags; }

  const std::vector<std::size_t>& reached() const { return reached_; }
  bool outdone(std::size_t index) const;
  std::size_t operator[](std::size_t index) const { return costs_[index]; }
  void offer(std::size_t index, std::size_t cost) {
    if (costs_[index] == kUnreachable) reached_.push_back(index);
    costs_[index] = std::min(costs_[index], cost);
  }
  void clear() {
    for (const std::size_t index : reached_) costs_[index] = kUnreachable;
    reached_.clear();
  }
  std::size_t least() const {
    std::size_t least = kUnreachable;
    for (const std::size_t index : reached_) least = std::min(least, costs_[index]);
    return least;
  }
  // Drops the states that cost `limit` or more, and those another state can do all of at no
  // more cost.
  void keepUseful(std::size_t limit) {
    dropped_.clear();
    for (const std::size_t index : reached_) {
      if (costs_[index] >= limit || outdone(index)) dropped_.push_back(index);
    }
    for (const std::size_t index : dropped_) costs_[index] = kUnreachable;
    std::erase_if(reached_, [&](std::size_t index) { return costs_[index] == kUnreachable; });
  }

 private:
  std::vector<std::size_t> costs_;
  std::vector<std::size_t> reached_;
  std::vector<std::size_t> dropped_;
};

// A cell a segment does not write is written when it is a changed blank not erased, or when
// an erase of another background covers it.
bool needsWrite(const CoverCell& cell, int topBackground) {
  if (cell.segment) return false;
  if (topBackground >= 0 && topBackground == cell.blank) return false;
  return cell.changed || topBackground >= 0;
}

// Whether another state can do all this one can, at no more cost: with an erase beneath
// rather than one of its own or one to the end, one from the start rather than one beneath,
// and no erase to the end begun, the cell before written, or every cell covered so far.
bool ScanStates::outdone(std::size_t index) const {
  const std::size_t cost = costs_[index];
  const auto better = [&](std::size_t other) { return other != index && costs_[other] <= cost; };
  const int top = topAt(index);
  const std::size_t flags = flagsAt(index);
  if ((flags & kToEndFlag) != 0 && better(this->index(top, flags & ~kToEndFlag))) return true;
  if ((flags & kWrittenFlag) == 0 && better(this->index(top, flags | kWrittenFlag))) return true;
  if ((flags & kCoveredFlag) == 0 && better(this->index(top, flags | kCoveredFlag))) return true;
  if (top == 0) return false;
  const int background = backgroundOf(top);
  const int kind = kindOf(top);
  if (kind != kUncovered && kind != kFromStart &&
      better(this->index(topOf(background, kUncovered), flags)))
    return true;
  return kind != kFromStart && better(this->index(topOf(background, kFromStart), flags));
}

class CoverScan {
 public:
  CoverScan(const std::vector<CoverCell>& cells, int columns, int backgrounds)
      : cells_(cells),
        columns_(columns),
        backgrounds_(backgrounds),
        states_(backgrounds),
        next_(backgrounds),
        finishing_(cells.size() + 1, 0) {
    // From any state the rest can be finished by ending the top and any repeat, and writing
    // every cell left that may need it; no state that already costs more than the cheapest
    // and that can lead to less.
    finishing_.back() = kEdge + 2 * repeatBytes(kOverThreeEnds, columns);
    for (std::size_t cell = cells.size(); cell-- > 0;) {
      finishing_[cell] =
          finishing_[cell + 1] + 2 * (cells[cell].entryClaim + cells[cell].writeBytes);
    }
  }

  std::size_t run() {
    states_.offer(ScanStates::index(0, kCoveredFlag), 0);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
      if (cell > 0) endRepeats(cell);
      startRepeats(cell);
      changeTops(cell);
      addCell(cell);
    }
    return finish();
  }

 private:
  const CoverCell& at(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }

  std::size_t repeatClaim(std::size_t repeat, int cell) const {
    return claimed(repeatBytes(repeat, columns_), at(cell).shortfall);
  }

  // A repeat ends after the previous cell, or goes on over the cell when it looks alike.
  void endRepeats(int cell) {
    next_.clear();
    const bool goesOn = at(cell).run >= 0 && at(cell).run == at(cell - 1).run;
    const bool rowStart = cell % columns_ == 0;
    for (const std::size_t index : states_.reached()) {
      const std::size_t cost = states_[index];
      const std::size_t repeat = index & kRepeatMask;
      if (repeat == kNoRepeat) {
        next_.offer(index, cost);
        continue;
      }
      next_.offer(index - repeat, cost + 2 * repeatClaim(repeat, cell - 1));
      if (goesOn) next_.offer(index - repeat + grownRepeat(repeat, rowStart), cost);
    }
    std::swap(states_, next_);
  }

  void startRepeats(int cell) {
    if (at(cell).run < 0) return;
    const std::vector<std::size_t> reached = states_.reached();
    for (const std::size_t index : reached) {
      if ((index & kRepeatMask) == kNoRepeat) states_.offer(index + kOneCell, states_[index]);
    }
  }

  void changeTops(int cell) {
    const bool rowStart = cell % columns_ == 0;
    next_.clear();
    std::array<std::size_t, kFlags> ended;
    ended.fill(kUnreachable);
    for (const std::size_t index : states_.reached()) {
      const std::size_t cost = states_[index];
      const int top = ScanStates::topAt(index);
      if (top == 0) {
        next_.offer(index, cost);
        continue;
      }
      keepTop(cell, index, cost, rowStart);
      const int kind = ScanStates::kindOf(top);
      if (kind != kToEnd) {
        std::size_t& end = ended[ScanStates::flagsAt(index)];
        end = std::min(end, cost + endBytes(kind, rowStart));
      }
    }
    for (std::size_t flags = 0; flags < kFlags; ++flags) {
      if (ended[flags] != kUnreachable) uncover(flags, ended[flags], rowStart);
    }
    startTops();
    std::swap(states_, next_);
  }

  void keepTop(int cell, std::size_t index, std::size_t cost, bool rowStart) {
    const int top = ScanStates::topAt(index);
    const int background = ScanStates::backgroundOf(top);
    const int kind = ScanStates::kindOf(top);
    const std::size_t flags = ScanStates::flagsAt(index);
    if (!rowStart || !withinRow(kind)) {
      next_.offer(ScanStates::index(ScanStates::topOf(background, grownKind(kind)), flags), cost);
      return;
    }
    // Across a row's end an erase is one over rows: to the end, or from the start when it
    // may have begun at the screen's first cell, all cells before it covered.
    next_.offer(ScanStates::index(ScanStates::topOf(background, kToEnd), flags | kToEndFlag), cost);
    if (cell == columns_ && (flags & kCoveredFlag) != 0) {
      next_.offer(ScanStates::index(ScanStates::topOf(background, kFromStart), flags), cost);
    }
  }

  // The top ended; none follows, or an erase beneath of any background.
  void uncover(std::size_t flags, std::size_t cost, bool rowStart) {
    if ((flags & kToEndFlag) == 0) next_.offer(ScanStates::index(0, flags), cost);
    for (int background = 0; background < backgrounds_; ++background) {
      if (!rowStart)
        next_.offer(ScanStates::index(ScanStates::topOf(background, kUncovered), flags), cost);
      if ((flags & kCoveredFlag) != 0) {
        next_.offer(ScanStates::index(ScanStates::topOf(background, kFromStart), flags), cost);
      }
      next_.offer(ScanStates::index(ScanStates::topOf(background, kToEnd), flags | kToEndFlag),
                  cost);
    }
  }

  // A new erase starts on top of whatever there is.
  void startTops() {
    std::array<std::size_t, kFlags> base;
    base.fill(kUnreachable);
    for (const std::size_t index : next_.reached()) {
      std::size_t& cost = base[ScanStates::flagsAt(index)];
      cost = std::min(cost, next_[index]);
    }
    for (std::size_t flags = 0; flags < kFlags; ++flags) {
      if (base[flags] == kUnreachable) continue;
      for (int background = 0; background < backgrounds_; ++background) {
        next_.offer(ScanStates::index(ScanStates::topOf(background, kOne), flags),
                    base[flags] + kEdge);
      }
    }
  }

  void addCell(int cell) {
    next_.clear();
    const CoverCell& here = at(cell);
    for (const std::size_t index : states_.reached()) {
      const std::size_t cost = states_[index];
      const int top = ScanStates::topAt(index);
      const std::size_t flags = ScanStates::flagsAt(index);
      const bool repeating = (flags & kRepeatMask) != kNoRepeat;
      const bool written = repeating || needsWrite(here, ScanStates::backgroundOf(top));
      std::size_t claim = 0;
      if (written && !repeating) {
        const std::size_t entry = (flags & kWrittenFlag) == 0 ? here.entryClaim : 0;
        claim = claimed(entry + here.writeBytes, here.shortfall);
      }
      std::size_t next = flags & ~(kWrittenFlag | kCoveredFlag);
      if (written || here.segment) next |= kWrittenFlag;
      if ((flags & kCoveredFlag) != 0 && top != 0) next |= kCoveredFlag;
      next_.offer(ScanStates::index(top, next), cost + 2 * claim);
    }
    next_.keepUseful(next_.least() + finishing_[static_cast<std::size_t>(cell) + 1] + 1);
    std::swap(states_, next_);
  }

  std::size_t finish() const {
    const int last = static_cast<int>(cells_.size()) - 1;
    std::size_t best = kUnreachable;
    for (const std::size_t index : states_.reached()) {
      std::size_t cost = states_[index];
      if (ScanStates::topAt(index) != 0) cost += kEdge;
      const std::size_t repeat = index & kRepeatMask;
      if (repeat != kNoRepeat) cost += 2 * repeatClaim(repeat, last);
      best = std::min(best, cost);
    }
    return best;
  }

  const std::vector<CoverCell>& cells_;
  int columns_;
  int backgrounds_;
  ScanStates states_;
  ScanStates next_;
  std::vector<std::size_t> finishing_;  // the most that finishing from before each cell takes
};

}  // namespace

std::size_t leastCoverHalfBytes(const std::vector<CoverCell>& cells, int columns, int backgrounds) {
  if (cells.empty()) return 0;
  return CoverScan(cells, columns, backgrounds).run();
}
