#pragma once

#include <chrono>
#include <stdexcept>

class Terminal;

// Why the program cannot start; told on standard error before the terminal is taken.
class StartFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's one hold on process-wide state: the signal handlers, the wake-up pipe they
// write to, and the terminal while it is taken. One exists at a time, made before anything
// else. A terminating signal (INT, QUIT, TERM, HUP, ALRM, USR1, USR2, and every other whose
// default ends the process, but for a crash) only sets a flag and wakes the pipe; the
// blocking calls look at it and unwind to main, whose way out destroys the session, which
// gives the terminal back. A crash gives it back in its handler and ends as the crash would;
// a stop gives it back and continuing takes it again. SIGPIPE and SIGXFSZ are ignored, so
// that the write fails and the program's own failure path handles it.
class TerminalSession {
 public:
  // Installs every handler and makes the wake-up pipe; throws StartFailure when it cannot.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Keys arrive byte by byte, unechoed and untranslated (Enter as 13, Ctrl+J as 10, Ctrl+C
  // and Ctrl+Z as bytes); autowrap is off so that the bottom right cell can be drawn.
  void take(Terminal& terminal);
  // Puts the settings back, resets the colours, turns autowrap on and shows the cursor in
  // its default shape; the window's content stays. After a terminating signal the cursor
  // goes to a fresh line below the screen, for the shell's prompt. Does nothing when the
  // terminal is not taken.
  void restore();
  // Whether the window must be drawn anew (after a resize or a resume) since the last call.
  bool takeRedrawRequest();

  // For every blocking call of the platform, once it returns or is interrupted: ends the
  // program (ProgramEnd, with the signal and 128 + its number) when a terminating signal has
  // come.
  static void endOnTerminateSignal();
  // Waits until the descriptor is ready for `events` (poll's), the timeout in milliseconds
  // passes (-1: none) or a signal comes, ending as above on a terminating one; false when it
  // cannot wait. A negative descriptor is not watched.
  static bool await(int descriptor, short events, int timeoutMilliseconds);
  // Sleeps for the duration, or ends the program as above as soon as a terminating signal
  // comes; other signals do not shorten it.
  static void sleepFor(std::chrono::milliseconds duration);
};

// Ends the process by the signal as its default action does, once the session is gone and the
// terminal given back: a parent (a shell loop, make) stops only for a child that really died
// of the interruption. The shell still shows 128 + the signal's number.
[[noreturn]] void endBySignal(int signalNumber);
