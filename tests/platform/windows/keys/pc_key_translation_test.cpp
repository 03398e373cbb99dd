#include "platform/windows/keys/pc_key_translation.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_name.h"

namespace {

struct KeyCase {
  const char* name;
  WORD virtualKey;
  WORD scanCode;
  wchar_t character;
  DWORD state;
  std::optional<KeyEvent> expected;
  BOOL down = TRUE;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

KEY_EVENT_RECORD recordOf(const KeyCase& c) {
  KEY_EVENT_RECORD record{};
  record.bKeyDown = c.down;
  record.wRepeatCount = 1;
  record.wVirtualKeyCode = c.virtualKey;
  record.wVirtualScanCode = c.scanCode;
  record.uChar.UnicodeChar = c.character;
  record.dwControlKeyState = c.state;
  return record;
}

constexpr DWORD kLeftAlt = LEFT_ALT_PRESSED;
constexpr DWORD kAltGr = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;

class PcKeyTranslationTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PcKeyTranslationTest, GivesThePcKeyPair) {
  const Cp437Characters characters;
  const std::optional<KeyEvent> key = pcKeyOf(recordOf(GetParam()), characters);
  ASSERT_EQ(key.has_value(), GetParam().expected.has_value());
  if (key) {
    EXPECT_EQ(key->character, GetParam().expected->character);
    EXPECT_EQ(key->scanCode, GetParam().expected->scanCode);
  }
}

// The scan codes and virtual keys are those the console reports (Wine's from a terminal
// among them: Escape without its character, Ctrl+Left with the enhanced flag unset).
INSTANTIATE_TEST_SUITE_P(
    Keys, PcKeyTranslationTest,
    ::testing::Values(
        KeyCase{"Letter", 'A', 0x1E, L'a', 0, KeyEvent{'a', 0x1E}},
        KeyCase{"ShiftedLetter", 'A', 0x1E, L'A', SHIFT_PRESSED, KeyEvent{'A', 0x1E}},
        KeyCase{"DigitRowThree", '3', 0x04, L'3', 0, KeyEvent{'3', 0x04}},
        KeyCase{"Enter", VK_RETURN, 0x1C, L'\r', 0, KeyEvent{13, 0x1C}},
        KeyCase{"Escape", VK_ESCAPE, 0x01, L'\x1b', 0, KeyEvent{27, 0x01}},
        KeyCase{"EscapeWithoutItsCharacter", VK_ESCAPE, 0x01, 0, 0, KeyEvent{27, 0x01}},
        KeyCase{"CtrlC", 'C', 0x2E, L'\x03', LEFT_CTRL_PRESSED, KeyEvent{3, 0x2E}},
        KeyCase{"PageDown", VK_NEXT, 0x51, 0, ENHANCED_KEY, KeyEvent{0, 0x51}},
        KeyCase{"KeypadPageDown", VK_NEXT, 0x51, 0, 0, KeyEvent{0, 0x51}},
        KeyCase{"Right", VK_RIGHT, 0x4D, 0, ENHANCED_KEY, KeyEvent{0, 0x4D}},
        KeyCase{"ShiftRight", VK_RIGHT, 0x4D, 0, ENHANCED_KEY | SHIFT_PRESSED, KeyEvent{0, 0x4D}},
        KeyCase{"CtrlLeft", VK_LEFT, 0x4B, 0, LEFT_CTRL_PRESSED, KeyEvent{0, 0x73}},
        KeyCase{"CtrlEnd", VK_END, 0x4F, 0, RIGHT_CTRL_PRESSED, KeyEvent{0, 0x75}},
        KeyCase{"AltLeft", VK_LEFT, 0x4B, 0, kLeftAlt, KeyEvent{0, 0x9B}},
        KeyCase{"KeypadCenter", VK_CLEAR, 0x4C, 0, 0, KeyEvent{0, 0x4C}},
        KeyCase{"AltKeypadCenterHasNoCode", VK_CLEAR, 0x4C, 0, kLeftAlt, std::nullopt},
        KeyCase{"F1", VK_F1, 0x3B, 0, 0, KeyEvent{0, 0x3B}},
        KeyCase{"ShiftF1", VK_F1, 0x3B, 0, SHIFT_PRESSED, KeyEvent{0, 0x54}},
        KeyCase{"AltF10", VK_F10, 0x44, 0, kLeftAlt, KeyEvent{0, 0x71}},
        KeyCase{"F12", VK_F12, 0x58, 0, 0, KeyEvent{0, 0x86}},
        KeyCase{"AltLetter", 'X', 0x2D, L'x', kLeftAlt, KeyEvent{0, 0x2D}},
        KeyCase{"AltDigitOne", '1', 0x02, L'1', kLeftAlt, KeyEvent{0, 0x78}},
        KeyCase{"AltEquals", VK_OEM_PLUS, 0x0D, L'=', kLeftAlt, KeyEvent{0, 0x83}},
        KeyCase{"AltRightBracket", VK_OEM_6, 0x1B, L']', RIGHT_ALT_PRESSED, KeyEvent{0, 0x1B}},
        KeyCase{"AltEnter", VK_RETURN, 0x1C, L'\r', kLeftAlt, KeyEvent{0, 0x1C}},
        KeyCase{"AltTab", VK_TAB, 0x0F, L'\t', kLeftAlt, KeyEvent{0, 0xA5}},
        KeyCase{"AltBackspace", VK_BACK, 0x0E, L'\b', kLeftAlt, KeyEvent{0, 0x0E}},
        KeyCase{"AltEscape", VK_ESCAPE, 0x01, L'\x1b', kLeftAlt, KeyEvent{0, 0x01}},
        KeyCase{"AltSpaceStaysASpace", VK_SPACE, 0x39, L' ', kLeftAlt, KeyEvent{' ', 0x39}},
        KeyCase{"ShiftTab", VK_TAB, 0x0F, 0, SHIFT_PRESSED, KeyEvent{0, 0x0F}},
        KeyCase{"AltGrTypesItsCharacter", 'Q', 0x10, L'@', kAltGr, KeyEvent{'@', 0x10}},
        KeyCase{"AccentedLetterInCodePage437", 0xDE, 0x28, L'\u00e9', 0, KeyEvent{0x82, 0x28}},
        KeyCase{"CharacterCodePage437HasNot", 'E', 0x12, L'\u20ac', kAltGr, std::nullopt},
        KeyCase{"CtrlBreakIsLeftToItsEvent", VK_CANCEL, 0x46, L'\x03', LEFT_CTRL_PRESSED,
                std::nullopt},
        KeyCase{"ShiftAlone", VK_SHIFT, 0x2A, 0, SHIFT_PRESSED, std::nullopt},
        KeyCase{"AltAlone", VK_MENU, 0x38, 0, kLeftAlt, std::nullopt},
        KeyCase{"Release", 'A', 0x1E, L'a', 0, std::nullopt, FALSE}),
    OwnName());

}  // namespace
