#pragma once

#include <windows.h>

#include "runtime/start_failure.h"

// The program's one hold on process-wide state: the console control handler, the wake-up
// event of the wait (console_wait) it sets, and the console while it is taken. One exists at
// a time, made before anything else. Closing the console window, logging off or shutting
// down ends the program as a terminating signal does on other systems: the blocking calls
// unwind to main, whose way out destroys the session, which gives the console back. Ctrl+C
// and Ctrl+Break are the break key while the console's keys are taken, and otherwise end the
// program. A crash gives the console back in the unhandled-exception
// filter and ends as the crash would.
class ConsoleSession {
 public:
  // Installs the handler and the filter and makes the wake-up event; throws StartFailure
  // when it cannot.
  ConsoleSession();
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // Takes the console: its keys arrive as key events, unechoed and unprocessed (Ctrl+C as a
  // key), with the window's size changes among them. A null `input` (standard input
  // redirected) is left alone.
  void take(HANDLE input, HANDLE output);
  // Puts the input mode and the cursor back; the window's content stays. Does nothing when
  // the console is not taken.
  void restore();
};
