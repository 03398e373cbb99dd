#pragma once

#include <cstddef>

#include "screen_frame.h"

// The fewest bytes that bring a terminal from `before` to `after`, by this model: every changed
// cell is written with its character's UTF-8 bytes; each run of changed cells is reached by the
// shortest cursor move (none when the cursor already stands there, or when rewriting the
// unchanged cells in between is shorter); a colour or attribute change costs one SGR holding
// just the changed parts, colours in 24-bit form; and the cursor is brought to where `after`
// shows it, with its visibility, shape and blinking. The cells are taken in screen order or
// one colour after the other, whichever is shorter. Erase and repeat sequences are not used.
std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after);
