#pragma once

#include <cstddef>

#include "screen_frame.h"

// "38;2;r;g;b", or "38;5;n" when a fixed palette entry is exactly the colour (likewise 48).
std::size_t colourLength(Rgb colour);

// One SGR holding `count` parameters of `parameters` bytes in all; none for no parameter.
std::size_t sgrOf(std::size_t parameters, std::size_t count);

// The shorter of the SGR that changes just the differing parts and the one that resets the
// pen to `reset` first ("\e[;...m": the 0 may be left out, and all of it for "\e[m") and then
// sets the parts that differ from that.
std::size_t sgrLength(const Pen& from, const Pen& to, const Pen& reset);

// The shortest SGR that leaves the background `background`: the reset ("\e[m") when that is
// the background it gives.
std::size_t backgroundSgrLength(Rgb background, const Pen& reset);

Pen penOf(const CellLook& cell);

// What a cell asks of the pen: all of it, or for a blank only the background.
struct PenNeed {
  bool blank = false;
  Pen pen;

  bool operator==(const PenNeed& other) const;
};

PenNeed needOf(const CellLook& cell);

// The fewest SGR bytes from a pen that meets `from` to one that meets `to`: the change of the
// differing parts or a reset, and when either is a blank only its background.
std::size_t leastSgr(const PenNeed& from, const PenNeed& to, const Pen& reset);

// The same from a pen that meets `from` but has another foreground than `to`, which needs all
// of its pen; a blank's pen is taken to match `to` in all else but the background.
std::size_t leastSgrToNewForeground(const PenNeed& from, const PenNeed& to, const Pen& reset);
