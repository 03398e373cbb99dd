#include "least_bytes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "erase_choice.h"
#include "erase_cover.h"
#include "segment_charges.h"
#include "segment_entries.h"
#include "update_cells.h"
#include "write_claims.h"

// The bound, part by part; each part counts bytes no other part counts.
//
// The blanks of some backgrounds may be erased. For each choice of those backgrounds the
// bound below holds for every update that erases in no other; the least over all choices is
// the bound. The changed cells other than the blanks of the chosen backgrounds are the
// segments' cells, and every one of them is written last at some moment: the segment writes.
// - Each segment's characters: each cell's last write, or a repeat ("\e[nb") over cells that
//   look alike, which may follow the same character written just before them.
// - Each segment's first cell written (in time, whichever cell that is) follows the last
//   segment write of a cell outside the segment, or the start: between them the cursor moves
//   there and the pen changes to the segment's, at least the shortest move plus the shortest
//   SGR. All else written in between counts as moves over the cells.
// - A segment first written from one of its later cells leaves the cells before for after a
//   write elsewhere: a byte at least, unless the cell before it is a segment's that leads in.
// - One repeat may write the last cells of a segment, cells that do not change and look
//   alike, and the first cells of the next: that entry is then none, and the cells written
//   one repeat (repeat_chains.cpp).
// - Each part of the pen the terminal does not have at the start, background or foreground,
//   is set for the first time in the SGR into some segment, or in one of its own, or added
//   to one that sets more (segment_charges.cpp).
// - The erases, and the writes they make needed: of cells they cover that end up otherwise,
//   and of the chosen blanks not erased (erase_cover.cpp). Such a write comes between two
//   segment writes, or after the last; its bytes are counted but for what the rest of that
//   stretch after it could be shorter than what is counted for the stretch (write_claims.cpp),
//   so that no byte is counted twice.
// - The cursor placed, where one waiting to wrap shows in the last column, and styled.

namespace {

std::size_t cursorBytes(const ScreenFrame& before, const ScreenFrame& after, std::size_t move) {
  std::size_t total = after.cursorVisible ? move : 0;
  if (after.cursorVisible != before.cursorVisible) total += 6;  // "\e[?25h" / "\e[?25l"
  // One "\e[n q" sets the shape and the blinking; the default shape needs no number.
  const bool restyled =
      after.cursorShape != before.cursorShape || after.cursorBlinking != before.cursorBlinking;
  if (after.cursorVisible && restyled) total += after.cursorShape == 0 ? 4 : 5;
  return total;
}

// The backgrounds an erase may be worth making in: those of the chosen blanks, and of the
// blanks that do not change, which may be erased again after an erase of another.
std::vector<int> coverBackgrounds(const UpdateCells& cells, const EraseChoice& choice) {
  std::vector<int> index(cells.blankBackgrounds().size(), -1);
  int count = 0;
  for (int cell = 0; cell < cells.count(); ++cell) {
    const int background = cells.blankBackgroundOf(cell);
    if (background < 0 || index[static_cast<std::size_t>(background)] >= 0) continue;
    if (!cells.changed(cell) || choice.erasable(background))
      index[static_cast<std::size_t>(background)] = count++;
  }
  return index;
}

// The runs of alike cells that hold a segment's cell: a repeat over one may write that cell
// too, so the other cells' writes in it are counted for nothing.
std::vector<bool> runsWithSegments(const UpdateCells& cells, const EraseChoice& choice) {
  std::vector<bool> held(static_cast<std::size_t>(cells.alikeRunOf(cells.count() - 1)) + 1, false);
  for (int cell = 0; cell < cells.count(); ++cell) {
    if (choice.segmentCell(cell)) held[static_cast<std::size_t>(cells.alikeRunOf(cell))] = true;
  }
  return held;
}

// Where the first write lands without a move: the cursor's cell, or the next when it may be
// waiting to wrap.
bool startLandsOn(const ScreenFrame& before, int cell) {
  const int at = (before.cursorRow - 1) * before.columns + before.cursorColumn - 1;
  return cell == at || (before.cursorColumn == before.columns && cell == at + 1);
}

std::vector<CoverCell> coverCells(const UpdateCells& cells, const EraseChoice& choice,
                                  const WriteClaims& claims, const std::vector<int>& backgrounds) {
  const std::vector<bool> held = runsWithSegments(cells, choice);
  std::vector<CoverCell> cover(static_cast<std::size_t>(cells.count()));
  for (int cell = 0; cell < cells.count(); ++cell) {
    CoverCell& at = cover[static_cast<std::size_t>(cell)];
    at.segment = choice.segmentCell(cell);
    at.changed = choice.erasableCell(cell);
    const int background = cells.blankBackgroundOf(cell);
    at.blank = background < 0 ? -1 : backgrounds[static_cast<std::size_t>(background)];
    if (at.segment || held[static_cast<std::size_t>(cells.alikeRunOf(cell))]) continue;
    at.writeBytes = cells.glyphBytes(cell);
    at.shortfall = claims.shortfall(cell);
    at.entryClaim = startLandsOn(cells.before(), cell) ? 0 : 1;
    at.run = cells.alikeRunOf(cell);
  }
  return cover;
}

// Up to this many backgrounds of changed blanks are tried both ways; any more may be erased in
// every choice, which only lets the bound be less.
constexpr std::size_t kTriedBackgrounds = 8;

class LeastUpdate {
 public:
  LeastUpdate(const ScreenFrame& before, const ScreenFrame& after)
      : cells_(before, after),
        moves_(cells_),
        vias_(cells_, moves_),
        forced_(cells_.blankBackgrounds().size(), false) {
    for (int background = 0; background < static_cast<int>(forced_.size()); ++background) {
      for (int cell = 0; cell < cells_.count(); ++cell) {
        if (!cells_.changedBlank(cell) || cells_.blankBackgroundOf(cell) != background) continue;
        if (tried_.size() < kTriedBackgrounds) {
          tried_.push_back(background);
        } else {
          forced_[static_cast<std::size_t>(background)] = true;
        }
        break;
      }
    }
  }

