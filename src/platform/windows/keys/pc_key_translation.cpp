#include "platform/windows/keys/pc_key_translation.h"

#include <cstdint>

#include "console/scan_codes.h"

namespace {

using scan_code::KeyCodes;

struct VirtualKey {
  WORD virtualKey;
  KeyCodes codes;
};

// The keys whose PC codes depend on the modifier only, by their virtual key: the keypad's
// twins with Num Lock off arrive with the same virtual keys.
constexpr VirtualKey kCodedKeys[] = {
    {VK_UP, scan_code::key::kUp},
    {VK_DOWN, scan_code::key::kDown},
    {VK_RIGHT, scan_code::key::kRight},
    {VK_LEFT, scan_code::key::kLeft},
    {VK_CLEAR, scan_code::key::kKeypadCenter},
    {VK_HOME, scan_code::key::kHome},
    {VK_END, scan_code::key::kEnd},
    {VK_PRIOR, scan_code::key::kPageUp},
    {VK_NEXT, scan_code::key::kPageDown},
    {VK_INSERT, scan_code::key::kInsert},
    {VK_DELETE, scan_code::key::kDelete},
    {VK_F1, scan_code::key::functionKey(1)},
    {VK_F2, scan_code::key::functionKey(2)},
    {VK_F3, scan_code::key::functionKey(3)},
    {VK_F4, scan_code::key::functionKey(4)},
    {VK_F5, scan_code::key::functionKey(5)},
    {VK_F6, scan_code::key::functionKey(6)},
    {VK_F7, scan_code::key::functionKey(7)},
    {VK_F8, scan_code::key::functionKey(8)},
    {VK_F9, scan_code::key::functionKey(9)},
    {VK_F10, scan_code::key::functionKey(10)},
    {VK_F11, scan_code::key::functionKey(11)},
    {VK_F12, scan_code::key::functionKey(12)},
};

struct Modifiers {
  bool shift, ctrl, alt;
};

Modifiers modifiersOf(DWORD state) {
  const bool leftCtrl = state & LEFT_CTRL_PRESSED;
  const bool rightAlt = state & RIGHT_ALT_PRESSED;
  // AltGr is reported as the left Ctrl with the right Alt: it types characters, it is not Alt.
  const bool altGr = leftCtrl && rightAlt;
  return {(state & SHIFT_PRESSED) != 0, !altGr && (leftCtrl || (state & RIGHT_CTRL_PRESSED)),
          !altGr && (rightAlt || (state & LEFT_ALT_PRESSED))};
}

// Alt wins over Ctrl, and Ctrl over Shift, as on a PC.
std::uint8_t codeWith(const KeyCodes& codes, Modifiers modifiers) {
  if (modifiers.alt) return codes.alt;
  if (modifiers.ctrl) return codes.ctrl;
  if (modifiers.shift) return codes.shift;
  return codes.plain;
}

// Alt with a typing key: its own scan code, but the digit row's and Tab's codes of their own.
std::uint8_t altCodeOf(std::uint8_t scanCode) {
  constexpr std::uint8_t kFirstDigitKey = 0x02;
  const auto lastDigitKey =
      static_cast<std::uint8_t>(kFirstDigitKey + scan_code::kDigitRow.size() - 1);
  if (scanCode >= kFirstDigitKey && scanCode <= lastDigitKey) {
    return static_cast<std::uint8_t>(scan_code::kAltDigitRowBase + scanCode - kFirstDigitKey);
  }
  if (scanCode == scan_code::kTabKey) return scan_code::kAltTab;
  return scanCode;
}

}  // namespace

std::optional<KeyEvent> pcKeyOf(const KEY_EVENT_RECORD& key, const Cp437Characters& characters) {
  // Ctrl+Break is the break key through the console's event; its key event would be a second.
  if (!key.bKeyDown || key.wVirtualKeyCode == VK_CANCEL) return std::nullopt;
  const Modifiers modifiers = modifiersOf(key.dwControlKeyState);
  for (const VirtualKey& coded : kCodedKeys) {
    if (coded.virtualKey != key.wVirtualKeyCode) continue;
    const std::uint8_t code = codeWith(coded.codes, modifiers);
    if (code == 0) return std::nullopt;
    return KeyEvent{0, code};
  }
  const auto scanCode = static_cast<std::uint8_t>(key.wVirtualScanCode);
  // Wine's console reports a lone Escape without its character.
  const wchar_t typed = key.wVirtualKeyCode == VK_ESCAPE ? L'\x1b' : key.uChar.UnicodeChar;
  if (modifiers.alt && typed != 0 && scanCode != scan_code::kSpaceBar) {
    return KeyEvent{0, altCodeOf(scanCode)};
  }
  if (key.wVirtualKeyCode == VK_TAB && modifiers.shift) return KeyEvent{0, scan_code::kShiftTab};
  if (typed == 0) return std::nullopt;
  if (typed < 0x80) return KeyEvent{static_cast<std::uint8_t>(typed), scanCode};
  if (std::optional<std::uint8_t> code = characters.codeOf(typed)) return KeyEvent{*code, scanCode};
  return std::nullopt;
}
