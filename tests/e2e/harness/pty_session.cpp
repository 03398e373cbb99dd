#include "harness/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include "harness/child_launch.h"
#include "harness/emulated_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Clamped at zero because poll takes a negative timeout as waiting forever.
milliseconds remainingUntil(Clock::time_point deadline) {
  return std::max(milliseconds{0},
                  std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
int codePointCount(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// A descriptor that becomes readable when the process ends (glibc's wrapper has no C linkage).
int openProcessDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }


}  // namespace

// The emulator's hooks back into the session: replies to queries, and cursor properties.
struct TerminalCallbacks {
  // Runs inside vterm_input_write when the program queries the terminal; the answer reaches the
  // program as if typed.
  static void reply(const char* bytes, std::size_t length, void* user) {
    static_cast<PtySession*>(user)->writeReply({bytes, length});
  }

  static int property(VTermProp property, VTermValue* value, void* user) {
    auto& session = *static_cast<PtySession*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) session.cursorVisible_ = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) {
      switch (value->number) {
        case VTERM_PROP_CURSORSHAPE_UNDERLINE:
          session.cursorShape_ = TerminalCursorShape::Underline;
          break;
        case VTERM_PROP_CURSORSHAPE_BAR_LEFT:
          session.cursorShape_ = TerminalCursorShape::BarLeft;
          break;
        default:
          session.cursorShape_ = TerminalCursorShape::Block;
      }
    }
    // libvterm takes zero as a refusal and would not apply the property.
    return 1;
  }
};

namespace {

constexpr VTermScreenCallbacks kScreenCallbacks{
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = TerminalCallbacks::property,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const ProcessEnd& end) {
  // Signal numbers start at 1, so 0 marks an ordinary exit.
  if (end.signal != 0) return out << "killed by signal " << end.signal;
  return out << "exit status " << end.exitStatus;
}

PtySession::PtySession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  const PtyPair pty = openSizedPty(rows_, columns_);
  master_ = pty.master;
  slave_ = pty.slave;
  tcgetattr(slave_, &initialMode_);
  terminal_ = newEmulator(rows_, columns_, TerminalCallbacks::reply, kScreenCallbacks, this);
  screen_ = vterm_obtain_screen(terminal_);
  if (options.pcPalette) {
    setPcPalette(terminal_);
    VTermState* state = vterm_obtain_state(terminal_);
    // The default colours, which a reset gives, are the console's: light grey on black.
    VTermColor grey;
    VTermColor black;
    vterm_color_rgb(&grey, kPcPalette[7].red, kPcPalette[7].green, kPcPalette[7].blue);
    vterm_color_rgb(&black, 0, 0, 0);
    vterm_state_set_default_colors(state, &grey, &black);
  }

