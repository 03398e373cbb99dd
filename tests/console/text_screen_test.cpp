#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/program_end.h"
#include "runtime/run_error.h"
#include "support/screen_cells.h"

namespace {

// Keeps what the screen last handed over, and counts presents and bells.
class RecordingDisplay : public ScreenDisplay {
 public:
  // The cursor part of a frame, copied so that a test can read it after present has returned.
  struct Cursor {
    bool visible;
    CursorShape shape;
    int row;
    int column;
  };

  int presents = 0;
  int bells = 0;
  // Empty until the first present; dereferencing it earlier is undefined, so assert that it holds
  // a value first.
  std::optional<Cursor> lastCursor;

  void present(const ScreenFrame& frame) override {
    ++presents;
    lastCursor =
        Cursor{frame.cursorVisible, frame.cursorShape, frame.cursorRow, frame.cursorColumn};
  }
  void ringBell() override { ++bells; }
};

struct TextScreenTest : testing::Test {
  RecordingDisplay display;
  // Must stay below display: members are built in declaration order and destroyed in reverse, so
  // the display exists before the screen and outlives it.
  TextScreen screen{display};

  std::string rowText(int row) const { return textAt(screen.cells(), row, 1, kScreenColumns); }

  // Every row gets its own letter, so that moved rows can be told apart.
  void fillRowsWithLetters() {
    // Call this before toggleKeyRow: setPosition refuses row 25 while the key row is shown. Each
    // row is printed without a line end, which would scroll the area at the bottom. The print
    // cursor is left at 25, 81.
    for (int row = 1; row <= kScreenRows; ++row) {
      screen.setPosition(row, 1);
      screen.printText(std::string(80, static_cast<char>('A' + row - 1)), false);
    }
  }

  void expectPrintCursor(int row, int column) const {
    EXPECT_EQ(screen.printRow(), row);
    EXPECT_EQ(screen.printColumn(), column);
  }

  void expectRowAttribute(int row, std::uint8_t attribute) const {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(attributeAt(screen.cells(), row, column), attribute) << row << "," << column;
    }
  }

  // Fails both when the operation returns normally and when the RunError has another code. That
  // the state is unchanged is for the caller to check.
  void expectIllegalFunctionCall(void (TextScreen::*operation)(int, int), int a, int b) {
    try {
      (screen.*operation)(a, b);
      ADD_FAILURE() << "accepted " << a << ", " << b;
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), static_cast<int>(ErrorCode::IllegalFunctionCall));
    }
  }
};

// The count must not be negative: the cast would turn it into a huge size and std::string would
// throw.
std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The line end uses up the pending move instead of adding a second one, so the cursor stands at 4,
// 1 and not at 5, 1.
TEST_F(TextScreenTest, EightyCharactersAndALineEndLeaveNoBlankRow) {
  screen.setPosition(3, 1);
  screen.printText(std::string(80, 'a'), true);
  expectPrintCursor(4, 1);
  screen.printText("b", false);
  EXPECT_EQ(rowText(3), std::string(80, 'a'));
  EXPECT_EQ(rowText(4), "b" + blanks(79));
}

TEST_F(TextScreenTest, AFullRowWaitsForTheNextCharacterBeforeMovingDown) {
  screen.setPosition(3, 1);
  screen.printText(std::string(80, 'a'), false);
  expectPrintCursor(3, 81);
  // The pending move is carried out first, to 4, 1, and then the character is written, which
  // leaves column 2.
  screen.putChar('b');
  expectPrintCursor(4, 2);
  EXPECT_EQ(rowText(3), std::string(80, 'a'));
  EXPECT_EQ(rowText(4), "b" + blanks(79));
}

TEST_F(TextScreenTest, SetPositionCancelsThePendingMove) {
  screen.setPosition(3, 1);
  screen.printText(std::string(80, 'a'), false);
  screen.setPosition(10, 5);
  screen.printText("b", false);
  EXPECT_EQ(rowText(4), blanks(80));
  EXPECT_EQ(characterAt(screen.cells(), 10, 5), 'b');
  expectPrintCursor(10, 6);
}

