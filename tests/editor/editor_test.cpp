#include "editor/surface.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "console/keyboard.h"
#include "console/scripted_key_source.h"
#include "console/text_screen.h"
#include "editor/page_layout.h"
#include "platform/io/posix_file_system.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"
#include "support/byte_files.h"
#include "support/case_name.h"
#include "support/editor_model.h"
#include "support/editor_screen.h"
#include "support/screen_cells.h"
#include "support/temp_directory.h"
#include "surface_data/file_system.h"
#include "surface_data/table_geometry.h"

namespace {

using namespace script;

// The real file system, counting the reads and writes that reach it. With `onlyReadable`,
// it refuses every open but for reading, as the system does for a file of mode 0444.
class CountingFileSystem final : public FileSystem {
 public:
  int reads = 0;
  int writes = 0;
  bool onlyReadable = false;
  SystemResult open(const char* name, AccessLevel access, FileIdentity& opened) override {
    if (onlyReadable && access != AccessLevel::ReadOnly) return {-1, EACCES};
    return real_.open(name, access, opened);
  }
  SystemResult identify(const char* name, FileIdentity& named) override {
    return real_.identify(name, named);
  }
  SystemResult create(const char* name) override { return real_.create(name); }
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override {
    ++reads;
    return real_.readAt(handle, offset, byte);
  }
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override {
    ++writes;
    return real_.writeAt(handle, offset, byte);
  }
  SystemResult close(int handle) override { return real_.close(handle); }

 private:
  PosixFileSystem real_;
};

// A screen kept in memory that counts the bells.
class BellCountingDisplay final : public ScreenDisplay {
 public:
  int bells = 0;
  void present(const ScreenFrame&) override {}
  void ringBell() override { ++bells; }
};

enum class RunEnd { ScriptUsedUp, ProgramEnded };

void PrintTo(RunEnd end, std::ostream* out) {
  *out << (end == RunEnd::ScriptUsedUp ? "the script used up" : "the program ended");
}

// One run of the editor over a script of keys, in a fresh directory.
struct EditorRun {
  explicit EditorRun(TableUse use = TableUse::Edit) : editor{screen, keyboard, files, use} {}

  TempDirectory directory{TempDirectory::Use::Entered};
  BellCountingDisplay display;
  TextScreen screen{display};
  ScriptedKeySource keys;
  Keyboard keyboard{screen, keys};
  CountingFileSystem files;
  Editor editor{screen, keyboard, files};

