#pragma once

#include <cstdint>
#include <string_view>

// The PC keyboard's scan codes: the one table the editor, the line editor, the key decoder, the
// terminal's key table and the tests read. First the extended keys, then the typing keys (US
// layout) whose character alone does not say everything: the keys under Alt, the digit row,
// the space bar.
namespace scan_code {

// A key of the cursor block or a function key with its codes alone and with Shift, Ctrl and
// Alt; 0 where the PC keyboard has no code. Shift leaves a cursor key as it is.
struct KeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

namespace key {

inline constexpr KeyCodes kUp{0x48, 0x48, 0x8D, 0x98};
inline constexpr KeyCodes kDown{0x50, 0x50, 0x91, 0xA0};
inline constexpr KeyCodes kRight{0x4D, 0x4D, 0x74, 0x9D};
inline constexpr KeyCodes kLeft{0x4B, 0x4B, 0x73, 0x9B};
inline constexpr KeyCodes kKeypadCenter{0x4C, 0x4C, 0x8F, 0};
inline constexpr KeyCodes kHome{0x47, 0x47, 0x77, 0x97};
inline constexpr KeyCodes kEnd{0x4F, 0x4F, 0x75, 0x9F};
inline constexpr KeyCodes kPageUp{0x49, 0x49, 0x84, 0x99};
inline constexpr KeyCodes kPageDown{0x51, 0x51, 0x76, 0xA1};
inline constexpr KeyCodes kInsert{0x52, 0x52, 0x92, 0xA2};
inline constexpr KeyCodes kDelete{0x53, 0x53, 0x93, 0xA3};

// F1-F12: F1-F10 count up from 3Bh, 54h, 5Eh and 68h; F11 and F12 came later.
constexpr KeyCodes functionKey(int number) {
  if (number == 11) return {0x85, 0x87, 0x89, 0x8B};
  if (number == 12) return {0x86, 0x88, 0x8A, 0x8C};
  auto code = [number](int base) { return static_cast<std::uint8_t>(base + number); };
  return {code(0x3A), code(0x53), code(0x5D), code(0x67)};
}

}  // namespace key

// The codes the editor and the line editor act on.
inline constexpr std::uint8_t kF1 = key::functionKey(1).plain;
inline constexpr std::uint8_t kF10 = key::functionKey(10).plain;
inline constexpr std::uint8_t kF11 = key::functionKey(11).plain;
inline constexpr std::uint8_t kF12 = key::functionKey(12).plain;
inline constexpr std::uint8_t kHome = key::kHome.plain;
inline constexpr std::uint8_t kUp = key::kUp.plain;
inline constexpr std::uint8_t kPageUp = key::kPageUp.plain;
inline constexpr std::uint8_t kLeft = key::kLeft.plain;
inline constexpr std::uint8_t kRight = key::kRight.plain;
inline constexpr std::uint8_t kEnd = key::kEnd.plain;
inline constexpr std::uint8_t kDown = key::kDown.plain;
inline constexpr std::uint8_t kPageDown = key::kPageDown.plain;
inline constexpr std::uint8_t kInsert = key::kInsert.plain;
inline constexpr std::uint8_t kDelete = key::kDelete.plain;
inline constexpr std::uint8_t kCtrlLeft = key::kLeft.ctrl;
inline constexpr std::uint8_t kCtrlRight = key::kRight.ctrl;
inline constexpr std::uint8_t kCtrlEnd = key::kEnd.ctrl;

// The typing keys.

inline constexpr std::string_view kTopLetterRow = "qwertyuiop";    // 10h-19h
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
    {'[', '{', kAltLeftBracket},
    {']', '}', 0x1B},
    {';', ':', 0x27},
    {'\'', '"', 0x28},
    {'`', '~', 0x29},
    {'\\', '|', 0x2B},
    {',', '<', 0x33},
    {'.', '>', 0x34},
    {'/', '?', 0x35},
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

}  // namespace scan_code