// From column 78 three cells are left. Four characters go down whole rather than being split;
// three stay and leave the row full.
TEST_F(TextScreenTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  screen.setPosition(3, 78);
  screen.printText("abcd", false);
  EXPECT_EQ(rowText(3), blanks(80));
  EXPECT_EQ(rowText(4), "abcd" + blanks(76));
  expectPrintCursor(4, 5);

  screen.setPosition(6, 78);
  screen.printText("abc", false);  // exactly the cells left
  EXPECT_EQ(rowText(6), blanks(77) + "abc");
  expectPrintCursor(6, 81);
}

// 100 characters fit on no row, so the rule that keeps an item whole gives way: 80 go on row 3, 20
// on row 4.
TEST_F(TextScreenTest, AnItemLongerThanARowWrapsFromColumnOne) {
  std::string text(80, 'a');
  text += std::string(20, 'b');
  screen.setPosition(3, 1);
  screen.printText(text, false);
  EXPECT_EQ(rowText(3), std::string(80, 'a'));
  EXPECT_EQ(rowText(4), std::string(20, 'b') + blanks(60));
  expectPrintCursor(4, 21);
}

// Eight pairs of 4 + 6 characters make 80. A fit check off by one would push the last item down
// and leave a gap in row 3.
TEST_F(TextScreenTest, TenColumnItemsFillARowExactly) {
  screen.setPosition(3, 1);
  for (int pair = 0; pair < 8; ++pair) {
    screen.printText("abcd", false);
    screen.printText("efghij", false);
  }
  screen.printText("k", false);
  std::string row;
  for (int pair = 0; pair < 8; ++pair) row += "abcdefghij";
  EXPECT_EQ(rowText(3), row);
  EXPECT_EQ(rowText(4), "k" + blanks(79));
}

TEST_F(TextScreenTest, AnEmptyTextWithALineEndIsOneLineEnd) {
  screen.setPosition(3, 1);
  screen.printText(std::string(80, 'a'), false);
  screen.printText("", true);
  expectPrintCursor(4, 1);

  fillRowsWithLetters();
  screen.setPosition(6, 1);
  // A line end moves the cursor only; the rest of the row keeps its letters.
  screen.printText("", true);
  expectPrintCursor(7, 1);
  EXPECT_EQ(rowText(6), std::string(80, 'F'));

  screen.setPosition(8, 80);
  screen.printText("x", false);
  // With nothing to write and no line end, the pending move must stay pending.
  screen.printText("", false);
  expectPrintCursor(8, 81);
}

// Rows 2 to 24 move up by one, so row r then holds the letter 'A' + r. The freed row takes the
// current attribute, 1 * 16 + 14 = 0x1E. Row 25 lies outside the scrolled area and keeps both its
// text and its attribute.
TEST_F(TextScreenTest, ALineEndOnTheBottomRowScrollsRowsOneToTwentyFour) {
  fillRowsWithLetters();
  screen.setColor(14, 1);
  screen.setPosition(24, 10);
  screen.lineEnd();
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(rowText(row), std::string(80, static_cast<char>('A' + row))) << row;
  }
  EXPECT_EQ(rowText(24), blanks(80));
  expectRowAttribute(24, 0x1E);
  EXPECT_EQ(rowText(25), std::string(80, 'Y'));
  expectRowAttribute(25, 0x07);
  expectPrintCursor(24, 1);
}

// There is no row below 25, so the cursor goes back up to row 24, the bottom of the scrolled area.
TEST_F(TextScreenTest, ALineEndOnRowTwentyFiveScrollsTheAreaAboveIt) {
  fillRowsWithLetters();
  screen.setPosition(25, 40);
  screen.lineEnd();
  EXPECT_EQ(rowText(1), std::string(80, 'B'));
  EXPECT_EQ(rowText(24), blanks(80));
  EXPECT_EQ(rowText(25), std::string(80, 'Y'));
  expectPrintCursor(24, 1);
}

TEST_F(TextScreenTest, AFullBottomRowScrollsOnlyWithTheNextCharacter) {
  fillRowsWithLetters();
  screen.setPosition(24, 1);
  screen.printText(std::string(80, 'z'), false);
  // Still "A" in row 1: filling the bottom row does not scroll until another character needs the
  // space.
  EXPECT_EQ(rowText(1), std::string(80, 'A'));
  screen.putChar('!');
  EXPECT_EQ(rowText(1), std::string(80, 'B'));
  EXPECT_EQ(rowText(23), std::string(80, 'z'));
  EXPECT_EQ(rowText(24), "!" + blanks(79));
  expectPrintCursor(24, 2);
}

