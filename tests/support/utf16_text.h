#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One UTF-16 code unit in the byte order asked for.
inline std::string utf16Unit(std::uint32_t unit, bool littleEndian) {
  const char high = static_cast<char>(unit >> 8 & 0xFF);
  const char low = static_cast<char>(unit & 0xFF);
  return littleEndian ? std::string{low, high} : std::string{high, low};
}

// The UTF-16 form of valid UTF-8, without a byte-order mark, as Windows tools save a text;
// none for anything else (an overlong form, a surrogate, past Unicode, a byte out of place).
inline std::optional<std::string> utf16Of(std::string_view utf8, bool littleEndian) {
  std::string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > utf8.size()) return std::nullopt;
    std::uint32_t character = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t next = 1; next < length; ++next) {
      const auto follower = static_cast<unsigned char>(utf8[at + next]);
      if ((follower & 0xC0) != 0x80) return std::nullopt;
      character = character << 6 | (follower & 0x3F);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
      return std::nullopt;
    }
    at += length;
    if (character < 0x10000) {
      text += utf16Unit(character, littleEndian);
    } else {
      text += utf16Unit(0xD800 + ((character - 0x10000) >> 10), littleEndian);
      text += utf16Unit(0xDC00 + ((character - 0x10000) & 0x3FF), littleEndian);
    }
  }
  return text;
}
