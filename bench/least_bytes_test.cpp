#include "least_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "support/case_name.h"

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{170, 170, 170};
constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kWhite{240, 240, 240};

// A screen of blanks, grey on black, with the pen the same and the cursor hidden at the top
// left; a reset gives white on black.
ScreenFrame blankFrame(int rows = 4, int columns = 10) {
  ScreenFrame frame;
  frame.rows = rows;
  frame.columns = columns;
  CellLook blank;
  blank.characters[0] = U' ';
  blank.foreground = kGrey;
  blank.background = kBlack;
  frame.cells.assign(static_cast<std::size_t>(rows * columns), blank);
  frame.pen = {kGrey, kBlack, false, false};
  frame.resetPen = {kWhite, kBlack, false, false};
  frame.cursorVisible = false;
  return frame;
}

CellLook& cellAt(ScreenFrame& frame, int row, int column) {
  return frame.cells[static_cast<std::size_t>((row - 1) * frame.columns + column - 1)];
}

void put(ScreenFrame& frame, int row, int column, std::u32string_view text) {
  for (char32_t c : text) cellAt(frame, row, column++).characters[0] = c;
}

struct LeastBytesCase {
  const char* name;
  std::function<void(ScreenFrame& before, ScreenFrame& after)> change;
  std::size_t expected;
};

void PrintTo(const LeastBytesCase& c, std::ostream* out) { *out << c.name; }

class LeastBytesTest : public ::testing::TestWithParam<LeastBytesCase> {};

TEST_P(LeastBytesTest, CountsTheShortestUpdate) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  GetParam().change(before, after);
  EXPECT_EQ(leastUpdateBytes(before, after), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, LeastBytesTest,
    ::testing::Values(
        LeastBytesCase{"NothingChanged", [](ScreenFrame&, ScreenFrame&) {}, 0},
        LeastBytesCase{"CharacterUnderTheCursor",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 1, 1, U"x"); }, 1},
        // "\e[3;7H" and the character take 7; the bound lets the 26 cells before it be
        // passed by one repeated character, "\e[26b", rewritten later.
        LeastBytesCase{"CharacterElsewhere",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 3, 7, U"x"); }, 6},
        // Two line feeds are shorter than "\e[3H" (column 1 needs no number) or "\e[2B".
        LeastBytesCase{"StartOfARow",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 3, 1, U"ab"); }, 4},
        // A line feed keeps the column.
        LeastBytesCase{"RowBelow",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 2, 1, U"a"); }, 2},
        // "\e[38;2;0;0;170m" then the character.
        LeastBytesCase{"NewForeground",
                       [](ScreenFrame&, ScreenFrame& after) {
                         put(after, 1, 1, U"x");
                         cellAt(after, 1, 1).foreground = kBlue;
                       },
                       16},
        // A blank shows no foreground: only its background counts.
        LeastBytesCase{"BlankWithOtherForeground",
                       [](ScreenFrame&, ScreenFrame& after) {
                         cellAt(after, 1, 4).foreground = kBlue;
                       },
                       0},
        // The three blanks before it rewritten, "\e[48;2;0;0;170m", then the blank: 19. The
        // bound counts the background set and, as the blank may be erased, either an erase
        // (3) or the blank written alone (1) after a move (a byte at least): the write.
        LeastBytesCase{"BlankWithOtherBackground",
                       [](ScreenFrame&, ScreenFrame& after) {
                         cellAt(after, 1, 4).background = kBlue;
                       },
                       15 + 1 + 1},
        // Rewriting the two unchanged cells between the runs is shorter than "\e[2C".
        LeastBytesCase{"ShortGapRewritten",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 1, 1, U"a  b"); }, 4},
        // "\e[5C" is shorter than rewriting five cells.
        LeastBytesCase{"LongGapMovedOver",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 1, 1, U"a     b"); },
                       1 + 4 + 1},
        // "\e[9C" a b takes 6, b wrapping to the next row. The bound lets b be written first
        // after a line feed and a reached from it by a single byte.
        LeastBytesCase{"RunWrapsIntoTheNextRow",
                       [](ScreenFrame&, ScreenFrame& after) {
                         put(after, 1, 10, U"a");
                         put(after, 2, 1, U"b");
                       },
                       1 + 1 + 1 + 1},
        // "x" then "\e[9b" repeats it.
        LeastBytesCase{"RepeatedCharacter",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 1, 1, U"xxxxxxxxxx"); },
                       1 + 4},
        // "\e[48;2;0;0;170m" then "\e[8X" erases eight cells to it: 19. An erase within the
        // row that stops short of its end takes 4 bytes or more.
        LeastBytesCase{"ErasedBlanks",
                       [](ScreenFrame&, ScreenFrame& after) {
                         for (int column = 1; column <= 8; ++column) {
                           cellAt(after, 1, column).background = kBlue;
                         }
                       },
                       15 + 4},
        // U+2588 is three bytes in UTF-8.
        LeastBytesCase{"WideEncoding",
                       [](ScreenFrame&, ScreenFrame& after) { put(after, 1, 1, U"\u2588"); }, 3},
        // A line feed and the blank at 2,1 written again reach 2,2; writing "x" leaves the
        // writing position at 2,3; the cursor then goes back to 2,2 with a backspace and is
        // shown with "\e[?25h".
        LeastBytesCase{"CursorShownOnTheChange",
                       [](ScreenFrame&, ScreenFrame& after) {
                         put(after, 2, 2, U"x");
                         after.cursorVisible = true;
                         after.cursorRow = 2;
                         after.cursorColumn = 2;
                       },
                       2 + 1 + 1 + 6},
        // Black is entry 16 of the 256 colours: "\e[38;5;16m" is shorter than the 24-bit form.
        LeastBytesCase{"BlackAsAFixedPaletteEntry",
                       [](ScreenFrame&, ScreenFrame& after) {
                         put(after, 1, 1, U"x");
                         cellAt(after, 1, 1).foreground = kBlack;
                       },
                       3 + 7 + 1},
        // Two backspaces from where the cursor stands.
        LeastBytesCase{"BackspacesToTheLeft",
                       [](ScreenFrame& before, ScreenFrame& after) {
                         before.cursorColumn = 5;
                         put(after, 1, 3, U"x");
                       },
                       2 + 1},
        // The cursor stays hidden: where it ends up does not matter.
        LeastBytesCase{"HiddenCursorNotPlaced",
                       [](ScreenFrame&, ScreenFrame& after) {
                         after.cursorRow = 4;
                         after.cursorColumn = 9;
                       },
                       0}),
    OwnName());

