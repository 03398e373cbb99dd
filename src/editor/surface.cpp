#include "editor/surface.h"

#include "console/keyboard.h"
#include "console/scan_codes.h"
#include "console/text_screen.h"
#include "editor/page_layout.h"
#include "surface_data/table_geometry.h"

namespace {

constexpr std::uint8_t kEscape = 27;

// End shows the first page of archive 18, as the help screen says.
constexpr Real kEndPage = 18 * kPagesPerArchive;

// The help screen: the materials in two columns from the table, 0-7 and 8-14, then a
// column of commands whose " = " line up.
constexpr int kHelpLineCount = 9;
constexpr int kMaterialsPerColumn = 8;
constexpr int kMaterialColumns[] = {8, 27};
constexpr int kCommandEqualsColumn = 55;

struct HelpCommand {
  std::string_view key;
  std::string_view action;
};

constexpr HelpCommand kHelpCommands[kHelpLineCount] = {
    {"[SPACE]", "Advance Mode"}, {"[G]", "go to ART #"},      {"", ""},
    {"[HOME]", "go to ART 0"},   {"[END]", "go to ART 18"},   {"[PAGE UP]", "prev page"},
    {"[PAGE DN]", "next page"},  {"[ARROWS]", "move around"}, {"[ESC]", "quit"},
};

void printHelpEntry(TextScreen& screen, int column, std::string_view key,
                    std::string_view meaning) {
  screen.tabTo(column);
  screen.printText(key, false);
  screen.printText(" = ", false);
  screen.printText(meaning, false);
}

void printHelpLine(TextScreen& screen, int line) {
  for (int side = 0; side < 2; ++side) {
    int number = side * kMaterialsPerColumn + line;
    if (line >= kMaterialsPerColumn || number >= kSurfaceTypeCount) continue;
    const SurfaceType& type = kSurfaceTypes[static_cast<std::size_t>(number)];
    const char caption[] = {'[', type.helpKey, ']'};
    printHelpEntry(screen, kMaterialColumns[side], {caption, sizeof caption}, type.helpName);
  }
  const HelpCommand& command = kHelpCommands[line];
  if (!command.key.empty()) {
    int column = kCommandEqualsColumn - static_cast<int>(command.key.size());
    printHelpEntry(screen, column, command.key, command.action);
  }
  screen.printText("", true);
}

constexpr std::string_view kCredits =
    "  KESTRAVIN 1999     http://www.example.org/kestravin/     surface@example.com";
static_assert(kCredits.size() == 78);

constexpr std::string_view kUnderscores =
    "________________________________________________________________________________";
constexpr std::string_view kViewOnlyNote = "view only";
constexpr std::string_view kReadOnlyNote = "read only";
constexpr std::string_view kBlanks20 = "                    ";
// The help screen blanks the grid's rows in runs of kBlanks20.
constexpr int kHelpBlankRuns = kGridRows * kScreenColumns / static_cast<int>(kBlanks20.size());
static_assert(kScreenColumns % kBlanks20.size() == 0, "the runs fill whole rows");

}  // namespace

Editor::Editor(TextScreen& screen, Keyboard& keyboard, FileSystem& files, TableUse use)
    : screen_(screen),
      keyboard_(keyboard),
      use_(use),
      table_(files, use),
      view_(state_, screen, table_, advanceTexts_) {}

void Editor::run() {
  startUp();
  for (;;) {
    state_.key = keyboard_.pollKey();
    if (state_.key.isCharacter(kEscape)) showExitScreen();
    if (state_.key.empty()) {
      // Sleep until a key arrives instead of polling round and round.
      keyboard_.waitForKey();
      continue;
    }
    runCommands();
  }
}

void Editor::startUp() {
  screen_.selectCellBuffer();
  for (const SurfaceType& type : kSurfaceTypes) materialLabels_[type.number] = type.label;
  advanceTexts_ = {" OFF", " ON "};
  screen_.clear();
  state_.redraw = 1;
  view_.paintTitleBar();
  table_.open();
  view_.paintStatusBars();
  showAccessNote();
  view_.drawPage();
}

// After rejected go-to lines the rows below the prompt hold their text and may have scrolled
// the whole screen up: the fixed layout is painted again as start-up paints it.
void Editor::repaintLayout() {
  screen_.clear();
  view_.paintTitleBar();
  view_.paintStatusBars();
  showAccessNote();
}

// Every test runs on its own, in this order, on each pass with a key.
void Editor::runCommands() {
  runPageCommands();
  runCursorCommands();
  if (state_.key.isExtended(scan_code::kF1)) showHelp();
  runMaterialCommands();
  runAdvanceCommands();
  runGoToCommand();
  // Has to stay between the commands and the drawing: page down from 47 leaves 48 here, which
  // becomes 0, and page up from 0 leaves -1, which becomes 47.
  keepPageInRange();
  if (state_.redraw == 1) view_.drawPage();
}