  // Each choice's segments counted first; its erasing only while it may still give less.
  std::size_t least() const {
    std::vector<std::pair<std::size_t, unsigned>> choices;
    for (unsigned subset = 0; subset < (1u << tried_.size()); ++subset) {
      const EraseChoice choice(cells_, backgroundsOf(subset));
      choices.push_back({countedBytes(SegmentCharges(cells_, moves_, choice)), subset});
    }
    std::sort(choices.begin(), choices.end());
    std::size_t best = kNoWay;
    for (const auto& [counted, subset] : choices) {
      if (counted >= best) break;
      best = std::min(best, counted + erasingBytes(EraseChoice(cells_, backgroundsOf(subset))));
    }
    return best;
  }

 private:
  std::vector<bool> backgroundsOf(unsigned subset) const {
    std::vector<bool> backgrounds = forced_;
    for (std::size_t bit = 0; bit < tried_.size(); ++bit) {
      if ((subset >> bit & 1u) != 0) backgrounds[static_cast<std::size_t>(tried_[bit])] = true;
    }
    return backgrounds;
  }

  std::size_t countedBytes(const SegmentCharges& charges) const {
    return charges.segmentBytes() + charges.firstSetBytes() +
           cursorBytes(cells_.before(), cells_.after(), charges.cursorMove());
  }

  // The erases, and the writes they and the blanks not erased need; none when no blank may
  // be erased, for an erase then only makes writes needed.
  std::size_t erasingBytes(const EraseChoice& choice) const {
    if (choice.none()) return 0;
    const SegmentCharges charges(cells_, moves_, choice);
    const WriteClaims claims(cells_, vias_, choice, charges, charges.cursorMove());
    const std::vector<int> cover = coverBackgrounds(cells_, choice);
    const int count = static_cast<int>(
        std::count_if(cover.begin(), cover.end(), [](int index) { return index >= 0; }));
    const std::size_t halfBytes =
        leastCoverHalfBytes(coverCells(cells_, choice, claims, cover), cells_.columns(), count);
    return (halfBytes + 1) / 2;
  }

  UpdateCells cells_;
  EntryMoves moves_;
  CandidateVias vias_;
  std::vector<int> tried_;
  std::vector<bool> forced_;
};

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.isBlank() && b.isBlank()) return a.background == b.background;
  return a.characters == b.characters && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.blink == b.blink;
}

std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after) {
  return LeastUpdate(before, after).least();
}