TEST_F(TextScreenTest, PrintNumberWritesItsTextAndATrailingBlankAsOneItem) {
  fillRowsWithLetters();
  screen.setPosition(3, 76);  // " 6143 " needs 6 cells, 5 are left
  screen.printNumber(6143.0f, false);
  EXPECT_EQ(rowText(3), std::string(80, 'C'));
  EXPECT_EQ(rowText(4).substr(0, 7), " 6143 D");
  expectPrintCursor(4, 7);

  screen.setPosition(6, 75);
  screen.printNumber(-1.0f, true);
  // Index 72 is column 73: two old letters, then "-1 " in columns 75 to 77, then the last three
  // old letters.
  EXPECT_EQ(rowText(6).substr(72), "FF-1 FFF");
  expectPrintCursor(7, 1);
}

TEST_F(TextScreenTest, PutCharStoresEveryCodeAsItIs) {
  screen.setColor(3, 1);
  screen.setPosition(2, 1);
  for (int code : {0, 7, 10, 13, 27, 255}) screen.putChar(static_cast<std::uint8_t>(code));
  const int expected[] = {0, 7, 10, 13, 27, 255};
  for (int column = 1; column <= 6; ++column) {
    EXPECT_EQ(characterAt(screen.cells(), 2, column), expected[column - 1]);
    EXPECT_EQ(attributeAt(screen.cells(), 2, column), 0x13);
  }
  expectPrintCursor(2, 7);
  EXPECT_EQ(display.bells, 0);
  screen.beep();
  EXPECT_EQ(display.bells, 1);
}

struct TabCase {
  int startColumn;  // 81: the row is full
  int target;
  // Each case starts on row 5, so 6 means that tabTo had to go down a row first.
  int endRow;
  int endColumn;
};

TEST_F(TextScreenTest, TabToWritesBlanksUpToTheTargetColumn) {
  const TabCase cases[] = {
      {1, 22, 5, 22},  {10, 5, 6, 5},     {1, 0, 5, 1},      {1, 1, 5, 1},
      {1, 81, 5, 1},   {3, -5, 6, 1},     {81, 10, 6, 10},   {1, 80, 5, 80},
      {20, 20, 5, 20}, {1, 32767, 5, 47}, {1, -32768, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tabTo(" << c.target << ") at " << c.startColumn);
    fillRowsWithLetters();
    screen.setColor(0, 7);
    if (c.startColumn == 81) {
      screen.setPosition(5, 1);
      screen.printText(std::string(80, 'E'), false);
    } else {
      screen.setPosition(5, c.startColumn);
    }
    screen.tabTo(c.target);
    expectPrintCursor(c.endRow, c.endColumn);
    char rowLetter = static_cast<char>('A' + c.endRow - 1);
    int firstBlank = c.endRow == 5 ? c.startColumn : 1;
    std::string expected = std::string(static_cast<std::size_t>(firstBlank - 1), rowLetter) +
                           blanks(c.endColumn - firstBlank) +
                           std::string(static_cast<std::size_t>(81 - c.endColumn), rowLetter);
    EXPECT_EQ(rowText(c.endRow), expected);
    for (int column = firstBlank; column < c.endColumn; ++column) {
      EXPECT_EQ(attributeAt(screen.cells(), c.endRow, column), 0x70) << column;
    }
    if (c.endRow == 6) {
      EXPECT_EQ(rowText(5), std::string(80, 'E'));
    }
  }
}

TEST_F(TextScreenTest, ClearBlanksEveryCellInTheCurrentAttribute) {
  fillRowsWithLetters();
  screen.setColor(0, 2);
  screen.clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(rowText(row), blanks(80)) << row;
    expectRowAttribute(row, 0x20);
  }
  expectPrintCursor(1, 1);
}

// The expected key row: ten fields of eight columns, each starting with its number. Field n starts
// at index 8 * n - 8, so 9 is at 64; "10" takes two characters at 72 and is placed separately.
std::string keyRow() {
  std::string row = blanks(80);
  for (int field = 1; field <= 9; ++field) row[8 * field - 8] = static_cast<char>('0' + field);
  row.replace(72, 2, "10");
  return row;
}

