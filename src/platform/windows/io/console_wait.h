#pragma once

#include <windows.h>

#include <chrono>

// The one wait of every blocking call of the Windows platform. The console's control handler
// runs on a thread of its own: it only notes an ending (the console closed, the user logging
// off) or the break key, sets the wake-up event, and cancels a read or a write the main
// thread is blocked in; the blocking calls then look at the note and unwind to main.
namespace console_wait {

// The exit status of a program ended by a console event, as Windows gives it to one that
// does not handle the event itself.
inline constexpr int kEndedByConsoleEvent = static_cast<int>(0xC000013AU);

// Makes the wake-up event; the system's error code when it cannot, else 0.
DWORD openWakeups();
void closeWakeups();

// For the control handler: notes that the program must end, and wakes the main thread.
void noteEnding(HANDLE mainThread);
// For the control handler: notes Ctrl+Break, the break key while the console is taken.
void noteBreakKey();
// Whether Ctrl+Break was pressed since the last call.
bool takeBreakKey();

// For every blocking call, once it returns or is cancelled: ends the program (ProgramEnd)
// when the console asked it to end.
void endOnConsoleEnding();
// Waits until `handle` is signalled, the timeout in milliseconds passes (INFINITE: none) or
// the handler wakes the wait, ending as above; false when it cannot wait. A null handle is
// not watched.
bool await(HANDLE handle, DWORD timeoutMilliseconds);
// Sleeps for the duration, or ends the program as soon as the console asks it to.
void sleepFor(std::chrono::milliseconds duration);

}  // namespace console_wait
