#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How many colours the terminal can show, which decides how a PC colour is written.
enum class ColourMode {
  TrueColour,  // 24-bit RGB: every PC colour exactly
  Palette256,  // the nearest fixed entries of the 256-colour palette (16-255)
  Ansi16,      // the 16 ANSI colours, bright foregrounds as 90-97
  Ansi8,       // the 8 ANSI colours, bright foregrounds as bold
};

// Appends the SGR sequence that changes the terminal's pen from `shown` (nullopt: unknown) to
// the cell attribute `wanted` (bits 0-3 foreground, 4-6 background, 7 blink). Appends nothing
// when the pen already is `wanted`. Only the parts that differ are written, unless something
// has to be switched off, which resets the pen and writes it whole.
void appendAttributeChange(std::string& out, std::optional<std::uint8_t> shown, std::uint8_t wanted,
                           ColourMode mode);

// The longest sequence appendAttributeChange can append.
inline constexpr std::size_t kLongestAttributeChange = 48;

// The entry of the 256-colour palette (16-255) that a PC colour (0-15) is drawn with in that mode.
int palette256EntryOf(int colour);