TEST_F(TextScreenTest, ClearWhileTheKeyRowIsShownRedrawsIt) {
  fillRowsWithLetters();
  screen.toggleKeyRow();
  // A row takes 80 * 2 = 160 bytes, so this offset is the character at 25, 1. Spoiling it proves
  // that clear draws the key row anew instead of skipping it.
  screen.setCellAttribute(24 * 160, '#');
  screen.setColor(7, 1);
  screen.clear();
  EXPECT_EQ(rowText(24), blanks(80));
  EXPECT_EQ(rowText(25), keyRow());
  expectRowAttribute(25, 0x17);
}

// Removing the key row blanks it in the color set by then, 0x07, not in the one it was drawn with.
// The letters it covered do not come back.
TEST_F(TextScreenTest, ToggleKeyRowDrawsAndRemovesTheKeyRowInTheCurrentAttribute) {
  fillRowsWithLetters();
  screen.setPosition(7, 33);
  screen.setColor(14, 4);
  screen.toggleKeyRow();
  EXPECT_TRUE(screen.keyRowShown());
  EXPECT_EQ(rowText(25), keyRow());
  expectRowAttribute(25, 0x4E);
  expectPrintCursor(7, 33);

  screen.setColor(7, 0);
  screen.toggleKeyRow();
  EXPECT_FALSE(screen.keyRowShown());
  EXPECT_EQ(rowText(25), blanks(80));
  expectRowAttribute(25, 0x07);
  EXPECT_EQ(rowText(24), std::string(80, 'X'));
  expectPrintCursor(7, 33);
}

struct ColorCase {
  int foreground;
  int background;
  std::uint8_t attribute;
};

TEST_F(TextScreenTest, SetColorGivesTheAttributeOfThePrintedCells) {
  const ColorCase cases[] = {{14, 4, 0x4E},  {16, 0, 0x80}, {7, 8, 0x07},
                             {31, 15, 0xFF}, {0, 2, 0x20},  {0, 0, 0x00}};
  screen.setPosition(1, 1);
  for (const auto& c : cases) {
    screen.setColor(c.foreground, c.background);
    EXPECT_EQ(screen.attribute(), c.attribute) << c.foreground << " on " << c.background;
    screen.printText("x", false);
    EXPECT_EQ(attributeAt(screen.cells(), 1, screen.printColumn() - 1), c.attribute);
  }
  EXPECT_EQ(attributeAt(screen.cells(), 1, 1), 0x4E);  // cells already written keep theirs
}

TEST_F(TextScreenTest, SetColorOutOfRangeFailsAndKeepsTheColor) {
  screen.setColor(14, 4);
  const int bad[][2] = {{32, 0}, {7, 16}, {-1, 0}, {7, -1}, {256, 0}, {7, 256}};
  for (const auto& colors : bad) {
    expectIllegalFunctionCall(&TextScreen::setColor, colors[0], colors[1]);
  }
  EXPECT_EQ(screen.attribute(), 0x4E);
  screen.setPosition(2, 1);
  screen.printText("x", false);
  EXPECT_EQ(attributeAt(screen.cells(), 2, 1), 0x4E);
}

TEST_F(TextScreenTest, SetPositionOutOfRangeFailsAndKeepsThePrintCursor) {
  screen.setPosition(25, 1);
  expectPrintCursor(25, 1);
  screen.setPosition(3, 1);
  screen.printText(std::string(80, 'a'), false);  // leaves the move pending
  // Column 81 is refused although printColumn can report it, so a cursor saved on a full row
  // cannot be restored with setPosition.
  const int bad[][2] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, 1}, {1, 256}, {256, 1}};
  for (const auto& place : bad) {
    expectIllegalFunctionCall(&TextScreen::setPosition, place[0], place[1]);
  }
  // The refused calls did not cancel the pending move either.
  expectPrintCursor(3, 81);

  screen.toggleKeyRow();
  expectIllegalFunctionCall(&TextScreen::setPosition, 25, 1);
  expectPrintCursor(3, 81);
  screen.setPosition(24, 80);
  expectPrintCursor(24, 80);
}

