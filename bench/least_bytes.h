#pragma once

#include <cstddef>

#include "screen_frame.h"

// The fewest bytes any update from `before` to `after` can take, a bound that no real update
// goes below: every changed cell written with its character's UTF-8 bytes, or a stretch of
// cells that look alike written once and repeated, or a stretch of blanks erased; each run of changed
// cells reached from wherever some write could leave the cursor, by the shortest absolute or
// relative move (line feed, carriage return and backspace included) or by writing again the
// cells in between; every pen the changed cells need set once, by the shortest SGR from a pen
// the update could have at that moment (only the parts that differ, or a reset and the whole
// pen; colours in 24-bit form or as the fixed 256-colour entry that is exactly the colour);
// and the cursor brought to where `after` shows it, with its visibility, shape and blinking.
// Tab stops are not used.
std::size_t leastUpdateBytes(const ScreenFrame& before, const ScreenFrame& after);
