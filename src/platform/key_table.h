#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"

// The bytes a terminal sends for one key, and the PC key they stand for.
struct KeyBinding {
  std::string bytes;
  KeyEvent key;
};

// How the start of some input stands to the table's byte sequences.
struct KeyMatch {
  // The longest sequence the input begins with, if any.
  const KeyBinding* complete = nullptr;
  // Whether the input is the beginning of a longer sequence, so more bytes may follow.
  bool extendable = false;
};

// The byte sequences of the keys, built once; looking up allocates nothing.
class KeyTable {
 public:
  // The first binding of a sequence wins; a later one for the same bytes is ignored.
  void add(std::string_view bytes, KeyEvent key);
  KeyMatch match(std::string_view input) const;
  const std::vector<KeyBinding>& bindings() const { return bindings_; }

 private:
  std::vector<KeyBinding> bindings_;
};

// The forms xterm-like terminals and the Linux console send in either cursor-key mode,
// with the ;m modifier parameter, and Escape followed by a letter or a digit-row key as Alt.
KeyTable xtermKeyTable();
// The key strings of the loaded terminfo entry (when one is loaded), then the xterm forms.
KeyTable terminalKeyTable();
