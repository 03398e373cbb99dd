#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pc_palette.h"
#include "harness/terminal_keys.h"

struct VTerm;
struct VTermScreen;

struct SessionOptions {
  std::vector<std::string> command;  // an absolute program path, then its arguments
  std::filesystem::path workingDirectory;
  int rows = 25;
  int columns = 80;
  // Changes to the child's environment; a variable given no value is removed. The defaults are
  // TERM=xterm-256color, COLORTERM=truecolor, LANG=LC_ALL=C.UTF-8, PATH and HOME (the working
  // directory), and the sanitizers' *_OPTIONS when the test process has them.
  std::map<std::string, std::optional<std::string>> environment;
  // Files in place of the terminal. A redirected standard output is created or truncated; the
  // program can still draw on the terminal through /dev/tty.
  std::optional<std::filesystem::path> standardInput;
  std::optional<std::filesystem::path> standardOutput;
  std::optional<std::filesystem::path> standardError;
  // The 16 numbered colours as the PC palette's, and light grey on black as the default
  // colours, for a program that names colours by number rather than by their RGB values and
  // draws light grey on black as the default (Wine's console).
  bool pcPalette = false;
  // Runs the program as user and group 65534 with no supplementary groups. The program and the
  // working directory must then be reachable (the directory writable, where the program creates
  // files) for that user; editorAsAnotherUserIn copies the editor into the working directory.
  bool unprivileged = false;
};

// How the child ended: an exit status, or the signal that killed it.
struct ProcessEnd {
  int exitStatus = -1;
  int signal = 0;

  static ProcessEnd exited(int status) { return {status, 0}; }
  static ProcessEnd killedBy(int signalNumber) { return {-1, signalNumber}; }
  bool operator==(const ProcessEnd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ProcessEnd& end);

struct ScreenCell {
  char32_t character = U' ';  // an erased cell reads as a blank
  Rgb foreground;
  Rgb background;
  int foregroundIndex = 0;  // nearest PC palette entries
  int backgroundIndex = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

enum class TerminalCursorShape { Block, Underline, BarLeft };

// A program running in a fresh pseudo-terminal whose output is read back by a terminal emulator.
// Rows and columns are 1-based. Reads show what has arrived so far: the wait functions take in
// the program's output while they wait, and each ends as soon as its condition holds.
class PtySession {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

  explicit PtySession(const SessionOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Typed input. A lone Escape followed at once by more bytes reads as one sequence (Alt+key)
  // to most programs: wait for its effect before sending the next key.
  void send(std::string_view bytes);
  void sendKeys(std::initializer_list<Key> keys);
  // Typed input while the program's output is left unread (it must fit the input queue).
  void sendUnread(std::string_view bytes);
  // Types `keys` over and over, as fast as the terminal takes them, reading the output
  // meanwhile, until the program ends or the timeout passes: its input never runs dry.
  std::optional<ProcessEnd> floodUntilExit(std::string_view keys,
                                           std::chrono::milliseconds timeout = kDefaultTimeout);

  bool waitForQuiet(std::chrono::milliseconds quiet,
                    std::chrono::milliseconds timeout = kDefaultTimeout);
  bool waitForText(int row, int column, std::string_view text,
                   std::chrono::milliseconds timeout = kDefaultTimeout);
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = kDefaultTimeout);
  std::optional<ProcessEnd> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);
  std::optional<ProcessEnd> processEnd() const { return end_; }

  // Cell text as UTF-8, one character per cell.
  std::string text(int row, int column, int length) const;
  // The row's text without its trailing blanks.
  std::string rowText(int row) const;
  // Every row so, each followed by a line feed: for failure messages.
  std::string screenText() const;
  ScreenCell cell(int row, int column) const;
  // The PC attribute byte (background * 16 + foreground, + 128 for blink) of what the cell shows,
  // when both colours are palette entries exactly and the background is one of 0-7.
  std::optional<std::uint8_t> attribute(int row, int column) const;

  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  TerminalCursorShape cursorShape() const { return cursorShape_; }

  // The terminal's line settings as the program left them, and as they were before it started.
  termios terminalMode() const;
  const termios& initialTerminalMode() const { return initialMode_; }
  bool inRawMode() const;  // canonical (line) mode off
  bool echoOn() const;
  // Typed bytes that have reached the program's input and that it has not read yet.
  std::size_t unreadInput() const;

  void resize(int rows, int columns);
  void signal(int signalNumber);

  // Everything the program wrote to the terminal, counted from its start.
  std::size_t bytesReceived() const { return received_.size(); }
  std::string_view bytesSince(std::size_t mark) const;

 private:
  void startChild(const SessionOptions& options);
  // Waits at most `budget` for output or the child's end; true when output arrived.
  bool takeOutput(std::chrono::milliseconds budget);
  bool readAvailable();
  void reapChild();
  void writeReply(std::string_view bytes);
  void release();
  friend struct TerminalCallbacks;

  int master_ = -1;
  int slave_ = -1;  // kept open so that the line settings outlive the program
  int pidDescriptor_ = -1;
  pid_t pid_ = -1;
  std::optional<ProcessEnd> end_;
  int rows_;
  int columns_;
  termios initialMode_{};
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  TerminalCursorShape cursorShape_ = TerminalCursorShape::Block;
  std::string received_;
};
