#include "platform/terminal_display.h"

#include "platform/terminal.h"
#include "platform/terminal_session.h"

TerminalDisplay::TerminalDisplay(Terminal& terminal, TerminalSession& session)
    : terminal_(terminal), session_(session), renderer_(terminal.capabilities()) {}

void TerminalDisplay::present(const ScreenFrame& frame) {
  if (session_.takeRedrawRequest()) renderer_.forgetShown();
  std::string_view update = renderer_.render(frame);
  if (!update.empty()) terminal_.write(update.data(), update.size());
}

void TerminalDisplay::ringBell() {
  const std::string& bell = terminal_.capabilities().sequences.bell;
  terminal_.write(bell.data(), bell.size());
}
