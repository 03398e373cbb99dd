#pragma once

#include "console/key_string.h"

class KeySource;

// What one read of a key source gives: a key, the empty key when none is there, or the end
// of the input.
struct KeyTake {
  KeyString key;
  bool inputEnded = false;
};

// How the keyboard reads the keys of one kind of source; a source names its own.
class KeyReading {
 public:
  // A poll: the empty key at once when none is waiting or the key is one a poll throws away.
  virtual KeyTake pollKey(KeySource& keys) const = 0;
  // A key of an edited line: the empty key while none is waiting yet.
  virtual KeyTake lineKey(KeySource& keys) const = 0;
  // Whether a wait for a key can sleep, so that the screen is presented before it.
  virtual bool waitCanSleep() const = 0;

 protected:
  ~KeyReading() = default;
};

// The keyboard service's keys: extended keys a poll does not report are thrown away, and
// Ctrl+Break is dropped by a poll but is the break key in a line.
const KeyReading& keyboardServiceReading();
// Redirected input: each byte is its character, untranslated; its end is the input's end.
const KeyReading& redirectedByteReading();
