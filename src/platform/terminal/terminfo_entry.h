#pragma once

// The capabilities of the terminfo entry setupterm loaded, read through terminfo's own
// interface. With no entry loaded, each reads as absent.

// The string, or nullptr when the entry has none.
const char* terminfoString(const char* name);
bool terminfoFlag(const char* name);
// The number, or a negative one when the entry has none.
int terminfoNumber(const char* name);

// The loaded entry's capability as the sequences are built from it: its string (a flag it has
// as an empty one), else xterm's where the program cannot do without it.
const char* terminfoOrXtermCapability(const char* name);