  // Runs until the script is used up or the program ends by itself, and says which.
  RunEnd run() {
    try {
      editor.run();
    } catch (const ScriptedKeySource::Exhausted&) {
      return RunEnd::ScriptUsedUp;
    } catch (const ProgramEnd& end) {
      exitStatus = end.exitStatus;
      return RunEnd::ProgramEnded;
    }
  }
  int exitStatus = -1;  // once the program ended
  std::string text(int row, int column, int length) const {
    return textAt(screen.cells(), row, column, length);
  }
  std::string firstTileLabel() const { return text(2, 1, 4); }
  std::string archiveNumber() const { return text(20, 12, 4); }
  std::vector<unsigned char> file() const { return readFile("surface.dat"); }
  // The rows where the whole screen differs from `expected`, with both versions of each.
  std::string differencesFrom(const ExpectedScreen& expected) const {
    std::string differences;
    for (int row = 1; row <= kScreenRows; ++row) {
      std::string shown = text(row, 1, kScreenColumns);
      std::string wanted;
      for (int column = 1; column <= kScreenColumns; ++column) {
        wanted += expected.character(row, column);
        const std::uint8_t attribute = expected.attribute(row, column);
        if (attributeAt(screen.cells(), row, column) != attribute) {
          differences += "row " + std::to_string(row) + " column " + std::to_string(column) +
                         ": attribute " + std::to_string(attributeAt(screen.cells(), row, column)) +
                         ", expected " + std::to_string(attribute) + "\n";
        }
      }
      if (shown != wanted) {
        differences += "row " + std::to_string(row) + ":\n  shown    '" + shown +
                       "'\n  expected '" + wanted + "'\n";
      }
    }
    return differences;
  }
};

std::string label(int tile) {
  char text[8];
  std::snprintf(text, sizeof text, "%4d", tile);
  return text;
}

// The label of a page's first tile.
std::string pageStart(int page) { return label(page * kTilesPerPage); }

constexpr int kLastArchive = kArchiveCount - 1;

// One blank on each side, filled up to the four cells that archiveNumber() reads: 23 gives " 23 ",
// while 1 gives " 1 " and one more blank.
std::string printedArchive(int archive) {
  std::string text = " " + std::to_string(archive) + " ";
  return text.size() < 4 ? text + " " : text;
}

struct PageCase {
  const char* name;
  KeyBatch keys;
  std::string firstTile;
  std::string archive;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class PageCommands : public ::testing::TestWithParam<PageCase> {};

KeyBatch repeated(KeyEvent key, int times) {
  return KeyBatch(static_cast<std::size_t>(times), key);
}

// What a key does to the model: the cursor, page and material keys, and Space.
void apply(EditorModel& model, KeyEvent key) {
  if (key == kUp) model.moveCursor(-1, 0);
  if (key == kDown) model.moveCursor(1, 0);
  if (key == kLeft) model.moveCursor(0, -1);
  if (key == kRight) model.moveCursor(0, 1);
  if (key == kPageUp) model.turnPage(-1);
  if (key == kPageDown) model.turnPage(1);
  if (key == kHome) model.showPage(0);
  if (key == kEnd) model.showPage(EditorModel::kEndPage);
  if (key == character(' ')) model.toggleAdvance();
  std::size_t material = EditorModel::kMaterialKeys.find(static_cast<char>(key.character));
  if (material != std::string_view::npos) model.setMaterial(static_cast<int>(material));
}

KeyBatch goTo(std::string_view typedLine) {
  return joined({typed("g"), typed(typedLine), {kEnter}});
}

}  // namespace

TEST_P(PageCommands, ShowTheRightPage) {
  EditorRun editor;
  editor.keys.thenOneByOne(GetParam().keys);
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.firstTileLabel(), GetParam().firstTile);
  EXPECT_EQ(editor.archiveNumber(), GetParam().archive);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, PageCommands,
    ::testing::Values(
        PageCase{"PageUpFromFirstWrapsToLast",
                 {kPageUp},
                 pageStart(kLastPage),
                 printedArchive(kLastArchive)},
        PageCase{"PageDownFromLastWrapsToFirst",
                 joined({{kEnd}, repeated(kPageDown, kPageCount - EditorModel::kEndPage)}),
                 label(0), printedArchive(0)},
        PageCase{"PageDownTurnsOnePage",
                 {kPageDown, kPageDown, kPageDown},
                 pageStart(3),
                 printedArchive(3 / kPagesPerArchive)},
        PageCase{"EndShowsArchive18",
                 {kPageUp, kEnd},
                 pageStart(EditorModel::kEndPage),
                 printedArchive(18)},
        PageCase{"HomeShowsPageZero", {kPageDown, kPageDown, kHome}, label(0), printedArchive(0)},
        PageCase{"GoToZero", joined({{kPageDown}, goTo("0")}), label(0), printedArchive(0)},
        PageCase{"GoToTheLastArchive", goTo(std::to_string(kLastArchive)),
                 pageStart(kLastArchive* kPagesPerArchive), printedArchive(kLastArchive)},
        PageCase{"GoToTheLastArchiveAndAHalf", goTo(std::to_string(kLastArchive) + ".5"),
                 pageStart(kLastArchive* kPagesPerArchive + 1), printedArchive(kLastArchive)},
        PageCase{"GoToPastTheLastArchiveWrapsToZero",
                 joined({{kPageDown}, goTo(std::to_string(kArchiveCount))}), label(0),
                 printedArchive(0)},
        PageCase{"GoToNegativeShowsLast", goTo("-1"), pageStart(kLastPage),
                 printedArchive(kLastArchive)},
        PageCase{"GoToEmptyLineShowsZero", joined({{kPageDown}, goTo("")}), label(0),
                 printedArchive(0)},
        PageCase{"GoToAQuarterStartsHalfWayIntoPageZero", goTo("0.25"), label(kTilesPerPage / 2),
                 printedArchive(0)},
        PageCase{"GoToAnEditedLine",
                 joined({typed("g12"), {kBackspace, kHome, kInsert}, typed("2"), {kEnter}}),
                 pageStart(21 * kPagesPerArchive), printedArchive(21)}),
    OwnName());

