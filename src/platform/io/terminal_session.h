#pragma once

#include <string>

#include "runtime/start_failure.h"

// What the session writes to the terminal: on taking it (and again on a resume), on giving it
// back, and after that on a terminating signal, to leave the cursor below the screen.
struct TerminalModeBytes {
  std::string enter;
  std::string restore;
  std::string belowScreen;
};

// The program's one hold on process-wide state: the signal handlers, the wake-up pipe of the
// wait (signal_wait) they write to, and the terminal while it is taken. One exists at a time,
// made before anything else. A terminating signal (INT, QUIT, TERM, HUP, ALRM, USR1, USR2,
// and every other whose default ends the process, but for a crash) only sets a flag and wakes
// the pipe; the blocking calls look at it and unwind to main, whose way out destroys the
// session, which gives the terminal back. A crash gives it back in its handler and ends as the
// crash would; a stop (SIGTSTP, unless ignored at start) gives it back and continuing takes it
// again, unless a terminating signal came meanwhile. SIGPIPE and SIGXFSZ are ignored, so that
// the write fails and the program's own failure path handles it.
class TerminalSession {
 public:
  // Installs every handler and makes the wake-up pipe; throws StartFailure when it cannot.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal at `descriptor` into raw mode and writes `bytes.enter`: keys arrive
  // byte by byte, unechoed and untranslated (Enter as 13, Ctrl+J as 10, Ctrl+C and Ctrl+Z as
  // bytes).
  void take(int descriptor, TerminalModeBytes bytes);
  // Puts the settings back and writes `bytes.restore`; the window's content stays. After a
  // terminating signal `bytes.belowScreen` follows, for the shell's prompt. Does nothing when
  // the terminal is not taken.
  void restore();
  // Whether the window must be drawn anew (after a resize or a resume) since the last call.
  bool takeRedrawRequest();
};

// Ends the process by the signal as its default action does, once the session is gone and the
// terminal given back: a parent (a shell loop, make) stops only for a child that really died
// of the interruption. The shell still shows 128 + the signal's number.
[[noreturn]] void endBySignal(int signalNumber);
