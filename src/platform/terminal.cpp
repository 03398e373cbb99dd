#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>
// <term.h> names its capabilities by macros.
#undef columns
#undef lines

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/signal_events.h"

namespace {

// Signal-safe, for the handlers below as well as for drawing.
void writeAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(descriptor, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{descriptor, POLLOUT, 0};
      if (poll(&writable, 1, -1) < 0 && errno != EINTR) return;
    } else {
      return;
    }
  }
}

// What the signal handlers need to give the terminal back and take it again; set before they
// are installed and left alone while they are.
struct SignalRestore {
  int descriptor = -1;
  termios saved{};
  termios raw{};
  std::string restoreSequence;
  std::string enterSequence;
};
SignalRestore signalRestore;

void giveBackTerminal() {
  tcsetattr(signalRestore.descriptor, TCSANOW, &signalRestore.saved);
  writeAll(signalRestore.descriptor, signalRestore.restoreSequence.data(),
           signalRestore.restoreSequence.size());
}

void takeTerminalAgain() {
  tcsetattr(signalRestore.descriptor, TCSANOW, &signalRestore.raw);
  writeAll(signalRestore.descriptor, signalRestore.enterSequence.data(),
           signalRestore.enterSequence.size());
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
struct sigaction previousCrashActions[kCrashSignalCount];
struct sigaction previousStopAction;
struct sigaction previousContinueAction;

void onCrash(int signalNumber, siginfo_t* info, void*) {
  giveBackTerminal();
  for (int index = 0; index < kCrashSignalCount; ++index) {
    if (kCrashSignals[index] == signalNumber) {
      sigaction(signalNumber, &previousCrashActions[index], nullptr);
    }
  }
  // A fault comes again when its instruction is retried, now to the previous handler, with
  // its own details; a signal that was sent has to be sent again.
  if (info->si_code <= 0) raise(signalNumber);
}

void onStop(int) {
  int savedErrno = errno;
  giveBackTerminal();
  raise(SIGSTOP);
  errno = savedErrno;
}

void onContinue(int) {
  int savedErrno = errno;
  takeTerminalAgain();
  signal_events::requestRedraw();
  errno = savedErrno;
}

// A crash by stack overflow needs a stack of its own to run the handler on.
void ensureAlternateSignalStack() {
  alignas(16) static char stack[64 * 1024];
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  sigaltstack(&ours, nullptr);
}

void installSignalHandlers() {
  ensureAlternateSignalStack();
  struct sigaction crash {};
  crash.sa_sigaction = onCrash;
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&crash.sa_mask);
  for (int index = 0; index < kCrashSignalCount; ++index) {
    sigaction(kCrashSignals[index], &crash, &previousCrashActions[index]);
  }
  struct sigaction stop {};
  stop.sa_handler = onStop;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previousStopAction);
  struct sigaction resume {};
  resume.sa_handler = onContinue;
  resume.sa_flags = SA_RESTART;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, &previousContinueAction);
}

void removeSignalHandlers() {
  for (int index = 0; index < kCrashSignalCount; ++index) {
    sigaction(kCrashSignals[index], &previousCrashActions[index], nullptr);
  }
  sigaction(SIGTSTP, &previousStopAction, nullptr);
  sigaction(SIGCONT, &previousContinueAction, nullptr);
}

// Terminfo's string, else xterm's. A terminal described without cursor shapes gets none:
// DECSCUSR is not understood everywhere and can show up as text.
const char* terminfoCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) return value;
  if (std::string_view(name) == "Ss") return nullptr;
  return xtermCapability(name);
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

bool hasCursorAddressing() {
  const char* address = tigetstr("cup");
  return address != nullptr && address != reinterpret_cast<const char*>(-1);
}

ColourMode colourModeOf(bool described, const char* term) {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr) {
    std::string_view name = colourTerm;
    if (name == "truecolor" || name == "24bit") return ColourMode::TrueColour;
  }
  int colours = described ? tigetnum("colors") : fallbackColours(term);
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
  int descriptor = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
  termios settings{};
  if (!isatty(descriptor) || tcgetattr(descriptor, &settings) != 0) return nullptr;
  int status = 0;
  bool described = setupterm(nullptr, descriptor, &status) == 0 && status == 1;
  const char* term = std::getenv("TERM");
  if (described && !hasCursorAddressing()) {
    throw UnusableTerminal("TERM=" + std::string(term) + " cannot move the cursor");
  }
  if (!described && !fallsBackToXterm(term)) {
    throw UnusableTerminal("TERM=" + std::string(term) + " has no terminfo entry");
  }
  DisplayCapabilities capabilities{
      colourModeOf(described, term), glyphModeOfLocale(),
      buildTerminalSequences(described ? terminfoCapability : xtermCapability)};
  return std::unique_ptr<Terminal>(
      new Terminal(descriptor, settings, std::move(capabilities)));
}

Terminal::Terminal(int descriptor, const termios& settings, DisplayCapabilities capabilities)
    : descriptor_(descriptor),
      savedSettings_(settings),
      capabilities_(std::move(capabilities)) {}

Terminal::~Terminal() { restore(); }

int Terminal::rows() const {
  winsize size{};
  return ioctl(descriptor_, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

int Terminal::columns() const {
  winsize size{};
  return ioctl(descriptor_, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void Terminal::enterRawMode() {
  if (raw_) return;
  tcgetattr(descriptor_, &savedSettings_);
  termios raw = savedSettings_;
  raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Blocking reads of at least one byte: a read of 0 bytes then always means the end.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  const TerminalSequences& sequences = capabilities_.sequences;
  signalRestore.descriptor = descriptor_;
  signalRestore.saved = savedSettings_;
  signalRestore.raw = raw;
  signalRestore.restoreSequence = sequences.resetAttributes + sequences.autowrapOn +
                                  sequences.showCursor + sequences.defaultCursorShape;
  signalRestore.enterSequence = sequences.autowrapOff;

  // Handlers first: a stop that comes as soon as the terminal is taken must find them.
  installSignalHandlers();
  takeTerminalAgain();
  raw_ = true;
}

void Terminal::restore() {
  if (!raw_) return;
  removeSignalHandlers();
  giveBackTerminal();
  raw_ = false;
}

void Terminal::write(const char* bytes, std::size_t length) {
  writeAll(descriptor_, bytes, length);
}
