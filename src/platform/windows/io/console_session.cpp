#include "platform/windows/io/console_session.h"

#include <atomic>

#include "platform/windows/io/console_wait.h"

namespace {

// What the handler and the filter read: written before they can run.
struct TakenConsole {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  std::atomic<bool> taken{false};
};
TakenConsole console;
HANDLE mainThread = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

void giveBack() {
  if (!console.taken.exchange(false)) return;
  if (console.input != nullptr) SetConsoleMode(console.input, console.inputMode);
  SetConsoleCursorInfo(console.output, &console.cursor);
}

// Runs on a thread of its own. While the console's keys are taken, Ctrl+C comes as a key
// (Wine's console sends it as an event all the same) and Ctrl+Break always as an event: both
// are the break key then. For an ending it does not return: returning would let the
// system end the process at once, before main has closed the file and given the console
// back; the process ends, and this thread with it, when main returns.
BOOL WINAPI onConsoleEvent(DWORD event) {
  const bool breakKey = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  if (breakKey && console.taken && console.input != nullptr) {
    console_wait::noteBreakKey();
    return TRUE;
  }
  console_wait::noteEnding(mainThread);
  Sleep(INFINITE);
  return TRUE;
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
  giveBack();
  return previousFilter != nullptr ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

ConsoleSession::ConsoleSession() {
  if (DWORD error = console_wait::openWakeups(); error != 0) {
    throw StartFailure("cannot make the wake-up event");
  }
  // A real handle: the pseudo-handle of GetCurrentThread would name the handler's thread.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                       FALSE, DUPLICATE_SAME_ACCESS)) {
    console_wait::closeWakeups();
    throw StartFailure("cannot name the main thread");
  }
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  previousFilter = SetUnhandledExceptionFilter(onCrash);
}

ConsoleSession::~ConsoleSession() {
  restore();
  SetUnhandledExceptionFilter(previousFilter);
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  CloseHandle(mainThread);
  mainThread = nullptr;
  console_wait::closeWakeups();
}

// Quick-edit and insert mode are the user's settings and stay as they were.
void ConsoleSession::take(HANDLE input, HANDLE output) {
  console.input = input;
  console.output = output;
  GetConsoleCursorInfo(output, &console.cursor);
  if (input != nullptr) {
    GetConsoleMode(input, &console.inputMode);
    const DWORD kept = ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
    SetConsoleMode(input, ENABLE_WINDOW_INPUT | (console.inputMode & kept));
  }
  console.taken = true;
}

void ConsoleSession::restore() { giveBack(); }
