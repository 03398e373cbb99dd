#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/scripted_key_source.h"
#include "console/text_screen.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"
#include "support/case_name.h"
#include "support/screen_cells.h"

namespace {

using namespace script;

constexpr int kPromptRow = 20;
constexpr int kTypedColumn = 20;  // behind " Go to ART file? " placed at column 3

// Keeps every frame handed over (what the user sees while a key is awaited) and counts bells.
class RecordingDisplay : public ScreenDisplay {
 public:
  struct Frame {
    CellBuffer cells;
    bool cursorVisible;
    CursorShape cursorShape;
    int cursorRow;
    int cursorColumn;

    std::string text(int row, int column, int length) const {
      return textAt(cells, row, column, length);
    }
  };

  std::vector<Frame> frames;
  int bells = 0;

  void present(const ScreenFrame& frame) override {
    frames.push_back(
        {frame.cells, frame.cursorVisible, frame.cursorShape, frame.cursorRow, frame.cursorColumn});
  }
  void ringBell() override { ++bells; }
};

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

struct KeyboardTest : testing::Test {
  RecordingDisplay display;
  TextScreen screen{display};
  ScriptedKeySource keys;

  Real inputAt(int row, int column) {
    screen.setPosition(row, column);
    Keyboard keyboard(screen, keys);
    return keyboard.inputNumber(" Go to ART file").value;
  }
  Real input() { return inputAt(kPromptRow, 3); }

  std::string text(int row, int column, int length) const {
    return textAt(screen.cells(), row, column, length);
  }
  std::string rowText(int row) const { return text(row, 1, 80); }
  std::string typedText(int length) const { return text(kPromptRow, kTypedColumn, length); }