TEST(LeastBytes, OneSequenceSetsTheCursorShapeAndBlinking) {
  ScreenFrame before = blankFrame();
  before.cursorVisible = true;
  ScreenFrame after = before;
  after.cursorShape = 2;
  after.cursorBlinking = !before.cursorBlinking;
  EXPECT_EQ(leastUpdateBytes(before, after), 5u);  // "\e[4 q"
  after.cursorVisible = false;
  EXPECT_EQ(leastUpdateBytes(before, after), 6u);  // a hidden cursor needs only "\e[?25l"
}

// A blank that needs a new background shares its sequence with the foreground of the
// character after it: "\e[38;2;0;0;170;48;2;0;0;170m" " x", 30 bytes. The bound counts the
// background set once (15), the blank and the character, and the new foreground's parameter
// with its separator (13), whichever SGR it comes in.
TEST(LeastBytes, BlankReadiesThePenForTheNextCharacter) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  put(after, 1, 1, U" x");
  for (int column : {1, 2}) cellAt(after, 1, column).background = kBlue;
  cellAt(after, 1, 2).foreground = kBlue;
  EXPECT_EQ(leastUpdateBytes(before, after), 15u + 2 + 13);
}

// Switching bold and blinking off and both colours costs more than a reset ("\e[;...m"),
// which leaves the terminal's default colours and needs only the foreground set after it:
// "\e[;38;5;16m" x.
TEST(LeastBytes, ResetWhenShorter) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  before.pen = {kBlue, kGrey, true, true};
  put(after, 1, 1, U"x");
  cellAt(after, 1, 1).foreground = kBlack;
  EXPECT_EQ(leastUpdateBytes(before, after), 2u + 1 + 7 + 1 + 1);
}

// To the terminal's default pen the reset alone: "\e[m" x.
TEST(LeastBytes, ResetToTheDefaultPen) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  before.pen = {kBlue, kGrey, false, false};
  put(after, 1, 1, U"x");
  cellAt(after, 1, 1).foreground = kWhite;
  EXPECT_EQ(leastUpdateBytes(before, after), 3u + 1);
}

// Erasing in the background the terminal has needs no SGR: "\e[K".
TEST(LeastBytes, ErasesInTheBackgroundTheTerminalHas) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  put(before, 1, 1, U"xxxxxxxxxx");
  EXPECT_EQ(leastUpdateBytes(before, after), 3u);
}

// A repeat may follow the same character written just before the cells, one that does not
// change: "x\e[9b".
TEST(LeastBytes, RepeatsTheCharacterBeforeTheChangedCells) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  put(before, 1, 1, U"x");
  put(after, 1, 1, U"xxxxxxxxxx");
  EXPECT_EQ(leastUpdateBytes(before, after), 1u + 4);
}

