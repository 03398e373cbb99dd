#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/io/terminal_session.h"
#include "platform/terminal/terminal_display.h"
#include "support/temp_directory.h"

namespace {

// What raw mode writes on entering, and what giving the terminal back writes, with
// TERM=xterm-256color.
constexpr std::string_view kEnterSequence = "\x1b[?7l";
constexpr std::string_view kRestoreSequence = "\x1b(B\x1b[m\x1b[?7h\x1b[?12l\x1b[?25h\x1b[0 q";

// A pseudo-terminal whose slave side becomes a child's standard output, as large as the
// screen: a window that could not hold it would show no frames.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    tcgetattr(slave_, &original_);
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    ioctl(slave_, TIOCSWINSZ, &size);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool opened() const { return slave_ >= 0; }
  int slave() const { return slave_; }
  const termios& original() const { return original_; }

  termios settings() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }

  // Everything the child wrote until `expected` has arrived (or two seconds passed).
  std::string readUntil(std::string_view expected) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (output_.find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd readable{master_, POLLIN, 0};
      if (poll(&readable, 1, 50) <= 0) continue;
      char buffer[4096];
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count > 0) output_.append(buffer, static_cast<std::size_t>(count));
    }
    return output_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  termios original_{};
  std::string output_;
};

// Runs `body` in a child process whose standard output is the pseudo-terminal; the child's
// exit status is what `body` returns.
pid_t startChild(const PseudoTerminal& terminal, const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    dup2(terminal.slave(), STDOUT_FILENO);
    _exit(body());
  }
  return child;
}

int waitForChild(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

bool sameTerminal(int one, int other) {
  struct stat first {
  }, second{};
  return fstat(one, &first) == 0 && fstat(other, &second) == 0 && first.st_rdev == second.st_rdev;
}

bool isCooked(const termios& settings, const termios& original) {
  return settings.c_lflag == original.c_lflag && settings.c_iflag == original.c_iflag &&
         settings.c_oflag == original.c_oflag && settings.c_cc[VMIN] == original.c_cc[VMIN];
}

bool isRaw(const termios& settings) {
  return (settings.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0 &&
         (settings.c_iflag & (IXON | ICRNL)) == 0 && (settings.c_oflag & OPOST) == 0 &&
         settings.c_cc[VMIN] == 1 && settings.c_cc[VTIME] == 0;
}

void useXterm() {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("COLORTERM");
}

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.opened()); }
  PseudoTerminal pty;
};

