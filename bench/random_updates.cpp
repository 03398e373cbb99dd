/*
 * Draws random terminal updates for the bench: `next` paints a fresh emulated screen with 40
 * random sequences, then draws 1 to 10 more as the update and keeps the frames on either side.
 * `drawSequences` feeds each sequence to the emulator before the next is chosen, so that choice
 * can rest on the cursor's current place. `pen_`, `waitingToWrap_` and `mustMove_` carry the rest
 * of the state from sequence to sequence, and from the painting into the update.
 */
#include "random_updates.h"

#include <algorithm>
#include <array>

#include "emulated_screen.h"

namespace {

// Entry 0 here and in `kBackgrounds` must stay equal to the colours of `ScreenFrame::resetPen`,
// since `next` and `sgr` take them as the pen after a reset.
constexpr std::array<Rgb, 5> kForegrounds{
    {{240, 240, 240}, {170, 170, 170}, {0, 0, 0}, {0, 170, 170}, {255, 255, 85}}};
constexpr std::array<Rgb, 5> kBackgrounds{
    {{0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {170, 170, 170}, {170, 0, 0}}};
constexpr std::array<char, 6> kCharacters{'a', 'b', ' ', ' ', '7', 'x'};
constexpr char kEscape = '\x1b';

std::string number(int value) { return std::to_string(value); }

// "\e[nX" and the like, the count left out at random when it is 1.
std::string step(int count, char final, bool leaveOut) {
  return std::string{kEscape, '['} + (count == 1 && leaveOut ? "" : number(count)) + final;
}

// Gives the colour cube's index for a level of 0, 95, 135, 175, 215 or 255, and -1 for those
// between: 135 gives (135 - 55) / 40 = 2, 170 gives -1.
int cubeIndex(int level) {
  if (level == 0) return 0;
  return level >= 95 && (level - 95) % 40 == 0 ? (level - 55) / 40 : -1;
}

}  // namespace

RandomUpdates::RandomUpdates(unsigned seed, int rows, int columns)
    : random_(seed),
      rows_(rows),
      columns_(columns),
      pen_{kForegrounds[0], kBackgrounds[0], false, false} {}

int RandomUpdates::pick(int count) {
  return static_cast<int>(random_() % static_cast<unsigned>(count));
}

RandomUpdate RandomUpdates::next() {
  for (;;) {
    EmulatedScreen screen(rows_, columns_);
    // The emulator is new on each attempt, so the pen and the flags start again too; `random_`
    // goes on, so a retry draws something else.
    pen_ = {kForegrounds[0], kBackgrounds[0], false, false};
    waitingToWrap_ = false;
    mustMove_ = false;
    std::vector<Repeat> drawnRepeats;
    const std::string drawn = drawSequences(screen, 40, &drawnRepeats);
    RandomUpdate sample;
    sample.before = screen.frame();
    std::vector<Repeat> repeats;
    sample.bytes = drawSequences(screen, 1 + pick(10), &repeats);
    sample.after = screen.frame();
    if (repeatsShowAfterwards(drawn, sample, repeats)) return sample;
  }
}

std::string RandomUpdates::drawSequences(EmulatedScreen& screen, int count,
                                         std::vector<Repeat>* repeats) {
  std::string bytes;
  for (int index = 0; index < count; ++index) {
    const std::string next =
        sequence(screen.cursorRow(), screen.cursorColumn(), repeats, bytes.size());
    screen.feed(next);
    bytes += next;
  }
  return bytes;
}

std::string RandomUpdates::sequence(int row, int column, std::vector<Repeat>* repeats,
                                    std::size_t offset) {
  // In ten draws, one is an SGR, two are moves, two plain characters, one a repeat, three erases
  // and one the cursor's look; `mustMove_` leaves only a move.
  const int kind = mustMove_ ? 1 : pick(10);
  if (kind == 0) return sgr();
  if (kind <= 2) return move(row, column);
  if (kind <= 5) return characters(row, column, kind == 5, repeats, offset);
  if (kind <= 8) return erase();
  return cursorLook();
}

// To one of a few pens: by the parts that differ, or by a reset and the parts the reset does
// not give, with each colour in 24 bits or as its fixed palette entry.
std::string RandomUpdates::sgr() {
  const Pen to{kForegrounds[static_cast<std::size_t>(pick(5))],
               kBackgrounds[static_cast<std::size_t>(pick(5))], pick(5) == 0, false};
  const Pen reset{kForegrounds[0], kBackgrounds[0], false, false};
  const bool resets = pick(2) == 0;
  // This may refer to `pen_` itself, so `pen_` must not be assigned until the comparisons below
  // are done.
  const Pen& from = resets ? reset : pen_;
  std::vector<std::string> parameters;
  if (resets) parameters.push_back(pick(2) == 0 ? "" : "0");
  const auto colour = [&](const char* kind, Rgb value) {
    const int red = cubeIndex(value.red), green = cubeIndex(value.green),
              blue = cubeIndex(value.blue);
    if (red >= 0 && green >= 0 && blue >= 0 && pick(2) == 0) {
      return std::string(kind) + ";5;" + number(16 + 36 * red + 6 * green + blue);
    }
    return std::string(kind) + ";2;" + number(value.red) + ";" + number(value.green) + ";" +
           number(value.blue);
  };
  if (to.foreground != from.foreground) parameters.push_back(colour("38", to.foreground));
  if (to.background != from.background) parameters.push_back(colour("48", to.background));
  if (to.bold != from.bold) parameters.push_back(to.bold ? "1" : "22");
  pen_ = to;
  // Nothing differs, so nothing may be sent: "\e[m" would reset the pen. With a reset the list is
  // not empty, as it holds at least the reset's own parameter.
  if (parameters.empty()) return "";
  std::string bytes{kEscape, '['};
  for (std::size_t index = 0; index < parameters.size(); ++index) {
    bytes += (index > 0 ? ";" : "") + parameters[index];
  }
  return bytes + "m";
}

// Any of the moves, staying on the screen and never scrolling.
std::string RandomUpdates::move(int row, int column) {
  waitingToWrap_ = false;
  mustMove_ = false;
  const int toRow = 1 + pick(rows_);
  const int toColumn = 1 + pick(columns_);
  const bool leaveOut = pick(2) == 0;
  switch (pick(12)) {
    case 0: {
      std::string bytes{kEscape, '['};
      if (toRow != 1 || !leaveOut) bytes += number(toRow);
      if (toColumn != 1) bytes += ";" + number(toColumn);
      return bytes + "H";
    }
    case 1:
      return step(toRow, 'd', leaveOut);
    case 2:
      return step(toColumn, 'G', leaveOut);
    case 3:
      // From row 5 the distance is 1 to 4, so the cursor gets to row 1 at most; the check also
      // keeps `pick` from a count of 0.
      if (row > 1) return step(1 + pick(row - 1), 'A', leaveOut);
      break;
    case 4:
      if (row < rows_) return step(1 + pick(rows_ - row), 'B', leaveOut);
      break;
    case 5:
      if (column < columns_) return step(1 + pick(columns_ - column), 'C', leaveOut);
      break;
    case 6:
      if (column > 1) return step(1 + pick(column - 1), 'D', leaveOut);
      break;
    case 7:
      if (row < rows_) return step(1 + pick(rows_ - row), 'E', leaveOut);
      break;
    case 8:
      if (row > 1) return step(1 + pick(row - 1), 'F', leaveOut);
      break;
    case 9:
      if (row < rows_) return "\n";
      break;
    case 10:
      if (column > 1) return "\b";
      break;
    default:
      // "\eM" on the top row would scroll, as "\n" would on the bottom one, so each needs room; a
      // move without room becomes "\r".
      if (row > 1) return std::string{kEscape, 'M'};
      if (row < rows_) return std::string{kEscape, 'E'};
  }
  return "\r";
}

// A few characters, or one repeated ("\e[nb"), which the emulator stops at the row's end.
std::string RandomUpdates::characters(int row, int column, bool repeated,
                                      std::vector<Repeat>* repeats, std::size_t offset) {
  // The cell, counted from 0, that the next character lands in. With 80 columns, row 2 and column
  // 80 give 159, or 160, the start of row 3, when a wrap is waiting.
  int landing = waitingToWrap_ ? row * columns_ : (row - 1) * columns_ + column - 1;
  if (landing >= rows_ * columns_) {
    mustMove_ = true;
    return "";
  }
  std::string bytes(1, kCharacters[static_cast<std::size_t>(pick(6))]);
  const int toRowEnd = columns_ - 1 - landing % columns_;
  if (repeated && toRowEnd >= 1) {
    int count = 1 + pick(2 * columns_);
    // The emulator waits to wrap after a repeat that ends one short of the row's end.
    if (count == toRowEnd - 1) ++count;
    bytes += step(count, 'b', pick(2) == 0);
    // The count may run past the row's end: with 9 cells left, a count of 30 fills 9, and 9 is
    // recorded.
    repeats->push_back({offset, std::min(count, toRowEnd)});
    landing += std::min(count, toRowEnd);
  } else {
    // Up to 3 more, which may wrap but not pass the screen's last cell: landing there leaves
    // `pick(1)`, which is 0.
    const int more = pick(std::min(rows_ * columns_ - landing, 4));
    for (int index = 0; index < more; ++index)
      bytes += kCharacters[static_cast<std::size_t>(pick(6))];
    landing += more;
  }
  // `landing` is now the last cell written. In the last column the wrap is held back until the
  // next character.
  waitingToWrap_ = landing % columns_ == columns_ - 1;
  mustMove_ = landing == rows_ * columns_ - 1;
  return bytes;
}

std::string RandomUpdates::erase() {
  mustMove_ = true;  // whether the cursor still waits to wrap is left to a move
  static constexpr std::array<const char*, 6> kErases{"[K", "[1K", "[2K", "[J", "[1J", "[2J"};
  const int which = pick(8);
  if (which >= 6) return step(1 + pick(columns_), 'X', pick(2) == 0);
  return std::string(1, kEscape) + kErases[static_cast<std::size_t>(which)];
}

std::string RandomUpdates::cursorLook() {
  switch (pick(3)) {
    case 0:
      return std::string{kEscape} + "[?25h";
    case 1:
      return std::string{kEscape} + "[?25l";
    default:
      return std::string{kEscape, '['} + number(pick(7)) + " q";
  }
}

// Each repeat written as marks instead must leave exactly as many cells otherwise.
bool RandomUpdates::repeatsShowAfterwards(const std::string& screen, const RandomUpdate& sample,
                                          const std::vector<Repeat>& repeats) const {
  for (const Repeat& repeat : repeats) {
    // The search starts past the repeated character, which can itself be 'b'.
    const std::size_t end = sample.bytes.find('b', repeat.at + 1);
    // 'Q' is not among `kCharacters`, so each cell of the repeat still on show differs: "a\e[3b"
    // becomes "aQQQ" and 3 cells must differ. With "\e[2K" after it none would, and the update is
    // refused.
    const std::string marked = sample.bytes.substr(0, repeat.at + 1) +
                               std::string(static_cast<std::size_t>(repeat.cells), 'Q') +
                               sample.bytes.substr(end + 1);
    EmulatedScreen other(rows_, columns_);
    other.feed(screen);
    other.feed(marked);
    const ScreenFrame shown = other.frame();
    int differing = 0;
    for (std::size_t cell = 0; cell < shown.cells.size(); ++cell) {
      if (!looksAlike(shown.cells[cell], sample.after.cells[cell])) ++differing;
    }
    if (differing != repeat.cells) return false;
  }
  return true;
}
