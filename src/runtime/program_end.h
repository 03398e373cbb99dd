#pragma once

// Ends the program by unwinding to main, so that every owner of a resource (the terminal,
// the file) gives it back on the way out. Thrown by the normal end and by a signal ending.
struct ProgramEnd {
  int exitStatus = 0;
  // The terminating signal that ended the program, 0 for none: once everything is given back,
  // the program dies by it, so that its parent learns it was interrupted.
  int signalNumber = 0;
};

// The break key (Ctrl+C) typed while a line is edited; the top level ends through the
// break ending.
struct BreakKeyPressed {};
