#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
// <term.h> names its capabilities by macros.
#undef columns
#undef lines

#include <climits>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/io/signal_wait.h"
#include "platform/terminal/built_in_terminals.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_sequences.h"
#include "runtime/printable_text.h"

namespace {

// The program's own open of the terminal, so that it can be without blocking and leave the
// descriptor it shares with the shell as it was; the shared one when that cannot be. The name
// is read into the stack: ttyname would keep a 4 KiB buffer on the heap for the whole run.
int reopenWithoutBlocking(int descriptor) {
  char name[PATH_MAX];
  if (ttyname_r(descriptor, name, sizeof name) != 0) return descriptor;
  int own = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  return own >= 0 ? own : descriptor;
}

ColourMode colourModeOf(int colours) {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr) {
    std::string_view name = colourTerm;
    if (name == "truecolor" || name == "24bit") return ColourMode::TrueColour;
  }
  if (colours >= 256) return ColourMode::Palette256;
  if (colours >= 16) return ColourMode::Ansi16;
  return ColourMode::Ansi8;
}

// Asks the user's locale, and leaves the program's own locale as it was.
GlyphMode glyphModeOfLocale() {
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8 ? GlyphMode::Utf8 : GlyphMode::Ascii;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open() {
  // A script with neither end on a terminal runs headless, whatever terminal the shell has.
  if (!isatty(STDOUT_FILENO) && !isatty(STDIN_FILENO)) return nullptr;
  int descriptor = reopenWithoutBlocking(isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO);
  bool owned = descriptor != STDOUT_FILENO && descriptor != STDIN_FILENO;
  termios settings{};
  if (tcgetattr(descriptor, &settings) != 0) {
    if (owned) close(descriptor);
    return nullptr;
  }
  // Owned from here, so that a refusal below closes the descriptor.
  std::unique_ptr<Terminal> terminal(new Terminal(descriptor, owned, settings, {}));
  int status = 0;
  bool described = setupterm(nullptr, descriptor, &status) == 0 && status == 1;
  const char* term = std::getenv("TERM");
  if (described && terminfoString("cup") == nullptr) {
    throw UnusableTerminal("TERM=" + printableText(term) + " cannot move the cursor");
  }
  const std::optional<BuiltInTerminal> builtIn = described ? std::nullopt : builtInTerminal(term);
  if (!described && !builtIn) throw UnusableTerminal(missingEntryRefusal(term));
  terminal->capabilities_ = {colourModeOf(described ? terminfoNumber("colors") : builtIn->colours),
                             glyphModeOfLocale(),
                             buildTerminalSequences(described ? terminfoOrXtermCapability
                                                              : builtIn->capabilities)};
  return terminal;
}

Terminal::Terminal(int descriptor, bool ownsDescriptor, const termios& settings,
                   DisplayCapabilities capabilities)
    : descriptor_(descriptor),
      ownsDescriptor_(ownsDescriptor),
      settings_(settings),
      capabilities_(std::move(capabilities)) {}

Terminal::~Terminal() {
  if (ownsDescriptor_) close(descriptor_);
}

WindowSize Terminal::windowSize() const {
  winsize size{};
  if (ioctl(descriptor_, TIOCGWINSZ, &size) != 0) return {0, 0};
  return {size.ws_row, size.ws_col};
}

TerminalModeBytes Terminal::modeBytes() const {
  const TerminalSequences& sequences = capabilities_.sequences;
  TerminalModeBytes bytes{sequences.autowrapOff,
                          sequences.resetAttributes + sequences.autowrapOn + sequences.showCursor +
                              sequences.defaultCursorShape,
                          {}};
  sequences.cursorAddresses.appendTo(bytes.belowScreen, kScreenRows - 1, 0);
  bytes.belowScreen += "\r\n";
  return bytes;
}

void Terminal::write(const char* bytes, std::size_t length) {
  signal_wait::writeAll(descriptor_, bytes, length);
}
