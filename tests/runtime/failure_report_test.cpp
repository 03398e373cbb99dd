#include "runtime/failure_report.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_reading.h"
#include "console/key_source.h"
#include "console/text_screen.h"
#include "runtime/run_error.h"
#include "support/screen_cells.h"

namespace {

// Keys typed before the prompt are `early`; `late` arrive only after a wait.
class PromptKeys : public KeySource {
 public:
  int early = 0;
  int late = 0;
  int discards = 0;
  int taken = 0;
  std::string calls;  // the pauses and discards, in order
  const KeyReading& reading() const override { return keyboardServiceReading(); }
  std::optional<KeyEvent> takeKey() override {
    if (early == 0) return std::nullopt;
    --early;
    ++taken;
    return KeyEvent{'x', 0x2D};
  }
  bool keyWaiting() override { return early > 0; }
  void waitForKey() override {
    if (late == 0) throw std::runtime_error("waited for a key that never comes");
    --late;
    ++early;
  }
  void discardWaiting() override {
    ++discards;
    early = 0;
    calls += "discard ";
  }
  void pause(std::chrono::milliseconds duration) override {
    calls += "pause " + std::to_string(duration.count()) + "ms ";
  }
};

std::string rowText(const TextScreen& screen, int row) {
  const std::string text = textAt(screen.cells(), row, 1, kScreenColumns);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct ReportFixture : ::testing::Test {
  // Declared before the screen, which is constructed with it; members are set up in this order.
  NoDisplay display;
  TextScreen screen{display};
  PromptKeys keys;
  int closes = 0;
  FailureReport report(bool prompt) {
    return FailureReport(screen, keys, nullptr, prompt, [this] { ++closes; });
  }
};

// The same code raised on two lines, so that callSite is all that can differ.
RunError raisedHere() { return RunError(ErrorCode::DiskFull); }
RunError raisedThere() { return RunError(ErrorCode::DiskFull); }

}  // namespace

// Printing stops in the middle of row 7, so the report has to start a new line: report on row 8,
// nothing on 9, prompt on 10, and the print position at the start of row 11.
TEST_F(ReportFixture, ReportLineEmptyRowAndPromptBelowThePrintPosition) {
  screen.setPosition(7, 45);
  screen.printText("wood  ", false);
  keys.early = 2;  // typed before the prompt: thrown away
  keys.late = 1;
  RunError error = raisedHere();
  EXPECT_EQ(report(true).reportFailure(error), 1);

  char location[32];
  std::snprintf(location, sizeof location, "%04X:%04X", FailureReport::kModuleSegment,
                error.callSite());
  EXPECT_EQ(rowText(screen, 8), std::string("Disk full in module SURFACE! at address ") + location);
  EXPECT_EQ(rowText(screen, 9), "");
  EXPECT_EQ(rowText(screen, 10), "Hit any key to return to system");
  EXPECT_EQ(closes, 1);
  EXPECT_GE(keys.discards, 1);
  EXPECT_EQ(keys.taken, 1) << "only the key pressed after the prompt ends the program";
  EXPECT_EQ(screen.printRow(), 11);
  EXPECT_EQ(screen.printColumn(), 1);
  EXPECT_TRUE(screen.cursorVisible());
}

// Keys still held down or typed ahead when the failure came are thrown away after the pause.
TEST_F(ReportFixture, PromptPausesThenThrowsTheKeysTypedSoFarAway) {
  keys.early = 1;
  keys.late = 1;
  report(true).reportFailure(raisedHere());
  EXPECT_EQ(keys.calls, "pause " + std::to_string(FailureReport::kPause.count()) + "ms discard ");
}

TEST_F(ReportFixture, WithoutPromptNothingWaitsAndNoPromptIsWritten) {
  screen.setPosition(3, 1);
  EXPECT_EQ(report(false).reportFailure(RunError(ErrorCode::PathFileAccessError)), 1);
  EXPECT_EQ(rowText(screen, 4).substr(0, 36), "Path/File access error in module SUR");
  EXPECT_EQ(rowText(screen, 5), "");
  EXPECT_EQ(rowText(screen, 6), "");
  EXPECT_EQ(keys.taken, 0);
  EXPECT_EQ(keys.calls, "");
  EXPECT_EQ(closes, 1);
}

TEST_F(ReportFixture, UnknownCodeIsReportedAsUnprintableError) {
  screen.setPosition(1, 1);
  report(false).reportFailure(RunError(99, __FILE__, __LINE__));
  EXPECT_EQ(rowText(screen, 2).substr(0, 30), "Unprintable error in module SU");
}

TEST_F(ReportFixture, ReportOnTheLastRowsScrollsTheScreenUp) {
  screen.setPosition(1, 1);
  // Marks row 1, so that its loss shows the screen has scrolled.
  screen.printText("top row", false);
  screen.setPosition(24, 10);
  keys.late = 1;
  report(true).reportFailure(RunError(ErrorCode::Overflow));
  // Four line ends from row 24 scroll four times: the report line ends on row 21.
  EXPECT_EQ(rowText(screen, 21).substr(0, 20), "Overflow in module S");
  EXPECT_EQ(rowText(screen, 22), "");
  EXPECT_EQ(rowText(screen, 23), "Hit any key to return to system");
  EXPECT_EQ(rowText(screen, 24), "");
  EXPECT_NE(rowText(screen, 1), "top row");
}

TEST_F(ReportFixture, LocationTellsRaiseSitesApartInUppercaseHex) {
  EXPECT_NE(raisedHere().callSite(), raisedThere().callSite());
  screen.setPosition(1, 1);
  report(false).reportFailure(raisedThere());
  std::string line = rowText(screen, 2);
  // The location is nine characters, four digits on either side of a colon, which puts the colon
  // at index 4. The loop skips that index; a lowercase digit such as 'a' would fail both of its
  // tests.
  std::string location = line.substr(line.size() - 9);
  ASSERT_EQ(location[4], ':');
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    EXPECT_TRUE(std::isdigit(location[i]) || (location[i] >= 'A' && location[i] <= 'F'))
        << location;
  }
}

// Printing from column 3 leaves two blanks, and the text's own makes three. Unlike a failure, a
// break returns 0 and has no empty row before the prompt. The early key is dropped here too, so
// the one key taken is the late one.
TEST_F(ReportFixture, BreakIsWrittenRightBehindTheTypedText) {
  screen.setPosition(20, 3);
  screen.printText(" Go to ART file? 12", false);
  keys.early = 1;
  keys.late = 1;
  EXPECT_EQ(report(true).endOnBreak(), 0);
  EXPECT_EQ(rowText(screen, 20), "   Go to ART file? 12*Break*");
  EXPECT_EQ(rowText(screen, 21), "Hit any key to return to system");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(keys.taken, 1);
}
