// The reference the editor's bytes are measured against: ncurses drawing the editor's very
// frames, given as a file of PC cells, in the terminal it runs in. It draws the next frame for
// every byte it reads and then adds to the second file how long the frame took it, from the
// first cell given to the end of refresh (its write to the terminal included), in nanoseconds.
#include <curses.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <clocale>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/attribute_sequence.h"
#include "platform/render/cp437_glyphs.h"
#include "replay_frames.h"

namespace {

// One colour pair for each attribute, made when first met, as a program of colour pairs
// would have it.
class Pairs {
 public:
  int of(std::uint8_t attribute) {
    int& pair = pairs_[attribute];
    if (pair == 0) {
      pair = alloc_pair(palette256EntryOf(attribute & 0x0F),
                        palette256EntryOf((attribute >> 4) & 0x07));
    }
    return pair;
  }

 private:
  std::array<int, 256> pairs_{};
};

// The PC's characters as wide characters, worked out once.
const std::array<wchar_t, 256>& wideCharacters() {
  static const std::array<wchar_t, 256> characters = [] {
    std::array<wchar_t, 256> wide{};
    for (int code = 0; code < 256; ++code) {
      wide[static_cast<std::size_t>(code)] =
          static_cast<wchar_t>(cp437Character(static_cast<std::uint8_t>(code)));
    }
    return wide;
  }();
  return characters;
}

void draw(const ReplayFrame& frame, Pairs& pairs) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const int offset = (row * kScreenColumns + column) * 2;
      const std::uint8_t attribute = frame.cells[offset + 1];
      const wchar_t text[2] = {wideCharacters()[frame.cells[offset]], L'\0'};
      cchar_t cell;
      setcchar(&cell, text, (attribute & 0x80) != 0 ? A_BLINK : A_NORMAL,
               static_cast<short>(pairs.of(attribute)), nullptr);
      mvadd_wch(row, column, &cell);
    }
  }
  if (frame.cursorVisible) {
    move(frame.cursorRow - 1, frame.cursorColumn - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
}

// The background the window is cleared in: the commonest blank's colours.
std::uint8_t commonestBlank(const ReplayFrame& frame) {
  std::map<std::uint8_t, int> counts;
  for (int offset = 0; offset < kCellBufferSize; offset += 2) {
    if (frame.cells[offset] == ' ') ++counts[frame.cells[offset + 1]];
  }
  std::pair<std::uint8_t, int> commonest{0x07, 0};
  for (const auto& each : counts) {
    if (each.second > commonest.second) commonest = each;
  }
  return commonest.first;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::vector<ReplayFrame> frames = readReplayFrames(argv[1]);
  if (frames.empty()) return 2;
  std::setlocale(LC_ALL, "");
  wideCharacters();
  newterm(nullptr, stdout, stdin);
  raw();
  noecho();
  nonl();
  start_color();
  Pairs pairs;
  bkgdset(static_cast<chtype>(COLOR_PAIR(pairs.of(commonestBlank(frames[0])))) | ' ');
  std::ofstream times(argv[2]);
  char key;
  for (const ReplayFrame& frame : frames) {
    if (read(STDIN_FILENO, &key, 1) != 1) break;
    const auto start = std::chrono::steady_clock::now();
    draw(frame, pairs);
    refresh();
    const auto took = std::chrono::steady_clock::now() - start;
    times << std::chrono::duration_cast<std::chrono::nanoseconds>(took).count() << std::endl;
  }
  while (read(STDIN_FILENO, &key, 1) == 1) {
  }
  return 0;
}
