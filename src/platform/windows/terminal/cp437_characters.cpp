#include "platform/windows/terminal/cp437_characters.h"

#include <string_view>

#include "platform/render/cp437_glyphs.h"

namespace {

// The glyphs are one to three bytes of UTF-8, so within the basic plane.
wchar_t decodeUtf8(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[index]));
  };
  if (bytes.size() == 1) return static_cast<wchar_t>(byte(0));
  if (bytes.size() == 2) return static_cast<wchar_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
  return static_cast<wchar_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) |
                              (byte(2) & 0x3F));
}

}  // namespace

Cp437Characters::Cp437Characters() {
  for (unsigned code = 0; code < characters_.size(); ++code) {
    characters_[code] = decodeUtf8(cp437Glyph(static_cast<std::uint8_t>(code), GlyphMode::Utf8));
  }
}

// Code 0 shows as a blank, which is code 32 typed.
std::optional<std::uint8_t> Cp437Characters::codeOf(wchar_t character) const {
  for (unsigned code = 1; code < characters_.size(); ++code) {
    if (characters_[code] == character) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}