TEST(Editor, GoToANumberWhoseDoubleOverflowsEndsWithOverflow) {
  EditorRun editor;
  editor.keys.thenOneByOne(goTo("3E38"));
  // 3E38 still fits a single, whose largest value is about 3.4E38, but the page number, 6E38, does
  // not. EditorRun::run() lets the RunError out, so it is caught here.
  try {
    editor.run();
    FAIL() << "the doubling did not fail";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Overflow");
  }
}

TEST(Editor, AdvanceModeOnTheLastCellWrapsToTheFirstCellOfTheSamePage) {
  EditorRun editor;
  editor.keys.thenOneByOne({kPageDown, kLeft, character(' '), character('5')});
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  const int lastCellOfPageOne = 2 * kTilesPerPage - 1;
  EXPECT_EQ(editor.file().size(), lastCellOfPageOne + 1u);
  EXPECT_EQ(editor.file()[lastCellOfPageOne], 5);
  EXPECT_EQ(editor.text(17, 75, 6), "water ");
  EXPECT_EQ(editor.firstTileLabel(), pageStart(1));
  const std::string box = " " + std::to_string(kTilesPerPage) + " ";
  EXPECT_EQ(editor.text(18, 38, static_cast<int>(box.size())), box);
  EXPECT_EQ(attributeAt(editor.screen.cells(), 2, 5), 0x20);
  EXPECT_EQ(attributeAt(editor.screen.cells(), 17, 75), 0x07);
}

TEST(Editor, HelpClosedByAMaterialKeyWritesThatMaterial) {
  EditorRun editor;
  editor.keys.thenOneByOne({kRight, kF1, character('5')});
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.file(), (std::vector<unsigned char>{0, 5}));
  EXPECT_EQ(editor.text(2, 15, 6), "water ");
  EXPECT_EQ(editor.text(5, 1, 10), "  24----- ") << "the page is drawn again";
  EXPECT_NE(attributeAt(editor.screen.cells(), 5, 1), 0x20);
}

TEST(Editor, HelpClosedByEscapeOrF1OnlyClosesIt) {
  for (KeyEvent closing : {kEscape, kF1, kPageDown}) {
    EditorRun editor;
    editor.keys.thenOneByOne({kF1, closing});
    EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp) << "the key only closes help";
    EXPECT_EQ(editor.firstTileLabel(), label(0));
    EXPECT_EQ(editor.text(5, 1, 10), "  24----- ");
    EXPECT_EQ(attributeAt(editor.screen.cells(), 5, 1), 0x13);
  }
}

TEST(Editor, HelpScreenShowsItsLinesBlackOnGreen) {
  EditorRun editor;
  editor.keys.thenOneByOne({kF1});  // the script ends while the help screen waits
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.text(4, 1, 10), "          ");
  const std::string lines[] = {
      "       [~] = none         [8] = snow           [SPACE] = Advance Mode",
      "       [1] = stone        [9] = ice                [G] = go to ART #",
      "       [2] = metal        [0] = leaves",
      "       [3] = wood         [-] = cloth           [HOME] = go to ART 0",
      "       [4] = flesh        [+] = plant            [END] = go to ART 18",
      "       [5] = water        [{] = goo          [PAGE UP] = prev page",
      "       [6] = dirt         [}] = lava         [PAGE DN] = next page",
      "       [7] = clay                             [ARROWS] = move around",
      "                                                 [ESC] = quit",
  };
  int lineRow = 5;
  for (const std::string& line : lines) {
    EXPECT_EQ(editor.text(lineRow++, 1, 80), line + std::string(80 - line.size(), ' '));
  }
  for (int row = 2; row <= 17; ++row) EXPECT_EQ(attributeAt(editor.screen.cells(), row, 80), 0x20);
  EXPECT_EQ(attributeAt(editor.screen.cells(), 18, 1), 0x47);
}

