#include "runtime/printable_text.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

bool isContinuation(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

// How long the valid UTF-8 character at `index` is, 0 when none begins there. Overlong forms,
// surrogates and code points past U+10FFFF are not valid.
std::size_t characterLength(std::string_view bytes, std::size_t index) {
  std::uint8_t lead = byteAt(bytes, index);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || index + length > bytes.size()) return 0;
  for (std::size_t next = 1; next < length; ++next) {
    if (!isContinuation(byteAt(bytes, index + next))) return 0;
  }
  std::uint8_t second = byteAt(bytes, index + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
}

bool isControl(std::string_view character) {
  std::uint8_t lead = byteAt(character, 0);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return character.size() == 2 && lead == 0xC2 && byteAt(character, 1) <= 0x9F;  // U+0080-9F
}

// U+FEFF, the byte-order mark, which shows nothing where it stands.
bool isByteOrderMark(std::string_view character) { return character == "\xEF\xBB\xBF"; }

void appendEscaped(std::string& text, std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (char byte : bytes) {
    auto value = static_cast<std::uint8_t>(byte);
    text += "\\x";
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
  }
}

}  // namespace

std::string printableText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t index = 0; index < bytes.size();) {
    std::size_t length = characterLength(bytes, index);
    std::string_view character = bytes.substr(index, length == 0 ? 1 : length);
    if (length == 0 || isControl(character) || isByteOrderMark(character)) {
      appendEscaped(text, character);
    } else {
      text += character;
    }
    index += character.size();
  }
  return text;
}

// Built by appending: GCC 12 at -O3 takes "'" + a moved string for an overlapping copy and warns
// (-Wrestrict), which fails a release build with -Werror.
std::string quotedText(std::string_view bytes) {
  std::string text = "'";
  text += printableText(bytes);
  text += '\'';
  return text;
}