  try {
    pid_ = launchInTerminal(options, slave_);
  } catch (...) {
    release();
    throw;
  }
  pidDescriptor_ = openProcessDescriptor(pid_);
  if (pidDescriptor_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    release();
    throw std::runtime_error("pidfd_open failed");
  }
  fcntl(pidDescriptor_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // A recorded end means the child has been reaped and its pid may belong to another process.
  if (!end_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  release();
}

// Resets each handle as it goes, so a second call does nothing. The screen belongs to the terminal
// and is freed with it.
void PtySession::release() {
  for (int* descriptor : {&master_, &slave_, &pidDescriptor_}) {
    if (*descriptor >= 0) close(*descriptor);
    *descriptor = -1;
  }
  if (terminal_ != nullptr) vterm_free(terminal_);
  terminal_ = nullptr;
  screen_ = nullptr;
}

void PtySession::send(std::string_view bytes) {
  const auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty()) {
    // Keep reading while writing: a program that is drawing may not take input until it can.
    pollfd terminal{master_, POLLIN | POLLOUT, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(remainingUntil(deadline).count()));
    // Neither readable nor writable until the deadline, which covers the whole text and not each
    // write.
    if (ready == 0) throw std::runtime_error("the terminal takes no more input");
    if (ready < 0) continue;
    if (terminal.revents & POLLIN) readAvailable();
    if (terminal.revents & POLLOUT) {
      // The queue may take only part of the bytes; the rest waits for the next turn.
      const ssize_t written = write(master_, bytes.data(), bytes.size());
      if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

void PtySession::sendUnread(std::string_view bytes) { writeReply(bytes); }

std::optional<ProcessEnd> PtySession::floodUntilExit(std::string_view keys, milliseconds timeout) {
  std::string flood(keys);
  while (flood.size() < 4096) flood += keys;
  std::size_t offset = 0;  // into `keys`: a write that ends inside a key goes on from there
  const auto deadline = Clock::now() + timeout;
  while (!end_ && Clock::now() < deadline) {
    std::array<pollfd, 2> watched{{{master_, POLLIN | POLLOUT, 0}, {pidDescriptor_, POLLIN, 0}}};
    poll(watched.data(), watched.size(), static_cast<int>(remainingUntil(deadline).count()));
    if (watched[0].revents & POLLOUT) {
      const ssize_t written = write(master_, flood.data() + offset, flood.size() - offset);
      if (written > 0) offset = (offset + static_cast<std::size_t>(written)) % keys.size();
    }
    takeOutput(milliseconds{0});
  }
  return end_;
}

void PtySession::sendKeys(std::initializer_list<Key> keys) {
  std::string bytes;
  for (Key key : keys) bytes += keySequence(key);
  send(bytes);
}

// Never reads the master: it can be called from within the emulator's input processing, which a
// read would enter again. If the queue stays full for the default timeout, or the write fails
// otherwise, the remaining bytes are dropped without an error.
void PtySession::writeReply(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EAGAIN) {
      pollfd terminal{master_, POLLOUT, 0};
      if (poll(&terminal, 1, static_cast<int>(kDefaultTimeout.count())) == 0) return;
    } else if (errno != EINTR) {
      return;
    }
  }
}

bool PtySession::readAvailable() {
  std::array<char, 65536> buffer;
  ssize_t got;
  do {
    got = read(master_, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;  // nothing more for now (EAGAIN)
  // The log and the emulator get the same bytes, so a mark taken from bytesReceived matches what
  // the screen has processed.
  received_.append(buffer.data(), static_cast<std::size_t>(got));
  vterm_input_write(terminal_, buffer.data(), static_cast<std::size_t>(got));
  return true;
}

void PtySession::reapChild() {
  int status = 0;
  // Without blocking; if the child cannot be reaped yet, end_ stays empty and a later call tries
  // again.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return;
  end_ = WIFSIGNALED(status) ? ProcessEnd::killedBy(WTERMSIG(status))
                             : ProcessEnd::exited(WEXITSTATUS(status));
  // The descriptor would stay readable from now on and wake each later poll.
  close(pidDescriptor_);
  pidDescriptor_ = -1;
}

bool PtySession::takeOutput(milliseconds budget) {
  std::array<pollfd, 2> watched{{{master_, POLLIN, 0}, {pidDescriptor_, POLLIN, 0}}};
  const nfds_t count = end_ ? 1 : 2;
  if (poll(watched.data(), count, static_cast<int>(budget.count())) <= 0) return false;
  // One read of at most 65536 bytes, so a program that draws without pause cannot hold the caller
  // past its deadline.
  bool received = (watched[0].revents & POLLIN) && readAvailable();
  if (count == 2 && (watched[1].revents & POLLIN)) {
    reapChild();
    // Reads also take in what the program wrote just before it ended.
    while (end_ && readAvailable()) received = true;
  }
  // The child's end alone does not count as output, so it does not restart a quiet period.
  return received;
}

// Each arrival restarts the quiet period: with 50 ms of quiet, output at 30 ms moves the end to 80
// ms. Output that never pauses that long gives false at the deadline.
bool PtySession::waitForQuiet(milliseconds quiet, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto quietUntil = Clock::now() + quiet;
  for (;;) {
    const auto now = Clock::now();
    if (now >= quietUntil) return true;
    if (now >= deadline) return false;
    if (takeOutput(std::min(remainingUntil(quietUntil), remainingUntil(deadline)))) {
      quietUntil = Clock::now() + quiet;
    }
  }
}

bool PtySession::waitForText(int row, int column, std::string_view expected, milliseconds timeout) {
  const int length = codePointCount(expected);
  return waitUntil([&] { return text(row, column, length) == expected; }, timeout);
}

bool PtySession::waitUntil(const std::function<bool()>& condition, milliseconds timeout) {
  // Conditions may look beyond the screen (a file, the line settings): check now and then even
  // while no output arrives.
  constexpr milliseconds kRecheck{20};
  const auto deadline = Clock::now() + timeout;
  // Takes in waiting output first, so the condition is not judged on an old screen; it is checked
  // at least once even with a zero timeout.
  takeOutput(milliseconds{0});
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    takeOutput(std::min(kRecheck, remainingUntil(deadline)));
  }
}

// Reads output while waiting, since a program blocked on a full terminal would never exit. Empty
// means the time ran out; once an end is recorded, later calls return it at once.
std::optional<ProcessEnd> PtySession::waitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!end_ && Clock::now() < deadline) takeOutput(remainingUntil(deadline));
  return end_;
}

std::string PtySession::text(int row, int column, int length) const {
  // The last cell is column + length - 1: from column 78, a length of 3 ends at 80 and fits 80
  // columns, while 4 throws.
  if (row < 1 || row > rows_ || column < 1 || length < 0 || column + length - 1 > columns_) {
    throw std::out_of_range("no such cells on the screen");
  }
  std::string result;
  for (int col = column; col < column + length; ++col) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    // The left half already gave the character, so a wide one adds nothing here and the result has
    // fewer characters than cells.
    if (cell.chars[0] == kWideContinuation) continue;
    if (cell.chars[0] == 0) {
      result += ' ';
      continue;
    }
    // Entries after the first are combining marks; a zero ends the list unless it is full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      appendUtf8(result, cell.chars[i]);
    }
  }
  return result;
}