  void expectPrintCursor(int row, int column) const {
    EXPECT_EQ(screen.printRow(), row);
    EXPECT_EQ(screen.printColumn(), column);
  }
};

// ---- pollKey ----

struct Translation {
  KeyEvent event;
  KeyString expected;
};

void PrintTo(const Translation& t, std::ostream* out) {
  *out << "{" << int(t.event.character) << ", 0x" << std::hex << int(t.event.scanCode) << "}";
}

KeyString none() { return {}; }
KeyString ext(std::uint8_t scanCode) { return KeyString::extended(scanCode); }
KeyString chr(std::uint8_t code) { return KeyString::character(code); }
Translation key(std::uint8_t character, std::uint8_t scanCode, KeyString expected) {
  return {{character, scanCode}, expected};
}

class PollKeyTranslation : public testing::TestWithParam<Translation> {};

TEST_P(PollKeyTranslation, GivesTheKeyString) {
  NoDisplay display;
  TextScreen screen(display);
  ScriptedKeySource keys({{GetParam().event}});
  Keyboard keyboard(screen, keys);
  EXPECT_EQ(keyboard.pollKey(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryKeys, PollKeyTranslation,
                         testing::Values(key(27, 0x01, chr(27)), key('a', 0x1E, chr('a')),
                                         key(3, 0x2E, chr(3)), key(13, 0x1C, chr(13)),
                                         key(128, 0, chr(128)), key(252, 0, chr(252)),
                                         key(253, 0, none()), key(254, 0, chr(254))),
                         CaseName());

// Both edges of every range of the reported set.
INSTANTIATE_TEST_SUITE_P(
    ExtendedKeys, PollKeyTranslation,
    testing::Values(key(0, 0x02, none()), key(0, 0x03, ext(0x03)), key(0, 0x04, none()),
                    key(0, 0x0E, none()), key(0, 0x0F, ext(0x0F)), key(0, 0x10, ext(0x10)),
                    key(0, 0x19, ext(0x19)), key(0, 0x1A, none()), key(0, 0x1D, none()),
                    key(0, 0x1E, ext(0x1E)), key(0, 0x26, ext(0x26)), key(0, 0x27, none()),
                    key(0, 0x2B, none()), key(0, 0x2C, ext(0x2C)), key(0, 0x32, ext(0x32)),
                    key(0, 0x33, none()), key(0, 0x3A, none()), key(0, 0x3B, ext(';')),
                    key(0, 0x44, ext(0x44)), key(0, 0x45, none()), key(0, 0x46, none()),
                    key(0, 0x47, ext('G')), key(0, 0x49, ext('I')), key(0, 0x4A, none()),
                    key(0, 0x4B, ext('K')), key(0, 0x4C, none()), key(0, 0x4D, ext('M')),
                    key(0, 0x4E, none()), key(0, 0x4F, ext('O')), key(0, 0x8C, ext(0x8C)),
                    key(0, 0x8D, none()), key(0, 0xFF, none())),
    CaseName());

INSTANTIATE_TEST_SUITE_P(GreyKeys, PollKeyTranslation,
                         testing::Values(key(0xE0, 0x48, ext('H')), key(0xE0, 0x4B, ext('K')),
                                         key(0xF0, 0x50, ext('P')), key(0xE0, 0x4C, none()),
                                         key(0xE0, 0, none())),
                         CaseName());

TEST_F(KeyboardTest, PollWithNoKeyReturnsEmptyWithoutWaiting) {
  Keyboard keyboard(screen, keys);
  EXPECT_TRUE(keyboard.pollKey().empty());
  EXPECT_EQ(keys.waits(), 0);
  EXPECT_EQ(display.frames.size(), 1u);  // presented first
}

TEST_F(KeyboardTest, PollSkipsCtrlBreakToTheKeyBehindIt) {
  keys = ScriptedKeySource({{kCtrlBreak, character('x')}, {kCtrlBreak}});
  Keyboard keyboard(screen, keys);
  EXPECT_EQ(keyboard.pollKey(), chr('x'));
  keyboard.waitForKey();
  EXPECT_TRUE(keyboard.pollKey().empty());
}

TEST_F(KeyboardTest, OtherDiscardedKeysLeaveTheKeyBehindThemForTheNextPoll) {
  keys = ScriptedKeySource({{extended(0x4C), character('x'), character(253), kHome}});
  Keyboard keyboard(screen, keys);
  EXPECT_TRUE(keyboard.pollKey().empty());
  EXPECT_EQ(keyboard.pollKey(), chr('x'));
  EXPECT_TRUE(keyboard.pollKey().empty());
  EXPECT_EQ(keyboard.pollKey(), ext('G'));
}

TEST_F(KeyboardTest, WaitForKeyPresentsThenWaitsOnTheConsoleOnly) {
  keys = ScriptedKeySource({{}, {character('x')}});
  Keyboard keyboard(screen, keys);
  keyboard.waitForKey();
  EXPECT_EQ(keys.waits(), 1);
  EXPECT_EQ(display.frames.size(), 1u);
  EXPECT_EQ(keyboard.pollKey(), chr('x'));

  ScriptedKeySource redirected = ScriptedKeySource::redirected("");
  Keyboard redirectedKeyboard(screen, redirected);
  redirectedKeyboard.waitForKey();
  EXPECT_EQ(display.frames.size(), 2u);  // only pollKey's present above
}

TEST_F(KeyboardTest, RedirectedPollGivesBytesUntranslatedThenEndsNormally) {
  keys = ScriptedKeySource::redirected(std::string("\0\xFD\x1B\xE0", 4));
  Keyboard keyboard(screen, keys);
  EXPECT_EQ(keyboard.pollKey(), chr(0));
  EXPECT_EQ(keyboard.pollKey(), chr(253));
  EXPECT_EQ(keyboard.pollKey(), chr(27));
  EXPECT_EQ(keyboard.pollKey(), chr(0xE0));
  try {
    keyboard.pollKey();
    ADD_FAILURE() << "returned after the end of the input";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
  }
}

// ---- inputNumber: layout ----

TEST_F(KeyboardTest, PromptThenTypedTextThenALineEnd) {
  keys = ScriptedKeySource({typed("5\r")});
  EXPECT_EQ(input(), 5.0f);
  EXPECT_EQ(rowText(kPromptRow), "   Go to ART file? 5" + blanks(60));
  expectPrintCursor(kPromptRow + 1, 1);
  EXPECT_FALSE(screen.cursorVisible());
}

struct Rejected {
  std::string line;
  std::optional<std::string> message;
};

void PrintTo(const Rejected& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class RejectedLineLayout : public KeyboardTest, public testing::WithParamInterface<Rejected> {};

TEST_P(RejectedLineLayout, LeavesARowUntouchedThenTheMessagesThenANewPrompt) {
  screen.setPosition(11, 1);
  screen.printText(std::string(80, '.'), false);
  keys = ScriptedKeySource({typed(GetParam().line + "\r"), typed("5\r")});
  EXPECT_EQ(inputAt(10, 3), 5.0f);
  EXPECT_EQ(text(10, kTypedColumn, static_cast<int>(GetParam().line.size())), GetParam().line);
  EXPECT_EQ(rowText(11), std::string(80, '.'));
  int row = 12;
  if (const std::optional<std::string>& message = GetParam().message) {
    EXPECT_EQ(rowText(row++), *message + blanks(80 - static_cast<int>(message->size())));
  }
  EXPECT_EQ(rowText(row++), "Redo from start" + blanks(65));
  EXPECT_EQ(rowText(row), " Go to ART file? 5" + blanks(62));
}

INSTANTIATE_TEST_SUITE_P(Lines, RejectedLineLayout,
                         testing::Values(Rejected{"12abc", std::nullopt},
                                         Rejected{"1,2", std::nullopt},
                                         Rejected{"1E39", "Overflow"},
                                         Rejected{"1.5%", "Type mismatch"}),
                         CaseName());

TEST_F(KeyboardTest, RejectionsAtTheBottomScrollTheWholeScreenUp) {
  screen.setPosition(4, 1);
  screen.printText("row four", false);
  keys = ScriptedKeySource({typed("x\r"), typed("5\r")});
  EXPECT_EQ(inputAt(23, 3), 5.0f);
  // Three line ends on row 24: two around "Redo from start", one after the accepted line.
  EXPECT_EQ(text(1, 1, 8), "row four");
  EXPECT_EQ(text(20, 1, 20), "   Go to ART file? x");
  EXPECT_EQ(rowText(21), blanks(80));
  EXPECT_EQ(text(22, 1, 16), "Redo from start ");
  EXPECT_EQ(text(23, 1, 19), " Go to ART file? 5 ");
  expectPrintCursor(24, 1);
}

// ---- inputNumber: lines that fill or wrap a row ----

TEST_F(KeyboardTest, APromptEndingInColumn80StartsTheLineOnTheNextRow) {
  keys = ScriptedKeySource({typed("12"), {kHome}, typed("3\r")});
  EXPECT_EQ(inputAt(kPromptRow, 64), 32.0f);
  EXPECT_EQ(text(kPromptRow, 64, 17), " Go to ART file? ");
  EXPECT_EQ(text(kPromptRow + 1, 1, 3), "32 ");
  expectPrintCursor(kPromptRow + 2, 1);
}

TEST_F(KeyboardTest, ALineThatFillsItsRowEndsWithoutABlankRow) {
  std::string fullRow = "x" + blanks(60);  // columns 20-80
  keys = ScriptedKeySource({typed(fullRow + "\r"), typed("1" + blanks(60) + "\r")});
  EXPECT_EQ(input(), 1.0f);
  // The rejected line's end leads to row 21, the second line end to row 22.
  EXPECT_EQ(text(22, 1, 16), "Redo from start ");
  EXPECT_EQ(text(23, 1, 18), " Go to ART file? 1");
  expectPrintCursor(24, 1);
}

struct WrapCase {
  const char* name;
  KeyEvent beforeEnter;
  int rowAfterLineEnd;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrappedLine : public KeyboardTest, public testing::WithParamInterface<WrapCase> {};

// 70 characters: columns 20-80 of row 20 and columns 1-9 of row 21.
TEST_P(WrappedLine, EnterLeavesThePrintCursorAtTheEditingPositionForTheLineEnd) {
  keys = ScriptedKeySource({typed("1" + blanks(69)), {GetParam().beforeEnter}, {kEnter}});
  EXPECT_EQ(input(), 1.0f);
  expectPrintCursor(GetParam().rowAfterLineEnd, 1);
}

INSTANTIATE_TEST_SUITE_P(Positions, WrappedLine,
                         testing::Values(WrapCase{"OnTheFirstRow", kHome, 21},
                                         WrapCase{"AtTheEnd", kEnd, 22}),
                         OwnName());

TEST_F(KeyboardTest, EditingAWrappedLineRewritesBothRowsAndStepsBackOverTheWrap) {
  std::string letters;
  for (int i = 0; i < 65; ++i) letters += static_cast<char>('a' + i % 26);
  keys = ScriptedKeySource({typed(letters), {kHome, kDelete}, typed("Z"), typed("\r0\r")});
  input();
  const RecordingDisplay::Frame& afterDelete = display.frames[1];
  EXPECT_EQ(afterDelete.text(kPromptRow, kTypedColumn, 61), letters.substr(1, 61));
  EXPECT_EQ(afterDelete.text(kPromptRow + 1, 1, 4), letters.substr(62, 3) + " ");
  EXPECT_EQ(afterDelete.cursorRow, kPromptRow);
  EXPECT_EQ(afterDelete.cursorColumn, kTypedColumn);
  EXPECT_EQ(display.frames[2].text(kPromptRow, kTypedColumn, 2), "Zc");
}

TEST_F(KeyboardTest, AfterTheTypedLineScrollsTheEditingFollowsItsRowsUp) {
  std::string letters;
  for (int i = 0; i < 70; ++i) letters += static_cast<char>('a' + i % 26);
  keys = ScriptedKeySource(
      {typed(letters), {kHome, character('Z')}, {kRight, kBackspace}, {kEscape}, typed("0\r")});
  inputAt(24, 3);
  const RecordingDisplay::Frame& afterTyping = display.frames[0];
  EXPECT_EQ(afterTyping.text(23, 1, 20), "   Go to ART file? a");
  EXPECT_EQ(afterTyping.text(24, 1, 10), letters.substr(61, 9) + " ");
  const RecordingDisplay::Frame& overwritten = display.frames[1];
  EXPECT_EQ(overwritten.text(23, kTypedColumn, 2), "Zb");
  EXPECT_EQ(display.frames[2].text(23, kTypedColumn, 2), "Zc");
  const RecordingDisplay::Frame& cleared = display.frames[3];
  EXPECT_EQ(cleared.text(23, 1, 80), "   Go to ART file? " + blanks(61));
  EXPECT_EQ(cleared.text(24, 1, 80), blanks(80));
  EXPECT_EQ(cleared.cursorRow, 23);
  EXPECT_EQ(cleared.cursorColumn, kTypedColumn);
}

// ---- the editing keys ----

struct EditCase {
  const char* name;
  KeyBatch keys;  // Enter follows
  std::string shown;
  std::optional<Real> value;  // nothing: the line is rejected
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

KeyBatch keysOf(std::initializer_list<KeyBatch> parts) { return joined(parts); }
KeyBatch press(KeyEvent key) { return {key}; }
KeyBatch ctrl(char letter) { return {character(static_cast<std::uint8_t>(letter - '@'))}; }

class EditingKeys : public KeyboardTest, public testing::WithParamInterface<EditCase> {
 protected:
  // Typed one key at a time, or all at once as a paste: the line must come out the same.
  void runAndCheck(ScriptedKeySource played) {
    keys = std::move(played);
    keys.then(typed("0\r"));  // the prompt after a rejection
    Real value = input();
    EXPECT_EQ(typedText(static_cast<int>(GetParam().shown.size())), GetParam().shown);
    if (GetParam().value) {
      EXPECT_EQ(value, *GetParam().value);
      expectPrintCursor(kPromptRow + 1, 1);
    } else {
      EXPECT_EQ(text(kPromptRow + 2, 1, 15), "Redo from start");
    }
    EXPECT_EQ(display.bells, 0);
  }
};

TEST_P(EditingKeys, OneKeyAtATime) {
  ScriptedKeySource slowly;
  slowly.thenOneByOne(GetParam().keys).then({kEnter});
  runAndCheck(std::move(slowly));
}

TEST_P(EditingKeys, AllAtOnce) {
  runAndCheck(ScriptedKeySource({keysOf({GetParam().keys, press(kEnter)})}));
}

INSTANTIATE_TEST_SUITE_P(
    Deleting, EditingKeys,
    testing::Values(
        EditCase{"BackspaceDeletesBefore", keysOf({typed("123"), press(kBackspace)}), "12 ", 12},
        EditCase{"BackspaceAtZeroDeletesAtThePosition",
                 keysOf({typed("123"), press(kHome), press(kBackspace)}), "23 ", 23},
        EditCase{"BackspaceOnAnEmptyLine", keysOf({press(kBackspace), typed("5")}), "5", 5},
        EditCase{"BackspaceKeepsInsert",
                 keysOf({typed("123"), press(kLeft), press(kInsert), press(kBackspace),
                         typed("9")}),
                 "193", 193},
        EditCase{"Delete", keysOf({typed("123"), press(kLeft), press(kLeft), press(kDelete)}),
                 "13 ", 13},
        EditCase{"DeleteAtTheEnd", keysOf({typed("12"), press(kDelete), typed("3")}), "123", 123},
        EditCase{"CtrlEnd", keysOf({typed("123"), press(kLeft), press(kLeft), press(kCtrlEnd)}),
                 "1  ", 1},
        EditCase{"CtrlE", keysOf({typed("123"), press(kLeft), ctrl('E'), typed("4")}), "124", 124},
        EditCase{"Escape", keysOf({typed("123"), press(kEscape), typed("4")}), "4  ", 4},
        EditCase{"CtrlU", keysOf({typed("123"), ctrl('U'), typed("4")}), "4  ", 4}),
    OwnName());

INSTANTIATE_TEST_SUITE_P(
    Moving, EditingKeys,
    testing::Values(
        EditCase{"RightAtTheEndTypesABlank", keysOf({typed("12"), press(kRight), typed("3")}),
                 "12 3", 123},
        EditCase{"RightMovesOn", keysOf({typed("12"), press(kHome), press(kRight), typed("5")}),
                 "15", 15},
        EditCase{"LeftAtZero", keysOf({typed("1"), press(kHome), press(kLeft), typed("2")}), "2",
                 2},
        EditCase{"HomeThenOverwrite", keysOf({typed("1"), press(kHome), typed("2")}), "2", 2},
        EditCase{"End", keysOf({typed("12"), press(kHome), press(kEnd), typed("3")}), "123", 123},
        EditCase{"ControlKeysMoveToo",
                 keysOf({typed("123"), ctrl('K'), typed("9"), ctrl('N'), typed("4"), ctrl(']'),
                         typed("5"), ctrl('K'), ctrl('\\'), typed("6")}),
                 "9635", 9635},
        EditCase{"CtrlBackslashAtTheEndTypesABlank", keysOf({typed("12"), ctrl('\\'), typed("3")}),
                 "12 3", 123}),
    OwnName());

INSTANTIATE_TEST_SUITE_P(
    InsertMode, EditingKeys,
    testing::Values(
        EditCase{"InsertThenType", keysOf({typed("1"), press(kHome), press(kInsert), typed("2")}),
                 "21", 21},
        EditCase{"CtrlRTogglesToo", keysOf({typed("1"), press(kHome), ctrl('R'), typed("2")}), "21",
                 21},
        EditCase{"InsertTwiceIsOverwrite",
                 keysOf({typed("1"), press(kHome), press(kInsert), press(kInsert), typed("2")}),
                 "2", 2},
        EditCase{"LeftEndsInsert",
                 keysOf({typed("13"), press(kHome), press(kInsert), typed("2"), press(kLeft),
                         typed("9")}),
                 "913", 913},
        EditCase{"HomeEndsInsert", keysOf({press(kInsert), typed("1"), press(kHome), typed("2")}),
                 "2", 2},
        EditCase{"CtrlJEndsInsert",
                 keysOf({typed("13"), press(kHome), press(kInsert), typed("2"), ctrl('J'),
                         typed("9")}),
                 "293", 293},
        EditCase{"InsertKeepsTheBurstInInsertMode",
                 keysOf({typed("9"), press(kHome), press(kInsert), typed("12"), press(kLeft),
                         typed("3")}),
                 "139", 139}),
    OwnName());

INSTANTIATE_TEST_SUITE_P(
    Tabs, EditingKeys,
    testing::Values(EditCase{"TabToTheNextMultipleOf8",
                             keysOf({typed("1"), press(kTab), typed("2")}), "1       2", 12},
                    EditCase{"TabAtAMultipleOf8",
                             keysOf({typed("12345678"), press(kTab), typed("9")}),
                             "12345678        9", 123456789},
                    EditCase{"TabInInsertMode",
                             keysOf({typed("12"), press(kHome), press(kInsert), press(kTab)}),
                             "        12", 12}),
    OwnName());

INSTANTIATE_TEST_SUITE_P(
    Words, EditingKeys,
    testing::Values(
        EditCase{"CtrlLeft", keysOf({typed("ab, cd"), press(kCtrlLeft), typed("X")}), "ab, Xd",
                 std::nullopt},
        EditCase{"CtrlLeftTwice",
                 keysOf({typed("ab, cd"), press(kCtrlLeft), press(kCtrlLeft), typed("X")}),
                 "Xb, cd", std::nullopt},
        EditCase{"CtrlLeftFromInsideAWord",
                 keysOf({typed("12  345"), press(kLeft), ctrl('B'), typed("9")}), "12  945", 12945},
        EditCase{"CtrlRight",
                 keysOf({typed("ab, cd"), press(kHome), press(kCtrlRight), typed("X")}), "ab, Xd",
                 std::nullopt},
        EditCase{"CtrlRightToTheEnd",
                 keysOf({typed("12 34"), press(kHome), ctrl('F'), ctrl('F'), typed("9")}), "12 349",
                 12349}),
    OwnName());

INSTANTIATE_TEST_SUITE_P(Typed, EditingKeys,
                         testing::Values(EditCase{"ControlCharactersShowAsGlyphs",
                                                  keysOf({ctrl('A'), ctrl('P'), ctrl('S'),
                                                          typed("\x7F\xC8")}),
                                                  "\x01\x10\x13\x7F\xC8", std::nullopt}),
                         OwnName());

TEST_F(KeyboardTest, ANewPromptStartsEmptyInOverwriteMode) {
  keys = ScriptedKeySource({{kInsert}, typed("x\r"), typed("1"), {kHome}, typed("2\r")});
  EXPECT_EQ(input(), 2.0f);
}

// ---- keys that only beep, or do nothing ----

struct SideKey {
  KeyEvent key;
  int bells;
};

void PrintTo(const SideKey& c, std::ostream* out) {
  *out << "{" << int(c.key.character) << ", 0x" << std::hex << int(c.key.scanCode) << "}";
}

class KeysWithoutEditingRole : public KeyboardTest, public testing::WithParamInterface<SideKey> {};

// Neither the line nor insert mode changes.
TEST_P(KeysWithoutEditingRole, BeepOrStaySilent) {
  keys =
      ScriptedKeySource({keysOf({typed("12"), {kHome, kInsert}, {GetParam().key}, typed("3\r")})});
  EXPECT_EQ(input(), 312.0f);
  EXPECT_EQ(display.bells, GetParam().bells);
}

INSTANTIATE_TEST_SUITE_P(Beeping, KeysWithoutEditingRole,
                         testing::Values(SideKey{kUp, 1}, SideKey{kDown, 1},
                                         SideKey{character(30), 1}, SideKey{character(31), 1},
                                         SideKey{extended(0x77), 1}, SideKey{extended(0x76), 1},
                                         SideKey{character(7), 1}, SideKey{character(12), 1},
                                         SideKey{kPageUp, 1}, SideKey{kPageDown, 1},
                                         SideKey{extended(0x84), 1}, SideKey{extended(0x0F), 1},
                                         SideKey{extended(0x03), 1}, SideKey{extended(0x72), 1},
                                         SideKey{extended(0x1E), 1}, SideKey{extended(0x78), 1},
                                         SideKey{extended(0x54), 1}, SideKey{extended(0x87), 1},
                                         SideKey{grey(0x48), 1}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(Silent, KeysWithoutEditingRole,
                         testing::Values(SideKey{kF1, 0}, SideKey{extended(0x44), 0},
                                         SideKey{extended(0x85), 0}, SideKey{extended(0x86), 0},
                                         SideKey{extended(0x4C), 0}, SideKey{extended(0x0E), 0},
                                         SideKey{grey(0x4C), 0}, SideKey{character(253), 0}),
                         CaseName());

// ---- the line limit and the burst ----

TEST_F(KeyboardTest, The255thCharacterIsTakenAndThe256thRefusedWithABeep) {
  keys = ScriptedKeySource({typed("1" + blanks(249))});
  keys.thenOneByOne(typed("222222")).then({kEnter});
  EXPECT_EQ(input(), 122222.0f);
  EXPECT_EQ(display.bells, 1);
}

TEST_F(KeyboardTest, APasteThatWouldOverrunTheLineIsRefusedWhole) {
  keys = ScriptedKeySource({typed("1" + blanks(249)), typed("222222"), typed("3\r")});
  EXPECT_EQ(input(), 13.0f);
  EXPECT_EQ(display.bells, 1);
}

TEST_F(KeyboardTest, APasteGoesInSixteenCharactersAtATime) {
  // 240 + 16 is too long, so the first 16 of the paste are refused; the last 4 fit.
  keys = ScriptedKeySource({typed("1" + blanks(239)), typed("22222222222222222222\r")});
  EXPECT_EQ(input(), 12222.0f);
  EXPECT_EQ(display.bells, 1);
}

TEST_F(KeyboardTest, TypedCharactersReachTheScreenOnlyWhenTheBurstIsPut) {
  keys = ScriptedKeySource({typed("123456789012345678\r")});
  std::vector<int> shownAtTake;
  keys.onTake([&](KeyEvent) {
    int shown = 0;
    while (characterAt(screen.cells(), kPromptRow, kTypedColumn + shown) != ' ') ++shown;
    shownAtTake.push_back(shown);
  });
  EXPECT_EQ(input(), 123456789012345678.0f);
  // Keys 1-17 come before the full burst of 16 goes in; 17 and 18 wait for Enter.
  std::vector<int> expected(17, 0);
  expected.insert(expected.end(), {16, 16});
  EXPECT_EQ(shownAtTake, expected);
}

TEST_F(KeyboardTest, WhileAKeyIsAwaitedTheLineAndTheCursorAreShown) {
  keys = ScriptedKeySource({typed("12"), {kLeft, kInsert}, typed("\r")});
  EXPECT_EQ(input(), 12.0f);
  ASSERT_EQ(display.frames.size(), 2u);
  const RecordingDisplay::Frame& afterTyping = display.frames[0];
  EXPECT_EQ(afterTyping.text(kPromptRow, kTypedColumn, 3), "12 ");
  EXPECT_TRUE(afterTyping.cursorVisible);
  EXPECT_EQ(afterTyping.cursorShape, CursorShape::BottomLine);
  EXPECT_EQ(afterTyping.cursorColumn, kTypedColumn + 2);
  const RecordingDisplay::Frame& inserting = display.frames[1];
  EXPECT_TRUE(inserting.cursorVisible);
  EXPECT_EQ(inserting.cursorShape, CursorShape::LowerHalf);
  EXPECT_EQ(inserting.cursorColumn, kTypedColumn + 1);
  EXPECT_FALSE(screen.cursorVisible());
}

// ---- the key row, the break key, redirected input ----

TEST_F(KeyboardTest, CtrlTTogglesTheKeyRowAndLeavesTheLineAlone) {
  keys = ScriptedKeySource({typed("5"), {kCtrlT}, typed("6\r")});
  EXPECT_EQ(input(), 56.0f);
  EXPECT_TRUE(screen.keyRowShown());
  EXPECT_EQ(text(25, 1, 10), "1       2 ");
  EXPECT_EQ(text(25, 73, 2), "10");

  keys = ScriptedKeySource({{kCtrlT}, typed("7\r")});
  EXPECT_EQ(input(), 7.0f);
  EXPECT_FALSE(screen.keyRowShown());
  EXPECT_EQ(rowText(25), blanks(80));
}

class BreakKeys : public KeyboardTest, public testing::WithParamInterface<KeyEvent> {};

TEST_P(BreakKeys, EndTheLineWithThePrintCursorBehindTheTypedText) {
  keys = ScriptedKeySource({typed("12"), {kHome, GetParam()}});
  EXPECT_THROW(input(), BreakKeyPressed);
  EXPECT_EQ(typedText(3), "12 ");
  expectPrintCursor(kPromptRow, kTypedColumn + 2);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST_P(BreakKeys, PutAPendingBurstFirst) {
  keys = ScriptedKeySource({keysOf({typed("12"), {GetParam()}})});
  EXPECT_THROW(input(), BreakKeyPressed);
  EXPECT_EQ(typedText(3), "12 ");
  expectPrintCursor(kPromptRow, kTypedColumn + 2);
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndCtrlBreak, BreakKeys, testing::Values(kCtrlC, kCtrlBreak),
                         [](const auto& info) {
                           return info.param == kCtrlC ? "CtrlC" : "CtrlBreak";
                         });

TEST_F(KeyboardTest, RedirectedInputTypesItsBytesAsCharacters) {
  keys = ScriptedKeySource::redirected(std::string("\0\r5\x0b\x02\r", 6));
  EXPECT_EQ(input(), 5.0f);
  EXPECT_EQ(characterAt(screen.cells(), kPromptRow, kTypedColumn), 0);  // a byte 0 is typed
  EXPECT_EQ(text(kPromptRow + 3, 1, 18), " Go to ART file? 5");
}

TEST_F(KeyboardTest, TheEndOfRedirectedInputWhileEditingFailsAtTheEndOfTheLine) {
  keys = ScriptedKeySource::redirected("12\x0b");  // Ctrl+K: Home
  try {
    input();
    ADD_FAILURE() << "returned after the end of the input";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), static_cast<int>(ErrorCode::InputPastEndOfFile));
  }
  EXPECT_EQ(typedText(2), "12");
  expectPrintCursor(kPromptRow, kTypedColumn + 2);
}

}  // namespace

// Found by the printer through the key's own namespace.
void PrintTo(const KeyEvent& key, std::ostream* out) {
  *out << "{" << int(key.character) << ", 0x" << std::hex << int(key.scanCode) << "}";
}
