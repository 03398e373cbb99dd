#pragma once

#include <optional>
#include <string>

#include "platform/terminal/terminfo_sequences.h"

// How a terminal whose TERM has no terminfo entry is drawn on: with sequences built in for its
// kind, in the colours its name stands for (unless COLORTERM asks for more).
struct BuiltInTerminal {
  CapabilityLookup capabilities;
  int colours;
};

// xterm's own sequences for an unset TERM and for xterm's variants; the common part of them
// for the widespread terminals that speak its dialect (alacritty, foot, kitty and the like);
// nothing for any other name.
std::optional<BuiltInTerminal> builtInTerminal(const char* term);

// The part of xterm's sequences that every one of those terminals implements.
const char* commonXtermCapability(const char* name);

// Why TERM cannot be drawn on without an entry, and how to make it work.
std::string missingEntryRefusal(const char* term);