TEST_F(TextScreenTest, SetCellAttributeChangesOnlyThatByte) {
  fillRowsWithLetters();
  screen.setColor(3, 0);
  screen.setPosition(9, 9);
  CellBuffer before = screen.cells();
  screen.setCellAttribute(169, 0x20);
  EXPECT_EQ(attributeAt(screen.cells(), 2, 5), 0x20);
  EXPECT_EQ(characterAt(screen.cells(), 2, 5), 'B');
  CellBuffer after = screen.cells();
  after[169] = before[169];
  EXPECT_EQ(after, before);
  expectPrintCursor(9, 9);
  EXPECT_EQ(screen.attribute(), 0x03);

  screen.setCellAttribute(2719, 0x20);
  EXPECT_EQ(attributeAt(screen.cells(), 17, 80), 0x20);
  screen.setCellAttribute(0, '#');  // an even offset is a character
  EXPECT_EQ(characterAt(screen.cells(), 1, 1), '#');

  screen.setPosition(2, 5);
  screen.printText("z", false);  // printing replaces both bytes
  EXPECT_EQ(characterAt(screen.cells(), 2, 5), 'z');
  EXPECT_EQ(attributeAt(screen.cells(), 2, 5), 0x03);
}

TEST_F(TextScreenTest, ShowCursorPlacesTheCursorAtThePrintCursorInTheAskedShape) {
  EXPECT_FALSE(screen.cursorVisible());
  screen.setPosition(12, 40);
  screen.showCursor(false);
  screen.present();
  ASSERT_TRUE(display.lastCursor);
  EXPECT_TRUE(display.lastCursor->visible);
  EXPECT_EQ(display.lastCursor->shape, CursorShape::BottomLine);
  EXPECT_EQ(display.lastCursor->row, 12);
  EXPECT_EQ(display.lastCursor->column, 40);

  screen.printText("abc", false);
  screen.showCursor(true);
  screen.present();
  EXPECT_EQ(display.lastCursor->shape, CursorShape::LowerHalf);
  EXPECT_EQ(display.lastCursor->column, 43);

  screen.hideCursor();
  screen.present();
  EXPECT_FALSE(display.lastCursor->visible);
  EXPECT_FALSE(screen.cursorVisible());
  // Equal to the explicit calls above: printing and showing or hiding the cursor do not present by
  // themselves.
  EXPECT_EQ(display.presents, 3);
}

// The print cursor is at 12, 81, a column the display does not have, so the frame gives the place
// after the pending move.
TEST_F(TextScreenTest, ACursorShownOnAFullRowStandsWhereTheNextCharacterGoes) {
  screen.setPosition(12, 1);
  screen.printText(std::string(80, 'a'), false);
  screen.showCursor(false);
  screen.present();
  EXPECT_EQ(display.lastCursor->row, 13);
  EXPECT_EQ(display.lastCursor->column, 1);
}

TEST_F(TextScreenTest, FinishRemovesTheKeyRowAndShowsTheCursor) {
  fillRowsWithLetters();
  screen.setPosition(5, 1);
  screen.showCursor(true);
  screen.toggleKeyRow();
  screen.setColor(0, 7);
  screen.finish();
  EXPECT_FALSE(screen.keyRowShown());
  EXPECT_EQ(rowText(25), blanks(80));
  expectRowAttribute(25, 0x70);
  EXPECT_EQ(rowText(4), std::string(80, 'D'));  // the screen keeps its content
  // finish presents by itself, once, and replaces the lower-half cursor asked for earlier with the
  // bottom line.
  EXPECT_EQ(display.presents, 1);
  EXPECT_TRUE(display.lastCursor->visible);
  EXPECT_EQ(display.lastCursor->shape, CursorShape::BottomLine);
  EXPECT_EQ(display.lastCursor->row, 5);
  EXPECT_EQ(display.lastCursor->column, 1);
}

TEST_F(TextScreenTest, EndProgramShowsTheCursorBelowTheLastLinesAndEndsWithStatusZero) {
  screen.clear();
  screen.printText("first line", true);
  screen.printText("", true);
  screen.printText("second line", true);
  screen.printText("", true);
  // endProgram leaves by throwing; without this flag a normal return would skip the handler's
  // check unnoticed.
  bool ended = false;
  try {
    screen.endProgram();
  } catch (const ProgramEnd& end) {
    ended = true;
    EXPECT_EQ(end.exitStatus, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(rowText(1).substr(0, 10), "first line");
  EXPECT_EQ(rowText(3).substr(0, 11), "second line");
  ASSERT_TRUE(display.lastCursor);
  EXPECT_TRUE(display.lastCursor->visible);
  // Four line ends from row 1 lead to row 5; the empty lines count as well.
  EXPECT_EQ(display.lastCursor->row, 5);
  EXPECT_EQ(display.lastCursor->column, 1);
}

}  // namespace
