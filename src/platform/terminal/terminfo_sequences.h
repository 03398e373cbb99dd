#pragma once

#include "platform/render/terminal_sequences.h"

// Finds a terminal capability by its terminfo name: its string (parameterised ones in
// terminfo's notation), or nullptr when the terminal has none. A flag the terminal has reads
// as an empty string.
using CapabilityLookup = const char* (*)(const char* name);

// The usual xterm strings, for a terminal whose description is missing or incomplete.
const char* xtermCapability(const char* name);

// The sequences of the terminal that `lookup` describes.
TerminalSequences buildTerminalSequences(CapabilityLookup lookup);