struct ShiftedCase {
  const char* name;
  char typed;
  int material;  // the material it writes, or kGoTo
};

constexpr int kGoTo = -1;

void PrintTo(const ShiftedCase& c, std::ostream* out) { *out << c.name; }

class ShiftedCharacters : public ::testing::TestWithParam<ShiftedCase> {};

// The help screen names these keys by their shifted legends; typed, each acts as its key does,
// in the key loop and as the key that closes the help screen, and a viewed table rings the
// bell for the material ones.
TEST_P(ShiftedCharacters, ActAsTheKeysTheHelpScreenNamesThem) {
  const ShiftedCase& shifted = GetParam();
  const std::vector<unsigned char> bytes(2, 1);
  for (TableUse use : {TableUse::Edit, TableUse::View}) {
    for (bool closingHelp : {false, true}) {
      SCOPED_TRACE(std::string(use == TableUse::View ? "viewed" : "edited") +
                   (closingHelp ? ", closing the help screen" : ", in the key loop"));
      EditorRun editor(use);
      writeFile("surface.dat", bytes);
      KeyBatch keys = closingHelp ? KeyBatch{kF1} : KeyBatch{};
      keys.push_back(character(static_cast<std::uint8_t>(shifted.typed)));
      editor.keys.thenOneByOne(keys);
      EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
      if (shifted.material == kGoTo) {
        EXPECT_EQ(editor.text(20, 3, 17), " Go to ART file? ") << "the script ends at the prompt";
        EXPECT_EQ(editor.file(), bytes);
        EXPECT_EQ(editor.display.bells, 0);
      } else if (use == TableUse::Edit) {
        const auto material = static_cast<unsigned char>(shifted.material);
        EXPECT_EQ(editor.file(), (std::vector<unsigned char>{material, 1}));
        EXPECT_EQ(editor.text(2, 5, 6), materialLabel(material));
      } else {
        EXPECT_EQ(editor.file(), bytes);
        EXPECT_EQ(editor.display.bells, 1);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, ShiftedCharacters,
                         ::testing::Values(ShiftedCase{"TildeWritesNone", '~', 0},
                                           ShiftedCase{"PlusWritesPlant", '+', 12},
                                           ShiftedCase{"OpeningBraceWritesGoo", '{', 13},
                                           ShiftedCase{"ClosingBraceWritesLava", '}', 14},
                                           ShiftedCase{"CapitalGOpensTheGoToPrompt", 'G', kGoTo}),
                         OwnName());

// Rejected lines leave their text below the prompt and, from the second on, scroll the whole
// screen; the number that ends the command then shows the start-up layout with its page. A
// line typed far enough runs past the status texts that the page drawing repaints on row 20.
TEST(Editor, GoToAfterRejectedLinesShowsTheStartUpLayoutWithTheNewPage) {
  const std::string lastLine = std::string(30, ' ') + "5";
  const std::string rejectedLines[] = {"abc", "1E39", "7x", "40000%"};
  for (TableUse use : {TableUse::Edit, TableUse::View}) {
    for (int rejected : {0, 1, 2, 4}) {
      SCOPED_TRACE(std::to_string(rejected) + " rejected lines" +
                   (use == TableUse::View ? ", viewed" : ""));
      EditorRun editor(use);
      writeFile("surface.dat", std::vector<unsigned char>{});
      KeyBatch keys = {kRight, kDown, character(' '), character('g')};
      for (int line = 0; line < rejected; ++line) {
        keys = joined({keys, typed(rejectedLines[line]), {kEnter}});
      }
      editor.keys.thenOneByOne(joined({keys, typed(lastLine), {kEnter}}));
      EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
      EditorModel model;
      model.moveCursor(1, 1);
      model.toggleAdvance();
      model.goToArchive(5);
      ExpectedScreen expected = editorScreen(model);
      if (use == TableUse::View) expected.put(22, 72, "view only", 0x07);
      if (rejected == 0) expected.put(20, 50, "5", 0x07);
      EXPECT_EQ(editor.differencesFrom(expected), "");
    }
  }
}

// The system opens the table for reading only: the user is told so from start-up on, and the
// first material key still ends the run with the write's failure.
TEST(Editor, ATableOpenedForReadingOnlySaysSoAndFailsItsFirstWrite) {
  EditorRun editor;
  editor.files.onlyReadable = true;
  const std::vector<unsigned char> bytes = {2, 2};
  writeFile("surface.dat", bytes);
  editor.keys.thenOneByOne(typed("gx\r0\r9"));
  std::vector<std::string> notes;
  editor.keys.onTake([&](KeyEvent key) {
    if (key == character('g') || key == character('9')) notes.push_back(editor.text(22, 72, 9));
  });
  try {
    editor.run();
    FAIL() << "the write did not fail";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "Path/File access error");
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"read only", "read only"}))
      << "at start-up, and after the go-to painted the layout again";
  EXPECT_EQ(attributeAt(editor.screen.cells(), 22, 72), 0x07);
  EXPECT_EQ(editor.text(2, 5, 6), "ice   ") << "the label changed before the write failed";
  EXPECT_EQ(editor.file(), bytes);
}

