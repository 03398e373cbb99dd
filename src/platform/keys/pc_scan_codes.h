#pragma once

#include <cstdint>
#include <string_view>

// Scan codes of the PC keyboard's typing keys (US layout), for the keys whose character
// alone does not say everything: the keys under Alt, the digit row, the space bar. The
// extended keys are console/scan_codes.h's.
namespace pc_scan_codes {

inline constexpr std::string_view kTopLetterRow = "qwertyuiop";   // 10h-19h
inline constexpr std::string_view kMiddleLetterRow = "asdfghjkl";  // 1Eh-26h
inline constexpr std::string_view kBottomLetterRow = "zxcvbnm";    // 2Ch-32h
inline constexpr std::string_view kDigitRow = "1234567890-=";      // 02h-0Dh
// Alt with a digit-row key has codes of its own: 78h-83h.
inline constexpr std::uint8_t kAltDigitRowBase = 0x78;
inline constexpr std::uint8_t kSpaceBar = 0x39;
// The digit row typed with Shift; Alt gives the same codes as without it.
inline constexpr std::string_view kShiftedDigitRow = "!@#$%^&*()_+";

// The other typing keys with an Alt code of their own, by the characters they type without
// and with Shift.
inline constexpr std::uint8_t kAltLeftBracket = 0x1A;
struct PunctuationKey {
  char plain;
  char shifted;
  std::uint8_t altCode;
};
inline constexpr PunctuationKey kAltPunctuation[] = {
    {'[', '{', kAltLeftBracket}, {']', '}', 0x1B}, {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29},
    {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},
};
// The keys that type a control character. Alt with Backspace or Enter, and Shift with Tab,
// give the key's own code with no character; Alt+Tab has a code of its own.
inline constexpr std::uint8_t kEscapeKey = 0x01;
inline constexpr std::uint8_t kBackspaceKey = 0x0E;
inline constexpr std::uint8_t kTabKey = 0x0F;
inline constexpr std::uint8_t kEnterKey = 0x1C;
inline constexpr std::uint8_t kShiftTab = kTabKey;
inline constexpr std::uint8_t kAltTab = 0xA5;

// The scan code of the letter key (either case), or 0 for any other character.
constexpr std::uint8_t letterKey(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  struct Row {
    std::string_view letters;
    std::uint8_t first;
  };
  for (Row row :
       {Row{kTopLetterRow, 0x10}, Row{kMiddleLetterRow, 0x1E}, Row{kBottomLetterRow, 0x2C}}) {
    std::size_t at = row.letters.find(c);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
  }
  return 0;
}

// The scan code of the key typing this ASCII character: letters, the digit row and the
// space bar; 0 for the others, whose scan code nothing reads.
constexpr std::uint8_t typingKey(char c) {
  if (c == ' ') return kSpaceBar;
  std::size_t at = kDigitRow.find(c);
  if (at != std::string_view::npos) return static_cast<std::uint8_t>(0x02 + at);
  return letterKey(c);
}

}  // namespace pc_scan_codes
