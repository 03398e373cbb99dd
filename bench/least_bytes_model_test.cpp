#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor_page_rendering.h"
#include "emulated_screen.h"
#include "least_bytes.h"
#include "random_rendering.h"
#include "random_updates.h"

namespace {

std::size_t digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// "\e[nX" with n left out when it is 1.
std::size_t step(int count) { return count == 1 ? 3 : 3 + digits(count); }

// Every place of the cursor on a small screen: a cell, or waiting to wrap after the last column.
class MoveGraph {
 public:
  MoveGraph(int rows, int columns) : rows_(rows), columns_(columns) {}

  int nodes() const { return rows_ * columns_ + rows_; }
  int node(const CursorPlace& place) const {
    return place.wrapPending ? rows_ * columns_ + place.row - 1
                             : (place.row - 1) * columns_ + place.column - 1;
  }
  CursorPlace place(int node) const {
    if (node >= rows_ * columns_) return {node - rows_ * columns_ + 1, columns_, true};
    return {node / columns_ + 1, node % columns_ + 1, false};
  }

  // The bytes of the cheapest sequence of the listed moves from `from` to every place.
  std::vector<std::size_t> distances(const CursorPlace& from) const {
    std::vector<std::size_t> distance(static_cast<std::size_t>(nodes()), SIZE_MAX);
    using Item = std::pair<std::size_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    const auto reach = [&](int to, std::size_t cost) {
      if (cost < distance[static_cast<std::size_t>(to)]) {
        distance[static_cast<std::size_t>(to)] = cost;
        queue.push({cost, to});
      }
    };
    reach(node(from), 0);
    while (!queue.empty()) {
      const auto [cost, at] = queue.top();
      queue.pop();
      if (cost != distance[static_cast<std::size_t>(at)]) continue;
      forEachMove(place(at), [&](const CursorPlace& to, std::size_t bytes) {
        reach(node(to), cost + bytes);
      });
    }
    return distance;
  }

 private:
  template <typename Visit>
  void forEachMove(const CursorPlace& at, Visit visit) const {
    const int row = at.row;
    const int column = at.column;
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= columns_; ++c) {
        visit({r, c, false}, c == 1 ? (r == 1 ? 3 : 3 + digits(r))  // "\e[r;cH"
                                    : (r == 1 ? 4 + digits(c) : 4 + digits(r) + digits(c)));
      }
      visit({r, column, false}, r == 1 ? 3 : 3 + digits(r));  // "\e[rd"
    }
    for (int c = 1; c <= columns_; ++c) visit({row, c, false}, c == 1 ? 3 : 3 + digits(c));
    visit({row, 1, false}, 1);                                       // CR
    if (column > 1) visit({row, column - 1, false}, 1);              // BS
    if (row < rows_) visit({row + 1, column, false}, 1);             // LF
    if (row > 1) visit({row - 1, column, false}, 2);                 // "\eM"
    if (row < rows_) visit({row + 1, 1, false}, 2);                  // "\eE"
    for (int n = 1; n < rows_; ++n) {
      if (row + n <= rows_) visit({row + n, column, false}, step(n));  // "\e[nB"
      if (row - n >= 1) visit({row - n, column, false}, step(n));      // "\e[nA"
      if (row + n <= rows_) visit({row + n, 1, false}, step(n));       // "\e[nE"
      if (row - n >= 1) visit({row - n, 1, false}, step(n));           // "\e[nF"
    }
    for (int n = 1; n < columns_; ++n) {
      if (column + n <= columns_) visit({row, column + n, false}, step(n));  // "\e[nC"
      if (column - n >= 1) visit({row, column - n, false}, step(n));         // "\e[nD"
    }
    // Characters written, one each or repeated ("\e[nb"), wrapping but never scrolling.
    int landing = at.wrapPending ? row * columns_ : (row - 1) * columns_ + column - 1;
    for (int n = 1; landing + n <= rows_ * columns_; ++n) {
      const int last = landing + n - 1;
      const CursorPlace after = last % columns_ + 1 < columns_
                                    ? CursorPlace{last / columns_ + 1, last % columns_ + 2, false}
                                    : CursorPlace{last / columns_ + 1, columns_, true};
      visit(after, std::min(static_cast<std::size_t>(n), step(n)));
    }
  }

  int rows_;
  int columns_;
};