TEST(Editor, MaterialPastTheEndOfAShortFileGrowsIt) {
  EditorRun editor;
  std::vector<unsigned char> bytes(100, 1);
  writeFile("surface.dat", bytes);
  // Nine rows of 8 below tile 128 is tile 200, while the file ends at offset 99.
  editor.keys.thenOneByOne(joined({{kPageDown}, repeated(kDown, 9), typed("7")}));
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  // Offsets 100 to 199 must read as zeros, yet only one write is allowed: the file system fills
  // the gap, not the editor.
  bytes.resize(201);
  bytes[200] = 7;
  EXPECT_EQ(editor.file(), bytes);
  EXPECT_EQ(editor.files.writes, 1);
}

TEST(Editor, AViewedTableTakesNoMaterialKeyAndSaysItIsViewOnly) {
  EditorRun editor(TableUse::View);
  const std::vector<unsigned char> bytes = {1, 2};
  writeFile("surface.dat", bytes);
  // In advance mode, in the page and as the key that closes the help screen.
  editor.keys.thenOneByOne({character(' '), character('3'), kF1, character('4'), kRight});
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.files.writes, 0);
  EXPECT_EQ(editor.file(), bytes);
  EXPECT_EQ(editor.text(2, 5, 16), "stone    1metal ");
  EXPECT_EQ(editor.text(18, 38, 3), " 1 ") << "only the arrow moved the cursor";
  EXPECT_EQ(editor.text(22, 72, 9), "view only");
}

// On a page whose first tile is not whole, the cell's tile is stepped to one by one while the
// cursor's position is worked out in one expression; the two round apart on this page.
TEST(Editor, MaterialOnAFractionalPageWritesTheByteTheCursorsCellShows) {
  EditorRun editor;
  std::vector<unsigned char> bytes(200);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 15);
  writeFile("surface.dat", bytes);
  // The first tile is 0.2480469048 * 256, about 63.500008, so the cell eight rows down is about
  // tile 127.500008. Its position, one more, lies almost exactly between 128 and 129, where a tiny
  // rounding difference picks the neighbouring byte.
  editor.keys.thenOneByOne(joined({goTo("0.2480469048"), repeated(kDown, 8), typed("1")}));
  std::string shown;
  editor.keys.onTake([&](KeyEvent key) {
    // The go-to line holds no 1, so this catches just the material key, while the cell still shows
    // its old name.
    if (key == character('1')) shown = editor.text(10, 5, 6);
  });
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  // 128 % 15 is 8, snow; the byte before it is 7 and would show clay.
  ASSERT_EQ(shown, "snow  ") << "the cell showed the byte at offset 128";
  bytes[128] = 1;
  EXPECT_EQ(editor.file(), bytes);
}

// Archive 0.0001 after archive 5: the rounded steps of its tile numbers pass the page's last
// number at the 128th cell, which must still be drawn and written as a tile of this page.
TEST(Editor, TheLastCellOfAFractionalPageIsATileOfThatPage) {
  EditorRun editor;
  editor.keys.thenOneByOne(joined({goTo("5"), goTo("0.0001"), {kLeft}, typed("1")}));
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.text(17, 71, 10), "0256stone ") << "tile 127.0256, its last four characters";
  std::vector<unsigned char> bytes(kTilesPerPage);
  bytes.back() = 1;
  EXPECT_EQ(editor.file(), bytes) << "tile 127 written, no tile of archive 5";
}

