#include "timed_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "harness/child_launch.h"
#include "emulator_frame.h"
#include "harness/emulated_terminal.h"

namespace {

// Rounded up, since a rounded-down wait would end before the moment: 0.4 ms left gives 1, not 0. A
// moment already past gives 0 and not a negative number, which poll() would take as no time limit.
int millisecondsUntil(BenchClock::time_point moment) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(moment - BenchClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

}  // namespace

struct TimedTerminalCallbacks {
  static void reply(const char* bytes, std::size_t length, void* user) {
    static_cast<TimedTerminal*>(user)->writeReply({bytes, length});
  }

  // The cursor's properties are kept as they come, for frame() to pass on; other properties are
  // left alone. Returning 1 tells libvterm that the property was accepted.
  static int property(VTermProp property, VTermValue* value, void* user) {
    auto& terminal = *static_cast<TimedTerminal*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) terminal.cursorVisible_ = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) terminal.cursorShape_ = value->number;
    if (property == VTERM_PROP_CURSORBLINK) terminal.cursorBlinking_ = value->boolean;
    return 1;
  }
};

namespace {
constexpr VTermScreenCallbacks kScreenCallbacks{
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = TimedTerminalCallbacks::property,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

TimedTerminal::TimedTerminal(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  const PtyPair pty = openSizedPty(rows_, columns_);
  // Set before the emulator is handed `this`, because its replies are written to master_.
  master_ = pty.master;
  const int slave = pty.slave;
  terminal_ = newEmulator(rows_, columns_, TimedTerminalCallbacks::reply, kScreenCallbacks, this);
  screen_ = vterm_obtain_screen(terminal_);

  // Taken before the launch, so that starting the process counts as part of the start-up time.
  launchedAt_ = BenchClock::now();
  try {
    pid_ = launchInTerminal(options, slave);
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so what it holds by now is
    // released here.
    close(slave);
    close(master_);
    vterm_free(terminal_);
    throw;
  }
  // Only the program holds the terminal now, so its end shows as the end of the output.
  close(slave);
}

TimedTerminal::~TimedTerminal() {
  // SIGKILL can be neither caught nor ignored, so the program cannot hold up the waitpid() that
  // reaps it.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  close(master_);
  vterm_free(terminal_);
}

// A write may take only part of the bytes, so the rest is tried again. The time is taken once,
// before the first attempt, so waiting for room in a full terminal counts towards the latency.
BenchClock::time_point TimedTerminal::send(std::string_view bytes) {
  const auto sentAt = BenchClock::now();
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EAGAIN) {
      pollfd terminal{master_, POLLOUT, 0};
      poll(&terminal, 1, 100);
    } else if (errno != EINTR) {
      throw std::runtime_error("the terminal takes no input");
    }
  }
  return sentAt;
}

// Runs inside vterm_input_write(), called through C code, so an error drops the rest of the reply
// instead of throwing as send() does.
void TimedTerminal::writeReply(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

// Each piece overwrites `arrival`, which therefore ends as the time of the last one and stays
// untouched when nothing was waiting.
bool TimedTerminal::readAvailable(BenchClock::time_point& arrival) {
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t got = read(master_, buffer.data(), buffer.size());
    if (got > 0) {
      arrival = BenchClock::now();
      received_ += static_cast<std::size_t>(got);
      unparsed_.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && errno == EAGAIN;  // EIO: the program has closed the terminal
  }
}

bool TimedTerminal::readBurst(BenchClock::time_point& arrival) {
  // The emulator parses only once the bytes stop coming, so that its work never delays the
  // reading, and with it the time taken, of bytes still on their way.
  constexpr int kSettleMilliseconds = 1;
  bool open = readAvailable(arrival);
  pollfd terminal{master_, POLLIN, 0};
  while (open && poll(&terminal, 1, kSettleMilliseconds) != 0) open = readAvailable(arrival);
  // Done even when the terminal has closed, so that the program's last output still reaches the
  // screen.
  vterm_input_write(terminal_, unparsed_.data(), unparsed_.size());
  unparsed_.clear();
  return open;
}

BenchClock::time_point TimedTerminal::waitForUpdate(const std::function<bool()>& shown,
                                                    std::chrono::milliseconds quiet,
                                                    std::chrono::milliseconds timeout) {
  if (shown()) throw std::runtime_error("the update's cells show before it:\n" + screenText());
  const auto deadline = BenchClock::now() + timeout;
  std::optional<BenchClock::time_point> lastArrival;
  bool done = false;
  for (;;) {
    const auto wakeAt = done ? *lastArrival + quiet : deadline;
    pollfd terminal{master_, POLLIN, 0};
    const int ready = poll(&terminal, 1, millisecondsUntil(wakeAt));
    if (ready == 0) {
      if (done) return *lastArrival;
      throw std::runtime_error("the update did not show in time:\n" + screenText());
    }
    if (ready < 0) continue;
    BenchClock::time_point arrival;
    const bool open = readBurst(arrival);
    if (arrival != BenchClock::time_point{}) lastArrival = arrival;
    done = done || (lastArrival && shown());
    if (!open) {
      if (done) return *lastArrival;
      throw std::runtime_error("the program ended before the update showed:\n" + screenText());
    }
  }
}

// Rows and columns count from 1. Columns past the right edge are left out, and a zero ends a
// cell's characters early.
std::string TimedTerminal::text(int row, int column, int length) const {
  std::string result;
  for (int col = column; col < column + length && col <= columns_; ++col) {
    const CellLook look = cell(row, col);
    for (char32_t c : look.characters) {
      if (c == 0) break;
      appendUtf8(result, c);
    }
  }
  return result;
}

CellLook TimedTerminal::cell(int row, int column) const {
  return emulatorCell(terminal_, row, column);
}

TerminalScreen TimedTerminal::frame() const {
  return emulatorScreen(terminal_, {cursorVisible_, cursorShape_, cursorBlinking_});
}

std::string TimedTerminal::screenText() const {
  std::string result;
  for (int row = 1; row <= rows_; ++row) result += text(row, 1, columns_) + '\n';
  return result;
}
