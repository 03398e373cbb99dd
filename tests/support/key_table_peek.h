#pragma once

#include <vector>

#include "platform/keys/key_table.h"

// Every binding of a table, in the order they were added. The decoder only ever asks a table
// about the input it holds; the tests and the fuzz target look at the whole of it.
struct KeyTablePeek {
  static std::vector<KeyBinding> bindings(const KeyTable& table) {
    std::vector<KeyBinding> all;
    for (const KeyTable::Entry& entry : table.entries_) all.push_back(table.bindingOf(entry));
    return all;
  }
};