TEST_F(TerminalTest, RawModeTakesKeysUntranslatedAndRestoreGivesEverythingBack) {
  termios withBackspace = pty.original();
  withBackspace.c_cc[VERASE] = 8;
  tcsetattr(pty.slave(), TCSANOW, &withBackspace);
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ioctl(pty.slave(), TIOCSWINSZ, &size);

  pid_t child = startChild(pty, [] {
    useXterm();
    TerminalSession session;
    std::unique_ptr<Terminal> terminal = Terminal::open();
    if (!terminal) return 10;
    if (!sameTerminal(terminal->descriptor(), STDOUT_FILENO)) return 11;
    if (terminal->eraseCharacter() != 8) return 12;
    const WindowSize size = terminal->windowSize();
    if (size.rows != 30 || size.columns != 100) return 13;
    session.take(terminal->descriptor(), terminal->modeBytes());
    termios raw{};
    tcgetattr(STDOUT_FILENO, &raw);
    if (!isRaw(raw)) return 14;
    terminal->write("drawn", 5);
    session.restore();
    session.restore();
    return 0;
  });
  int status = waitForChild(child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(isCooked(pty.settings(), withBackspace));
  EXPECT_EQ(pty.readUntil(kRestoreSequence),
            std::string(kEnterSequence) + "drawn" + std::string(kRestoreSequence));
}

TEST_F(TerminalTest, CrashGivesTheTerminalBackAndStillEndsTheProgram) {
  for (int crash : {SIGABRT, SIGILL}) {
    PseudoTerminal terminalForCrash;
    pid_t child = startChild(terminalForCrash, [crash] {
      useXterm();
      TerminalSession session;
      std::unique_ptr<Terminal> terminal = Terminal::open();
      session.take(terminal->descriptor(), terminal->modeBytes());
      if (crash == SIGABRT) std::abort();
      raise(crash);
      return 0;
    });
    int status = waitForChild(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << crash;
    EXPECT_EQ(WTERMSIG(status), crash);
    EXPECT_TRUE(isCooked(terminalForCrash.settings(), terminalForCrash.original()));
    EXPECT_EQ(terminalForCrash.readUntil(kRestoreSequence),
              std::string(kEnterSequence) + std::string(kRestoreSequence));
  }
}

TEST_F(TerminalTest, StopGivesTheTerminalBackAndContinuingTakesItAgainAndAsksForARedraw) {
  pid_t child = startChild(pty, [] {
    // A process group of its own, beside this test's in the same session: one a shell could
    // continue, where the system does not discard the stop, however the tests were started.
    setpgid(0, 0);
    useXterm();
    TerminalSession session;
    std::unique_ptr<Terminal> terminal = Terminal::open();
    session.take(terminal->descriptor(), terminal->modeBytes());
    for (int wait = 0; wait < 500; ++wait) {
      if (session.takeRedrawRequest()) {
        termios settings{};
        tcgetattr(STDOUT_FILENO, &settings);
        return isRaw(settings) ? 0 : 21;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 20;
  });
  pty.readUntil(kEnterSequence);
  kill(child, SIGTSTP);
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(isCooked(pty.settings(), pty.original()));
  std::string expected = std::string(kEnterSequence) + std::string(kRestoreSequence);
  EXPECT_EQ(pty.readUntil(expected), expected);

  kill(child, SIGCONT);
  status = waitForChild(child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Taken again on continuing, given back again at the end.
  expected += std::string(kEnterSequence) + std::string(kRestoreSequence);
  EXPECT_EQ(pty.readUntil(expected), expected);
}

int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(TerminalTest, DisplayDrawsChangesOnlyAndEverythingAgainAfterARedrawRequest) {
  pid_t child = startChild(pty, [] {
    useXterm();
    TerminalSession session;
    std::unique_ptr<Terminal> terminal = Terminal::open();
    TerminalDisplay display(*terminal, session);
    CellBuffer cells;
    cells.fill(0);
    ScreenFrame frame{cells, false, CursorShape::BottomLine, 1, 1};
    display.present(frame);
    display.present(frame);
    cells[0] = 'A';
    display.present(frame);
    raise(SIGWINCH);
    display.present(frame);
    display.ringBell();
    terminal->write("end", 3);
    return 0;
  });
  ASSERT_EQ(waitForChild(child), 0);
  std::string output = pty.readUntil("\aend");
  constexpr std::string_view kClear = "\x1b[H\x1b[2J";
  EXPECT_EQ(occurrences(output, kClear), 2);
  // The first frame, then only the changed cell, then the whole screen again. Before the
  // clear only the pen it clears in.
  std::size_t first = output.find(kClear);
  std::size_t second = output.find(kClear, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(output.substr(0, first).find_first_not_of("\x1b[0123456789;"), first - 1);
  EXPECT_EQ(output[first - 1], 'm');
  EXPECT_EQ(occurrences(output.substr(0, second), "A"), 1);
  EXPECT_NE(output.find("A", second), std::string::npos);
  EXPECT_EQ(output.substr(output.size() - 4), "\aend");
}

struct DetectionCase {
  const char* term;        // nullptr: unset
  const char* colourTerm;  // nullptr: unset
  const char* locale;
  ColourMode colours;
  GlyphMode glyphs;
  bool cursorShapes;
};

// The child reports what it found in its exit status.
int describe(const DisplayCapabilities& capabilities) {
  return 0x40 | static_cast<int>(capabilities.colours) |
         (capabilities.glyphs == GlyphMode::Utf8 ? 0x04 : 0) |
         (capabilities.sequences.cursorShape(CursorShape::LowerHalf).empty() ? 0 : 0x08);
}

// A terminal that terminfo describes with 16 colours and no cursor shapes, under a name
// that does not look like xterm's.
constexpr const char* kSixteenColourTerminal = "surface-test-16";

bool compileSixteenColourEntry(const std::filesystem::path& directory) {
  const std::string source = directory / "entry.src";
  std::ofstream(source) << kSixteenColourTerminal
                        << "|16 colours, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J, colors#16,"
                           " pairs#256,\n";
  const std::string command = "tic -x -o '" + directory.string() + "' '" + source + "'";
  return std::system(command.c_str()) == 0;
}

TEST_F(TerminalTest, CapabilitiesComeFromTheEnvironmentAndTerminfoWithXtermAsTheFallback) {
  const DetectionCase cases[] = {
      {"xterm-256color", "truecolor", "C.UTF-8", ColourMode::TrueColour, GlyphMode::Utf8, true},
      {"xterm-256color", "24bit", "C", ColourMode::TrueColour, GlyphMode::Ascii, true},
      {"xterm-256color", nullptr, "C.UTF-8", ColourMode::Palette256, GlyphMode::Utf8, true},
      {"xterm", nullptr, "C", ColourMode::Ansi8, GlyphMode::Ascii, true},
      {"linux", nullptr, "C.UTF-8", ColourMode::Ansi8, GlyphMode::Utf8, false},
      {"xterm-16color", nullptr, "C", ColourMode::Ansi16, GlyphMode::Ascii, true},
      {"xterm-no-such-variant-256color", nullptr, "C", ColourMode::Palette256, GlyphMode::Ascii,
       true},
      {"xterm-no-such-variant", nullptr, "C", ColourMode::Ansi8, GlyphMode::Ascii, true},
      {kSixteenColourTerminal, nullptr, "C", ColourMode::Ansi16, GlyphMode::Ascii, false},
      {nullptr, nullptr, "C.UTF-8", ColourMode::Ansi8, GlyphMode::Utf8, true},
  };
  TempDirectory terminfo;
  ASSERT_TRUE(compileSixteenColourEntry(terminfo.path()));
  for (const DetectionCase& detection : cases) {
    PseudoTerminal terminalForCase;
    pid_t child = startChild(terminalForCase, [&detection, &terminfo] {
      setenv("TERMINFO", terminfo.path().c_str(), 1);
      detection.term ? setenv("TERM", detection.term, 1) : unsetenv("TERM");
      detection.colourTerm ? setenv("COLORTERM", detection.colourTerm, 1) : unsetenv("COLORTERM");
      setenv("LC_ALL", detection.locale, 1);
      std::unique_ptr<Terminal> terminal = Terminal::open();
      if (!terminal) return 1;
      // The program's own locale is left as it was.
      if (std::string_view(std::setlocale(LC_CTYPE, nullptr)) != "C") return 2;
      if (terminal->capabilities().sequences.clearScreen.empty()) return 3;
      return describe(terminal->capabilities());
    });
    int status = waitForChild(child);
    ASSERT_TRUE(WIFEXITED(status));
    DisplayCapabilities expected{detection.colours, detection.glyphs, {}};
    if (detection.cursorShapes) expected.sequences.cursorShapes[1] = "shape";
    EXPECT_EQ(WEXITSTATUS(status), describe(expected))
        << "TERM=" << (detection.term ? detection.term : "(unset)")
        << " COLORTERM=" << (detection.colourTerm ? detection.colourTerm : "(unset)")
        << " LC_ALL=" << detection.locale;
  }
}

// Both the child and the test look for the line the refusal carries.
TEST_F(TerminalTest, TerminalsThatCannotAddressTheCursorAreRefused) {
  struct Refusal {
    const char* term;
    const char* message;
  };
  const Refusal refusals[] = {
      {"dumb", "TERM=dumb cannot move the cursor"},
      {"no-such-terminal",
       "TERM=no-such-terminal has no terminfo entry: install ncurses-term (Debian's package of "
       "further entries), or, for an xterm-compatible terminal, run with TERM=xterm-256color"},
  };
  for (const Refusal& refusal : refusals) {
    PseudoTerminal terminalForCase;
    pid_t child = startChild(terminalForCase, [&refusal] {
      setenv("TERM", refusal.term, 1);
      try {
        Terminal::open();
      } catch (const UnusableTerminal& unusable) {
        return std::string_view(unusable.what()) == refusal.message ? 0 : 2;
      }
      return 1;
    });
    EXPECT_EQ(waitForChild(child), 0) << "TERM=" << refusal.term;
    EXPECT_TRUE(isCooked(terminalForCase.settings(), terminalForCase.original()));
  }
}

}  // namespace