void Editor::runPageCommands() {
  const KeyString& key = state_.key;
  if (key.isExtended(scan_code::kPageUp)) {
    state_.page = storeSum(state_.page, -1);
    state_.redraw = 1;
  }
  if (key.isExtended(scan_code::kPageDown)) {
    state_.page = storeSum(state_.page, 1);
    state_.redraw = 1;
  }
  if (key.isExtended(scan_code::kHome)) {
    state_.page = 0;
    state_.redraw = 1;
  }
  if (key.isExtended(scan_code::kEnd)) {
    state_.page = kEndPage;
    state_.redraw = 1;
  }
}

void Editor::runCursorCommands() {
  const KeyString& key = state_.key;
  if (key.isExtended(scan_code::kUp)) {
    state_.row = storeSum(state_.row, -1);
    view_.moveCursor();
  }
  if (key.isExtended(scan_code::kDown)) {
    state_.row = storeSum(state_.row, 1);
    view_.moveCursor();
  }
  if (key.isExtended(scan_code::kLeft)) {
    state_.column = storeSum(state_.column, -1);
    view_.moveCursor();
  }
  if (key.isExtended(scan_code::kRight)) {
    state_.column = storeSum(state_.column, 1);
    view_.moveCursor();
  }
}

void Editor::runMaterialCommands() {
  for (const SurfaceType& type : kSurfaceTypes) {
    if (!state_.key.isCharacter(static_cast<std::uint8_t>(type.key)) &&
        !state_.key.isCharacter(static_cast<std::uint8_t>(type.helpKey))) {
      continue;
    }
    if (use_ == TableUse::View) {
      screen_.beep();
      continue;
    }
    state_.material = type.number;
    setMaterial();
  }
}

void Editor::runAdvanceCommands() {
  if (state_.key.isCharacter(' ')) state_.advance = storeSum(state_.advance, 1);
  // Turns the 2 that follows 1 back into 0 before the value indexes the two entries of
  // advanceTexts_.
  if (state_.advance > 1) state_.advance = 0;
  if (state_.key.isCharacter(' ')) {
    screen_.setColor(4, 7);
    screen_.setPosition(20, 33);
    screen_.printText("Advance Mode:", false);
    screen_.printText(advanceTexts_[toInt16(state_.advance)], true);
    screen_.setColor(7, 0);
  }
}

void Editor::runGoToCommand() {
  // The help screen names the key by its capital, as the keycap shows it.
  if (!state_.key.isCharacter('g') && !state_.key.isCharacter('G')) return;
  screen_.setPosition(20, 3);
  const NumberInput input = keyboard_.inputNumber(" Go to ART file");
  state_.typedNumber = input.value;
  state_.page = storeReal(static_cast<Wide>(state_.typedNumber) * kPagesPerArchive);
  state_.redraw = 1;
  if (input.redone) repaintLayout();
}

void Editor::keepPageInRange() {
  if (state_.page < 0) {
    state_.page = kLastPage;
    state_.redraw = 1;
  }
  if (state_.page > kLastPage) {
    state_.page = 0;
    state_.redraw = 1;
  }
}

void Editor::setMaterial() {
  screen_.setPosition(toInt16(static_cast<Wide>(state_.row) + kFirstGridRow),
                      toInt16(kCellWidth * static_cast<Wide>(state_.column) +
                              kMaterialLabelColumn));
  screen_.printText(materialLabels_[toInt16(state_.material)], true);
  table_.writeByte(view_.cursorCellPosition(), static_cast<std::uint8_t>(toInt16(state_.material)));
  if (state_.advance == 1) state_.column = storeSum(state_.column, 1);
  view_.moveCursor();
}

// On row 22, which the layout leaves blank, at its right end, where a rejected go-to line
// reaches last: a table that will take no material key says so before the first one. One
// that the system let the editor open only for reading ends the run at that key's write.
void Editor::showAccessNote() {
  std::string_view note;
  if (table_.accessLevel() == AccessLevel::ReadOnly) note = kReadOnlyNote;
  if (use_ == TableUse::View) note = kViewOnlyNote;
  if (note.empty()) return;
  screen_.setPosition(22, kScreenColumns - static_cast<int>(note.size()) + 1);
  screen_.printText(note, false);
}

void Editor::showHelp() {
  screen_.setPosition(kFirstGridRow, 1);
  screen_.setColor(0, 2);
  for (int i = 0; i < kHelpBlankRuns; ++i) screen_.printText(kBlanks20, false);
  screen_.setPosition(4, 1);
  screen_.printText("", true);
  for (int line = 0; line < kHelpLineCount; ++line) printHelpLine(screen_, line);
  screen_.setColor(7, 0);
  for (state_.key = keyboard_.pollKey(); state_.key.empty(); state_.key = keyboard_.pollKey()) {
    keyboard_.waitForKey();
  }
  view_.drawPage();
}

void Editor::showExitScreen() {
  // Closed before the screen is cleared, so a close that throws leaves before any of the credits
  // are printed.
  table_.close();
  screen_.clear();
  screen_.printText("", true);
  screen_.printText(kCredits, true);
  screen_.printText(kUnderscores, true);
  screen_.printText("", true);
  screen_.endProgram();
}
