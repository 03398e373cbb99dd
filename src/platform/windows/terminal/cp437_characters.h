#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The Unicode characters (UTF-16 units: all lie in the basic plane) of the code page 437
// glyphs, the same the terminal shows.
class Cp437Characters {
 public:
  Cp437Characters();
  wchar_t of(std::uint8_t code) const { return characters_[code]; }
  // The code whose glyph is `character`, for typed keys; nothing when none is.
  std::optional<std::uint8_t> codeOf(wchar_t character) const;

 private:
  std::array<wchar_t, 256> characters_;
};
