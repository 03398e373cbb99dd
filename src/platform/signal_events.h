#pragma once

// Signals turned into events the program looks at when it waits for a key: the handlers
// only set a flag and write a byte to a pipe the wait can watch.
namespace signal_events {

// Catches SIGWINCH, SIGTERM and SIGHUP. Idempotent.
void install();
// Readable after any caught signal; drained by `drainWakeups`.
int wakeupDescriptor();
void drainWakeups();
// The terminating signal caught (SIGTERM or SIGHUP) and not yet taken, or 0.
int takeTerminateSignal();
// Whether the window was resized (or the screen must be drawn anew) since the last call.
bool takeRedrawRequest();
// Asks for a full redraw at the next present (after SIGCONT, for instance); signal-safe.
void requestRedraw();

}  // namespace signal_events
