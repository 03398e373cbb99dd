#include "repeat_chains.h"

#include <algorithm>

#include "segment_entries.h"
#include "sequence_lengths.h"

namespace {

struct Runs {
  int firstEnd;   // the last cell of the segment's first run of alike cells
  int lastStart;  // the first cell of its last run
  std::size_t firstBytes;
  std::size_t lastBytes;
  bool single;
};

Runs runsOf(const UpdateCells& cells, const Segment& segment) {
  Runs runs{segment.first, segment.last, 0, 0, false};
  while (runs.firstEnd < segment.last &&
         cells.alikeRunOf(runs.firstEnd + 1) == cells.alikeRunOf(segment.first)) {
    ++runs.firstEnd;
  }
  while (runs.lastStart > segment.first &&
         cells.alikeRunOf(runs.lastStart - 1) == cells.alikeRunOf(segment.last)) {
    --runs.lastStart;
  }
  runs.single = runs.firstEnd == segment.last;
  runs.firstBytes = cells.runBytes(segment.first, runs.firstEnd);
  runs.lastBytes = cells.runBytes(runs.lastStart, segment.last);
  return runs;
}

// The state after a segment: no repeat going on, or one that started at `start`.
struct Open {
  int start;
  std::size_t bytes;
};

void keepCheapest(std::vector<Open>& opens, Open open) {
  for (Open& kept : opens) {
    if (kept.start == open.start) {
      kept.bytes = std::min(kept.bytes, open.bytes);
      return;
    }
  }
  opens.push_back(open);
}

}  // namespace

std::size_t chainedSegmentBytes(const UpdateCells& cells, const std::vector<std::size_t>& entries) {
  const auto& segments = cells.segments();
  std::size_t closed = 0;
  std::vector<Open> opens;
  int previous = -1;
  for (std::size_t index = 0; index < segments.size(); ++index) {
    if (entries[index] >= kNoWay) continue;
    const Segment& segment = segments[index];
    const Runs runs = runsOf(cells, segment);
    const std::size_t own = entries[index] + cells.characterBytes(segment);
    // Whether a repeat may go on from the previous counted segment, and into the next.
    const bool joined =
        previous >= 0 && cells.alikeRunOf(previous) == cells.alikeRunOf(segment.first);
    std::size_t nextClosed = closed + own;
    std::vector<Open> nextOpens;
    if (joined) {
      for (const Open& open : opens) {
        const std::size_t ended = open.bytes + stepLength(runs.firstEnd - open.start + 1) +
                                  (cells.characterBytes(segment) - runs.firstBytes);
        nextClosed = std::min(nextClosed, ended);
        if (runs.single)
          keepCheapest(nextOpens, open);
        else
          keepCheapest(nextOpens, {runs.lastStart, ended - runs.lastBytes});
      }
    }
    keepCheapest(nextOpens, {runs.lastStart, closed + own - runs.lastBytes});
    closed = nextClosed;
    opens = std::move(nextOpens);
    previous = segment.last;
  }
  return closed;
}
