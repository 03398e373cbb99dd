#pragma once

#include <chrono>
#include <cstddef>

// The one wait of every blocking call of the platform: plain streams, the file system, both key
// sources and the terminal. The signal handlers only note a terminating signal and wake the wait
// through a pipe; the blocking calls then look at the note and unwind to main (ProgramEnd,
// 128 + the signal's number). Without the pipe (no session made it) a wait has only its
// descriptor and its timeout to end it.
namespace signal_wait {

// Makes the wake-up pipe and forgets any earlier signal; the system's error number when it
// cannot, else 0.
int openWakeups();
// Closes the pipe; a signal noted so far has been acted on and is forgotten.
void closeWakeups();

// Signal-safe, for the handlers: notes a terminating signal and wakes the wait.
void noteTerminateSignal(int signalNumber);
// Signal-safe: wakes the wait without ending anything.
void wake();
// Whether a terminating signal has ended the program (endOnTerminateSignal has thrown).
bool endedBySignal();
// Signal-safe: whether a terminating signal has come, acted on or not yet.
bool terminateSignalNoted();

// For every blocking call, once it returns or is interrupted: ends the program (ProgramEnd,
// with the signal and 128 + its number) when a terminating signal has come.
void endOnTerminateSignal();
// Waits until the descriptor is ready for `events` (poll's), the timeout in milliseconds
// passes (-1: none) or a signal comes, ending as above on a terminating one; false when it
// cannot wait. A negative descriptor is not watched.
bool await(int descriptor, short events, int timeoutMilliseconds);
// Sleeps for the duration, or ends the program as above as soon as a terminating signal
// comes; other signals do not shorten it.
void sleepFor(std::chrono::milliseconds duration);
// Writes all the bytes, unless it fails. While the descriptor takes nothing it waits, and a
// terminating signal then ends the program (an output nobody reads must not hold it).
void writeAll(int descriptor, const char* bytes, std::size_t length);
// No more than a pipe found writable takes at once, so that a write after the wait does not
// block: a signal that came just before it would go unseen.
inline constexpr std::size_t kWritablePiece = 512;
// Signal-safe, for what an ending writes once it is under way: writes the bytes unless they
// fail or the descriptor takes nothing for kEndingWriteMilliseconds, so that an ending cannot
// hang. No signal is looked at; written in pieces (kWritablePiece), so that a blocking
// descriptor does not block either.
void writeWithoutHanging(int descriptor, const char* bytes, std::size_t length);
inline constexpr int kEndingWriteMilliseconds = 50;

}  // namespace signal_wait