// Every place to every cell of a screen wide enough for two-digit numbers: no sequence of the
// moves the bound names beats it, and it is no more than the best of them.
TEST(LeastMoveBytes, IsTheShortestSequenceOfMoves) {
  const int rows = 11;
  const int columns = 12;
  const MoveGraph graph(rows, columns);
  int checked = 0;
  for (int from = 0; from < graph.nodes(); ++from) {
    const CursorPlace origin = graph.place(from);
    const std::vector<std::size_t> distance = graph.distances(origin);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= columns; ++column) {
        // The next character lands there from the cell itself or waiting to wrap before it.
        std::size_t best = distance[static_cast<std::size_t>(graph.node({row, column, false}))];
        if (column == 1 && row > 1) {
          best = std::min(best, distance[static_cast<std::size_t>(graph.node({row - 1, columns, true}))]);
        }
        ASSERT_EQ(leastMoveBytes(origin, row, column, rows, columns), best)
            << "from " << origin.row << "," << origin.column << (origin.wrapPending ? " wrapping" : "")
            << " to " << row << "," << column;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, graph.nodes() * rows * columns);
}

// No frame the renderer writes, read back as the bench reads the screen, is shorter than the
// bound on it; for two runs of random screens, each a test of its own.
class RendererFrames : public ::testing::TestWithParam<unsigned> {};

TEST_P(RendererFrames, NoneGoesBelowTheLeast) {
  constexpr int kSteps = 100;
  RandomRendering rendering(GetParam());
  EmulatedScreen screen(25, 80);
  int checked = 0;
  for (int step = 0; step < kSteps; ++step) {
    const ScreenFrame before = screen.frame();
    const std::string_view bytes = rendering.next(step);
    screen.feed(bytes);
    ASSERT_GE(bytes.size(), leastUpdateBytes(before, screen.frame())) << "step " << step;
    ++checked;
  }
  EXPECT_EQ(checked, kSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RendererFrames, ::testing::Values(2026u, 2027u));

// Nor is any frame of the editor's own pages.
TEST(LeastUpdateBytes, NoFrameOfTheEditorsPagesGoesBelowIt) {
  constexpr int kSteps = 60;
  EditorPageRendering rendering(7);
  EmulatedScreen screen(25, 80);
  int checked = 0;
  for (int step = 0; step < kSteps; ++step) {
    const ScreenFrame before = screen.frame();
    const std::string_view bytes = rendering.next();
    screen.feed(bytes);
    ASSERT_GE(bytes.size(), leastUpdateBytes(before, screen.frame())) << "step " << step;
    ++checked;
  }
  EXPECT_EQ(checked, kSteps);
}

// The bytes with the escape as "\e" and other control characters in hexadecimal.
std::string shown(std::string_view bytes) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\x1b') {
      text += "\\e";
    } else if (code < 0x20) {
      text += {'\\', 'x', kHex[code >> 4], kHex[code & 15]};
    } else {
      text += c;
    }
  }
  return text;
}

// Nor is any short update made at random of the sequences the bound is counted over, on
// screens small enough for its parts to meet often.
TEST(LeastUpdateBytes, NoUpdateOfTheListedSequencesGoesBelowIt) {
  constexpr int kUpdates = 1500;
  int checked = 0;
  for (const auto& [rows, columns] : {std::pair{4, 8}, std::pair{6, 12}, std::pair{10, 30}}) {
    RandomUpdates updates(static_cast<unsigned>(rows * columns), rows, columns);
    for (int index = 0; index < kUpdates; ++index) {
      const RandomUpdate sample = updates.next();
      ASSERT_GE(sample.bytes.size(), leastUpdateBytes(sample.before, sample.after))
          << rows << " x " << columns << ": " << shown(sample.bytes);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3 * kUpdates);
}

}  // namespace
