#include "platform/windows/terminal/cp437_characters.h"

#include "platform/render/cp437_glyphs.h"

Cp437Characters::Cp437Characters() {
  for (unsigned code = 0; code < characters_.size(); ++code) {
    // Within the basic plane, so one UTF-16 unit each.
    characters_[code] = static_cast<wchar_t>(cp437Character(static_cast<std::uint8_t>(code)));
  }
}

// Code 0 shows as a blank, which is code 32 typed.
std::optional<std::uint8_t> Cp437Characters::codeOf(wchar_t character) const {
  for (unsigned code = 1; code < characters_.size(); ++code) {
    if (characters_[code] == character) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}
