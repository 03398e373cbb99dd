#pragma once

#include <functional>
#include <string>

#include "platform/render/terminal_sequences.h"

// The terminal's sequence for a count, such as a move by that many cells.
using CountedSequence = std::function<std::string(int count)>;

// Appends sequence(count) for each count from `first` to `last`. When `format`, the capability
// in terminfo's notation, puts the count in only as itself give or take constants, and the
// sequence reads as fixed text, the count give or take one in decimal, fixed text, only the
// first and the last counts are asked for and the rest are written here; any other form is
// asked for every count.
void appendEveryCount(SequenceList& list, const char* format, const CountedSequence& sequence,
                      int first, int last);
