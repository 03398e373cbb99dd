#pragma once

// The capabilities of the terminfo entry setupterm loaded, found by name in the entry's own
// arrays: tigetstr, tigetflag and tigetnum first build a table of every capability's name,
// which then stays on the heap for the whole run. With no entry loaded, each reads as absent.

// The string, or nullptr when the entry has none.
const char* terminfoString(const char* name);
bool terminfoFlag(const char* name);
// The number, or a negative one when the entry has none. The entry keeps its numbers in
// terminfo's short form: one beyond 32767 reads as 32767.
int terminfoNumber(const char* name);
