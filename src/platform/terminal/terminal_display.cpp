#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "platform/io/terminal_session.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr std::size_t kNoticeRows = 2;
constexpr std::size_t kLongestNoticeLine = 48;

}  // namespace

TerminalDisplay::TerminalDisplay(Terminal& terminal, TerminalSession& session)
    : terminal_(terminal), session_(session), renderer_(terminal.capabilities()) {
  const TerminalSequences& sequences = terminal.capabilities().sequences;
  notice_.reserve(sequences.resetAttributes.size() + sequences.clearScreen.size() +
                  sequences.hideCursor.size() + sequences.cursorAddresses.longest() +
                  kNoticeRows * kLongestNoticeLine);
}

void TerminalDisplay::present(const ScreenFrame& frame) {
  if (session_.takeRedrawRequest()) {
    renderer_.forgetShown();
    const WindowSize size = terminal_.windowSize();
    windowFits_ = size.holdsScreen();
    if (!windowFits_) showSmallWindowNotice(size);
  }
  if (!windowFits_) return;
  std::string_view update = renderer_.render(frame);
  if (!update.empty()) terminal_.write(update.data(), update.size());
}

void TerminalDisplay::ringBell() {
  const std::string& bell = terminal_.capabilities().sequences.bell;
  terminal_.write(bell.data(), bell.size());
}

// In the terminal's own colours, each line cut at the window's edge: autowrap is off, so a
// longer one would overwrite the last column.
void TerminalDisplay::showSmallWindowNotice(const WindowSize& size) {
  std::array<std::array<char, kLongestNoticeLine + 1>, kNoticeRows> lines;
  std::snprintf(lines[0].data(), lines[0].size(), "surface needs a window of at least %d x %d;",
                kScreenColumns, kScreenRows);
  std::snprintf(lines[1].data(), lines[1].size(), "this one is %d x %d.", size.columns, size.rows);
  const TerminalSequences& sequences = terminal_.capabilities().sequences;
  notice_ = sequences.resetAttributes;
  notice_ += sequences.clearScreen;
  notice_ += sequences.hideCursor;
  const std::size_t shownRows = std::min<std::size_t>(kNoticeRows, size.rows);
  for (std::size_t row = 0; row < shownRows; ++row) {
    if (row > 0) sequences.cursorAddresses.appendTo(notice_, static_cast<int>(row), 0);
    notice_ += std::string_view(lines[row].data()).substr(0, size.columns);
  }
  terminal_.write(notice_.data(), notice_.size());
}
