#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
// <term.h> names its capabilities by macros.
#undef columns
#undef lines

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal_session.h"
#include "platform/terminfo_entry.h"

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

// An unset TERM, or a TERM that names an xterm variant without a terminfo entry, is drawn on
// with xterm's sequences; the name's "-16color" or "-256color" then says what terminfo would.
bool fallsBackToXterm(const char* term) {
  return term == nullptr || *term == '\0' || std::string_view(term).starts_with("xterm");
}

int fallbackColours(const char* term) {
  if (term == nullptr) return 8;
  std::string_view name = term;
  if (name.ends_with("-256color")) return 256;
  return name.ends_with("-16color") ? 16 : 8;
}

ColourMode colourModeOf(bool described, const char* term) {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr) {
    std::string_view name = colourTerm;
    if (name == "truecolor" || name == "24bit") return ColourMode::TrueColour;
  }
  int colours = described ? terminfoNumber("colors") : fallbackColours(term);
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
    throw UnusableTerminal("TERM=" + std::string(term) + " cannot move the cursor");
  }
  if (!described && !fallsBackToXterm(term)) {
    throw UnusableTerminal("TERM=" + std::string(term) + " has no terminfo entry");
  }
  terminal->capabilities_ = {
      colourModeOf(described, term), glyphModeOfLocale(),
      buildTerminalSequences(described ? terminfoOrXtermCapability : xtermCapability)};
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

void Terminal::write(const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(descriptor_, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      TerminalSession::endOnTerminateSignal();
    } else if (written < 0 && errno == EAGAIN) {
      if (!TerminalSession::await(descriptor_, POLLOUT, -1)) return;
    } else {
      return;
    }
  }
}
