// The line editor itself, key by key, with the fuzzer's bytes as the keys (KeyScript). A
// key with character 0, E0h or F0h is the extended key of its scan code, any other the key
// of its character; a batch end puts the characters waiting in the burst into the line, as
// the keyboard does when no further key is waiting. Enter and the break key begin a new
// line, which starts at the top left of a cleared screen, so that it never scrolls.
//
// Checked after every key: the line has at most 255 characters; rows 1-4 show the line and
// blanks behind it; the print cursor stands within the line; only Enter ends the line;
// Insert switches insert mode; and the keys that fix the editing position put it there:
// Home and Escape at the start, End, Ctrl+End and the break key at the end of the line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/text_screen.h"
#include "fuzz_check.h"
#include "key_script.h"
#include "runtime/program_end.h"

namespace {

constexpr std::size_t kCheckedRows = 4;  // room for 255 characters and the cursor behind them

KeyString keyStringOf(KeyEvent key) {
  bool extended = key.character == 0 || key.character == 0xE0 || key.character == 0xF0;
  return extended ? KeyString::extended(key.scanCode) : KeyString::character(key.character);
}

bool isAnyOf(KeyString key, std::uint8_t character, std::uint8_t scanCode) {
  return key.isCharacter(character) || key.isExtended(scanCode);
}

// What a key leaves behind, for the keys whose effect is fixed whatever the line holds.
enum class Effect { AtStart, AtEnd, LineDeleted };

std::optional<Effect> fixedEffect(KeyString key) {
  if (key.isCharacter(27) || key.isCharacter(21)) return Effect::LineDeleted;  // Escape, Ctrl+U
  if (isAnyOf(key, 11, 0x47)) return Effect::AtStart;                          // Home
  if (isAnyOf(key, 14, 0x4F) || isAnyOf(key, 5, 0x75)) return Effect::AtEnd;   // End, Ctrl+End
  return std::nullopt;
}

class LineRun {
 public:
  LineRun() { startLine(); }

  void press(KeyString key) {
    bool insertBefore = line_->insertMode();
    bool entered = false;
    try {
      entered = line_->handleKey(key);
    } catch (const BreakKeyPressed&) {
      fuzzCheck(key.isCharacter(3), "only Ctrl+C is the break key");
      checkLine();
      fuzzCheck(cursorCell() == length(), "the break key goes to the end of the line");
      startLine();
      return;
    }
    fuzzCheck(entered == key.isCharacter(13), "only Enter ends the line");
    checkLine();
    if (std::optional<Effect> effect = fixedEffect(key)) checkEffect(*effect);
    if (isAnyOf(key, 18, 0x52)) fuzzCheck(line_->insertMode() != insertBefore, "Insert toggles");
    if (entered) startLine();
  }

  void endBatch() {
    line_->putPendingBurst();
    checkLine();
  }

 private:
  void startLine() {
    screen_.clear();
    line_.emplace(screen_);
  }

  void checkEffect(Effect effect) const {
    switch (effect) {
      case Effect::AtStart:
        fuzzCheck(cursorCell() == 0, "at the start of the line");
        break;
      case Effect::AtEnd:
        fuzzCheck(cursorCell() == length(), "at the end of the line");
        break;
      case Effect::LineDeleted:
        fuzzCheck(length() == 0 && cursorCell() == 0, "the line deleted");
        break;
    }
  }

  int length() const { return static_cast<int>(line_->text().size()); }
  int cursorCell() const {
    return (screen_.printRow() - 1) * kScreenColumns + screen_.printColumn() - 1;
  }

  // Left out of the fuzzer's tracing: its comparisons would only slow the search.
  __attribute__((no_sanitize("coverage"))) void checkLine() const {
    fuzzCheck(length() <= LineEditor::kMaxLength, "at most 255 characters");
    fuzzCheck(cursorCell() >= 0 && cursorCell() <= length(), "the print cursor within the line");
    std::string_view text = line_->text();
    const std::uint8_t* cells = screen_.cells().data();
    bool shown = true;
    for (std::size_t cell = 0; cell < kCheckedRows * kScreenColumns; ++cell) {
      char expected = cell < text.size() ? text.data()[cell] : ' ';
      shown = shown && cells[2 * cell] == static_cast<std::uint8_t>(expected);
    }
    fuzzCheck(shown, "the screen shows the line");
  }

  NoDisplay display_;
  TextScreen screen_{display_};
  std::optional<LineEditor> line_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyScript script({data, size});
  LineRun run;
  for (KeyScript::Item item = script.take(); item.kind != KeyScript::Kind::End;
       item = script.take()) {
    if (item.kind == KeyScript::Kind::BatchEnd) {
      run.endBatch();
    } else {
      run.press(keyStringOf(item.key));
    }
  }
  run.endBatch();
  return 0;
}
