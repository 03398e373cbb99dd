#pragma once

#include <cstdint>

// The PC keyboard's scan codes of the extended keys: the one table the editor, the line
// editor, the terminal's key table and the tests read.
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

}  // namespace scan_code
