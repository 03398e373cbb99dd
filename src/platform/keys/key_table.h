#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_source.h"

// The bytes a terminal sends for one key, and the PC key they stand for. The bytes are the
// table's: valid while it lives.
struct KeyBinding {
  std::string_view bytes;
  KeyEvent key;
};

// How the start of some input stands to the table's byte sequences.
struct KeyMatch {
  // The longest sequence the input begins with, if any.
  std::optional<KeyBinding> complete;
  // Whether the input is the beginning of a longer sequence, so more bytes may follow.
  bool extendable = false;
};

// The byte sequences of the keys, built once; looking up allocates nothing. All the bytes sit
// in one buffer: a string for each of some three hundred short sequences would take five times
// the memory.
class KeyTable {
 public:
  KeyTable();
  KeyMatch match(std::string_view input) const;

 private:
  friend class KeyTableBuilder;
  friend struct KeyTablePeek;  // the tests' view of the whole table
  struct Entry {
    std::uint32_t start;
    std::uint16_t length;
    KeyEvent key;
  };
  // The builder leaves out sequences the table has.
  void append(std::string_view bytes, KeyEvent key);
  KeyBinding bindingOf(const Entry& entry) const;

  std::string text_;
  std::vector<Entry> entries_;
};

// Fills a table: the first binding of a sequence wins, a later one for the same bytes is ignored.
class KeyTableBuilder {
 public:
  void add(std::string_view bytes, KeyEvent key);
  KeyTable take() { return std::move(table_); }

 private:
  KeyTable table_;
  // The entries by a hash of their bytes, as 1 + the entry's index (0: free): comparing each
  // new sequence with every entry cost more than the rest of the start-up.
  std::array<std::uint16_t, 1024> slots_{};
};

// The forms xterm-like terminals and the Linux console send in either cursor-key mode,
// with the ;m modifier parameter, and Escape followed by a letter or a digit-row key as Alt.
KeyTable xtermKeyTable();
// Finds the bytes a terminal sends for a key by the key's terminfo name ("kcuu1", "kLFT5"), or
// nullptr when the terminal names none.
using KeyStringLookup = const char* (*)(const char* name);

// The key strings that `lookup` finds, then the xterm forms.
KeyTable terminalKeyTable(KeyStringLookup lookup);
