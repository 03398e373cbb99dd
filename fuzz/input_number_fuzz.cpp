// Keyboard::inputNumber on a screen kept in memory, with the fuzzer's bytes as the keys.
//
// Input: bit 0 of byte 0 set means standard input is redirected, and the bytes from byte 3
// on are its bytes; clear, they are keys as KeyScript reads them. Bytes 1 and 2 give the
// row and the column where the prompt starts. Numbers are read one after another until the
// keys run out.
//
// Checked: the print cursor stays on the screen (row 1-25, column 1-81) whenever a key is
// taken and at the end; every frame shown has its cursor on a cell; every number returned
// is finite; and the input ends only as it may: the keys running out, the break key, or
// with redirected input "Input past end of file".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "console/key_reading.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "fuzz_check.h"
#include "key_script.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"

namespace {

void checkPrintCursor(const TextScreen& screen) {
  fuzzCheck(screen.printRow() >= 1 && screen.printRow() <= kScreenRows, "print row 1-25");
  fuzzCheck(screen.printColumn() >= 1 && screen.printColumn() <= kScreenColumns + 1,
            "print column 1-81");
}

class CheckingDisplay final : public ScreenDisplay {
 public:
  void present(const ScreenFrame& frame) override {
    fuzzCheck(frame.cursorRow >= 1 && frame.cursorRow <= kScreenRows, "cursor row 1-25");
    fuzzCheck(frame.cursorColumn >= 1 && frame.cursorColumn <= kScreenColumns,
              "cursor column 1-80");
  }
  void ringBell() override {}
};

// Console keys come in the script's batches: the keys of a batch are waiting together, and
// waiting for a key moves on to the next batch. Redirected input is the bytes as they are.
class ScriptedKeys final : public KeySource {
 public:
  struct UsedUp {};

  ScriptedKeys(std::span<const std::uint8_t> bytes, bool console, const TextScreen& screen)
      : bytes_(bytes), script_(bytes), console_(console), screen_(screen) {}

  const KeyReading& reading() const override {
    return console_ ? keyboardServiceReading() : redirectedByteReading();
  }

  std::optional<KeyEvent> takeKey() override {
    checkPrintCursor(screen_);
    if (!keyWaiting()) return std::nullopt;
    if (!console_) return KeyEvent{bytes_[redirectedAt_++], 0};
    return script_.take().key;
  }

  bool keyWaiting() override {
    if (!console_) return redirectedAt_ < bytes_.size();
    return script_.peek().kind == KeyScript::Kind::Key;
  }

  void waitForKey() override {
    if (!console_) return;
    KeyScript::Kind next = script_.peek().kind;
    if (next == KeyScript::Kind::End) throw UsedUp{};
    if (next == KeyScript::Kind::BatchEnd) script_.take();
  }

  void discardWaiting() override {
    while (keyWaiting()) takeKey();
  }

  // The fuzzer's keys have no time: what is typed during a pause is the next batch.
  void pause(std::chrono::milliseconds) override {}

 private:
  std::span<const std::uint8_t> bytes_;
  KeyScript script_;
  std::size_t redirectedAt_ = 0;
  bool console_;
  const TextScreen& screen_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  bool redirected = data[0] & 0x01;
  CheckingDisplay display;
  TextScreen screen(display);
  ScriptedKeys keys({data + 3, size - 3}, !redirected, screen);
  screen.setPosition(1 + data[1] % kScreenRows, 1 + data[2] % kScreenColumns);
  Keyboard keyboard(screen, keys);
  try {
    for (;;) {
      fuzzCheck(std::isfinite(keyboard.inputNumber(" Go to ART file").value), "finite number");
    }
  } catch (const ScriptedKeys::UsedUp&) {
  } catch (const BreakKeyPressed&) {
  } catch (const RunError& error) {
    fuzzCheck(redirected && error.code() == static_cast<int>(ErrorCode::InputPastEndOfFile),
              "the only failure is the end of redirected input");
  } catch (const ProgramEnd&) {
    fuzzCheck(false, "reading a number never ends the program");
  }
  checkPrintCursor(screen);
  return 0;
}
