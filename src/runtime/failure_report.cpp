#include "runtime/failure_report.h"

#include <chrono>
#include <cstdio>

#include "console/key_source.h"
#include "console/text_screen.h"
#include "runtime/run_error.h"

namespace {

// Fills exactly four characters from the last digit back and adds no terminator, so 0x1F6C becomes
// "1F6C".
void formatHex4(char* out, std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

}  // namespace

FailureReport::FailureReport(TextScreen& screen, KeySource& keys, PlainOutput* plainOutput,
                             bool promptForKey, std::function<void()> closeFiles)
    : screen_(screen),
      keys_(keys),
      plainOutput_(plainOutput),
      promptForKey_(promptForKey),
      closeFiles_(std::move(closeFiles)) {}

int FailureReport::reportFailure(const RunError& error) {
  char location[] = "0000:0000";
  formatHex4(location, kModuleSegment);
  // Offset 5 skips the four segment digits and the colon, which stays from the template.
  formatHex4(location + 5, error.callSite());
  writeLineEnd();
  write(error.what());
  write(" in ");
  write("module ");
  write("SURFACE!");
  write(" at address ");
  write(location);
  writeLineEnd();
  closeFiles_();
  finishFailureEnding();
  // A failure must not look like success to a shell or a script.
  return 1;
}

int FailureReport::endOnBreak() {
  keys_.discardWaiting();
  write("*Break*");
  closeFiles_();
  finishFailureEnding();
  return 0;
}

void FailureReport::write(std::string_view text) {
  if (plainOutput_ != nullptr) {
    plainOutput_->write(text);
    return;
  }
  for (char c : text) screen_.putChar(static_cast<std::uint8_t>(c));
}

void FailureReport::writeLineEnd() {
  if (plainOutput_ != nullptr) {
    plainOutput_->write("\n");
  } else {
    screen_.lineEnd();
  }
}

void FailureReport::finishFailureEnding() {
  if (promptForKey_) {
    writeLineEnd();
    write("Hit any key to return to system");
    screen_.present();
    // Discarding comes after the pause, so keys that arrive during it cannot answer the prompt.
    keys_.pause(kPause);
    keys_.discardWaiting();
    // A wait can end without a key, so only takeKey ends the loop.
    while (!keys_.takeKey()) {
      keys_.waitForKey();
      screen_.present();  // a resize while waiting redraws the screen
    }
    writeLineEnd();
  }
  screen_.finish();
}