std::string PtySession::rowText(int row) const {
  std::string shown = text(row, 1, columns_);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is erased.
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

std::string PtySession::screenText() const {
  std::string result;
  for (int row = 1; row <= rows_; ++row) result += rowText(row) + '\n';
  return result;
}

ScreenCell PtySession::cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    throw std::out_of_range("no such cell on the screen");
  }
  VTermScreenCell raw;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  // Cells may hold palette or default colours; the rgb fields below are meaningful only after
  // conversion.
  vterm_screen_convert_color_to_rgb(screen_, &raw.fg);
  vterm_screen_convert_color_to_rgb(screen_, &raw.bg);
  ScreenCell result;
  if (raw.chars[0] != 0) result.character = raw.chars[0];
  result.foreground = {raw.fg.rgb.red, raw.fg.rgb.green, raw.fg.rgb.blue};
  result.background = {raw.bg.rgb.red, raw.bg.rgb.green, raw.bg.rgb.blue};
  result.foregroundIndex = nearestPaletteIndex(result.foreground);
  result.backgroundIndex = nearestPaletteIndex(result.background);
  result.bold = raw.attrs.bold;
  result.blink = raw.attrs.blink;
  result.reverse = raw.attrs.reverse;
  return result;
}

std::optional<std::uint8_t> PtySession::attribute(int row, int column) const {
  const ScreenCell shown = cell(row, column);
  // The emulator reports reverse video as a flag and leaves the colours unswapped, so the swap
  // happens here.
  const auto foreground = exactPaletteIndex(shown.reverse ? shown.background : shown.foreground);
  const auto background = exactPaletteIndex(shown.reverse ? shown.foreground : shown.background);
  // Bit 7 stands for blink, which leaves three bits for the background.
  if (!foreground || !background || *background > 7) return std::nullopt;
  // Blinking colour 15 on 1 gives 16 + 15 + 128 = 159, or 9Fh.
  return static_cast<std::uint8_t>(*background * 16 + *foreground + (shown.blink ? 0x80 : 0));
}

int PtySession::cursorRow() const { return cursorPosition(terminal_).row + 1; }

int PtySession::cursorColumn() const { return cursorPosition(terminal_).col + 1; }

termios PtySession::terminalMode() const {
  termios mode{};
  tcgetattr(slave_, &mode);
  return mode;
}

bool PtySession::inRawMode() const { return (terminalMode().c_lflag & ICANON) == 0; }

bool PtySession::echoOn() const { return (terminalMode().c_lflag & ECHO) != 0; }

std::size_t PtySession::unreadInput() const {
  int count = 0;
  if (ioctl(slave_, FIONREAD, &count) != 0) return 0;
  return static_cast<std::size_t>(count);
}

void PtySession::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel signals the size change to the program, but its redraw is not read until a later
  // call, when the emulator has the new size too.
  ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(terminal_, rows, columns);
  rows_ = rows;
  columns_ = columns;
}

void PtySession::signal(int signalNumber) {
  // After reaping, the pid could name an unrelated process.
  if (!end_) kill(pid_, signalNumber);
}

std::string_view PtySession::bytesSince(std::size_t mark) const {
  // A mark past the end gives an empty view instead of an exception. The view points into the log,
  // so it must not be kept across calls that read more output.
  return std::string_view(received_).substr(std::min(mark, received_.size()));
}