// One repeat may go on across a cell that does not change into the next stretch: "x\e[20b"
// takes 6. The bound counts the repeat of 21 cells (5) and no entry into the second stretch.
TEST(LeastBytes, RepeatsAcrossACellThatDoesNotChange) {
  ScreenFrame before = blankFrame(4, 30);
  ScreenFrame after = blankFrame(4, 30);
  put(before, 1, 11, U"x");
  put(after, 1, 1, U"xxxxxxxxxxxxxxxxxxxxx");
  EXPECT_EQ(leastUpdateBytes(before, after), 5u);
}

// After a character in the last column the cursor waits to wrap, shown there: "x".
TEST(LeastBytes, CursorWaitingToWrapShowsInTheLastColumn) {
  ScreenFrame before = blankFrame();
  before.cursorVisible = true;
  before.cursorColumn = 10;
  ScreenFrame after = before;
  put(after, 1, 10, U"x");
  EXPECT_EQ(leastUpdateBytes(before, after), 1u);
}

// An erase leaves the cursor where it was, so the character after erased blanks follows a
// move: the background set (15), "\e[9C" or "\e[9b" to pass the blanks (4), and the
// character; the blanks then cost nothing more, passed or repeated on the way. Written, the
// shortest takes 21: "\e[48;2;0;0;170m" " \e[8b" x.
TEST(LeastBytes, ErasedBlanksLeaveNoWriteToFollow) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  for (int column = 1; column <= 10; ++column) cellAt(after, 1, column).background = kBlue;
  put(after, 1, 10, U"x");
  EXPECT_EQ(leastUpdateBytes(before, after), 15u + 4 + 1);
}

// Each erase fills one stretch of a row, or runs over rows only to the screen's end or from its
// start: rows 2 and 4 of new blanks take an erase each (3 + 3) rather than one that would cover
// unchanged rows to be written again; with the background set: 21. The shortest update takes
// 24: "\e[48;2;0;0;170m" LF "\e[K" LF LF "\e[K".
TEST(LeastBytes, ErasesOneStretchEach) {
  ScreenFrame before = blankFrame(5, 10);
  put(before, 1, 1, U"abcdefghij");
  put(before, 3, 1, U"klmnopqrst");
  put(before, 5, 1, U"uvwxyzABCD");
  ScreenFrame after = before;
  for (const int row : {2, 4}) {
    for (int column = 1; column <= 10; ++column) cellAt(after, row, column).background = kBlue;
  }
  EXPECT_EQ(leastUpdateBytes(before, after), 15u + 3 + 3);
}

// An erase over a cell that ends up as before needs it written again afterwards: one over the
// row (3) and the character written after a move (2) cost less than two erases, "\e[4X" and
// "\e[K" after it (4 + 3).
TEST(LeastBytes, ErasesOverACellToWriteItAgain) {
  ScreenFrame before = blankFrame();
  put(before, 1, 5, U"x");
  ScreenFrame after = before;
  for (int column = 1; column <= 10; ++column) {
    if (column != 5) cellAt(after, 1, column).background = kBlue;
  }
  EXPECT_EQ(leastUpdateBytes(before, after), 15u + 3 + 2);
}

// Writing "b" first with the pen the terminal has, then going back for "a", takes
// "\e[4C" b CR "\e[38;2;170;170;170m" a: 26 bytes, fewer than screen order (40). The bound
// counts each as entered from where it is cheapest: b by passing four cells with the pen the
// terminal has, a from the start with the grey pen: 25.
TEST(LeastBytes, NoDrawingOrderGoesBelowIt) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  before.pen.foreground = kBlue;
  put(after, 1, 1, U"a");
  put(after, 1, 5, U"b");
  cellAt(after, 1, 5).foreground = kBlue;
  EXPECT_EQ(leastUpdateBytes(before, after), 2u + 4 + 19);
}

TEST(LeastBytes, StartsFromThePenTheTerminalHas) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  put(after, 1, 1, U"x");
  cellAt(after, 1, 1).foreground = kBlue;
  before.pen.foreground = kBlue;
  EXPECT_EQ(leastUpdateBytes(before, after), 1u);
}

TEST(LeastBytes, ChangesOnlyWhatDiffersInOneSequence) {
  ScreenFrame before = blankFrame();
  ScreenFrame after = blankFrame();
  put(after, 1, 1, U"xy");
  for (int column : {1, 2}) {
    cellAt(after, 1, column).foreground = kBlue;
    cellAt(after, 1, column).background = kGrey;
  }
  cellAt(after, 1, 2).bold = true;
  // "\e[38;2;0;0;170;48;2;170;170;170m" x "\e[1m" y
  EXPECT_EQ(leastUpdateBytes(before, after), 3u + 12 + 1 + 16 + 1 + 4 + 1);
}

}  // namespace