TEST(Editor, ArrowsNeverReadTheFile) {
  EditorRun editor;
  editor.keys.thenOneByOne({kRight, kDown, kLeft, kUp, kUp, kLeft});
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.files.reads, kTilesPerPage) << "only the start-up page";
  EXPECT_EQ(editor.text(18, 38, 6), " 119  ") << "(0,0) up to row 15, left into row 14";
}

TEST(Editor, SpaceTwiceLeavesAdvanceModeOff) {
  EditorRun editor;
  editor.keys.thenOneByOne(typed(" "));
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(editor.text(20, 33, 17), "Advance Mode: ON ");
  EditorRun again;
  again.keys.thenOneByOne(typed("  3"));
  EXPECT_EQ(again.run(), RunEnd::ScriptUsedUp);
  EXPECT_EQ(again.text(20, 33, 17), "Advance Mode: OFF");
  EXPECT_EQ(again.text(18, 38, 3), " 0 ") << "no advance after the material key";
  EXPECT_EQ(again.screen.attribute(), 0x07);
}

TEST(Editor, EscapeShowsTheExitScreenAndEndsNormally) {
  EditorRun editor;
  editor.keys.thenOneByOne({kEscape});
  ASSERT_EQ(editor.run(), RunEnd::ProgramEnded);
  EXPECT_EQ(editor.exitStatus, 0);
  EXPECT_EQ(editor.text(1, 1, 80), std::string(80, ' '));
  std::string credits = editor.text(2, 1, 80);
  EXPECT_EQ(credits.substr(0, 2), "  ");
  EXPECT_NE(credits[77], ' ');
  EXPECT_EQ(credits.substr(78), "  ");
  EXPECT_EQ(editor.text(3, 1, 80), std::string(80, '_'));
  EXPECT_EQ(editor.text(4, 1, 80), std::string(80, ' '));
  EXPECT_EQ(editor.screen.printRow(), 5);
  EXPECT_EQ(editor.screen.printColumn(), 1);
  EXPECT_TRUE(editor.screen.cursorVisible());
  // The exit itself must close the file: the editor object is still alive here, so no destructor
  // has done it.
  EXPECT_FALSE(editor.editor.surfaceTable().isOpen());
}

// Thousands of random keys against a small model of the cursor, the page and the file.
TEST(Editor, RandomKeysAgreeWithAModelOfCursorAndFile) {
  std::mt19937 random(20261222);
  KeyBatch keys;
  const KeyBatch choices = joined(
      {{kUp, kDown, kLeft, kRight, kPageUp, kPageDown, kHome, kEnd}, typed("`1234567890-=[] ")});
  for (int i = 0; i < 3000; ++i) keys.push_back(choices[random() % choices.size()]);

  EditorRun editor;
  editor.keys.thenOneByOne(keys);
  EditorModel model;
  std::size_t checked = 0;
  auto check = [&] {
    int tile = model.cursorTile();
    ASSERT_EQ(editor.file(), model.file) << "after key " << checked;
    ASSERT_EQ(editor.text(18, 38, 6).substr(0, std::to_string(tile).size() + 2),
              " " + std::to_string(tile) + " ")
        << "after key " << checked;
    int highlighted = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        highlighted += attributeAt(editor.screen.cells(), row, column) == 0x20;
      }
    }
    ASSERT_EQ(highlighted, 6);
    ASSERT_EQ(attributeAt(editor.screen.cells(), labelRow(model.row), labelColumn(model.column)),
              0x20);
  };
  editor.keys.onTake([&](KeyEvent) {
    if (checked > 0) apply(model, keys[checked - 1]);
    check();
    ++checked;
  });
  EXPECT_EQ(editor.run(), RunEnd::ScriptUsedUp);
  apply(model, keys.back());
  check();
  EXPECT_EQ(checked, keys.size());
}
