#include "platform/terminal_display.h"

#include "platform/signal_events.h"
#include "platform/terminal.h"

TerminalDisplay::TerminalDisplay(Terminal& terminal)
    : terminal_(terminal), renderer_(terminal.capabilities()) {}

void TerminalDisplay::present(const ScreenFrame& frame) {
  if (signal_events::takeRedrawRequest()) renderer_.forgetShown();
  std::string_view update = renderer_.render(frame);
  if (!update.empty()) terminal_.write(update.data(), update.size());
}

void TerminalDisplay::ringBell() {
  const std::string& bell = terminal_.capabilities().sequences.bell;
  terminal_.write(bell.data(), bell.size());
}
