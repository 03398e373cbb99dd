#include "platform/windows/terminal/cp437_characters.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp437Characters, AreTheGlyphsTheTerminalShows) {
  const Cp437Characters characters;
  EXPECT_EQ(characters.of(0), L' ');
  EXPECT_EQ(characters.of(1), L'\u263A');
  EXPECT_EQ(characters.of('A'), L'A');
  EXPECT_EQ(characters.of(127), L'\u2302');
  EXPECT_EQ(characters.of(0x82), L'\u00E9');
  EXPECT_EQ(characters.of(0xB3), L'\u2502');
  EXPECT_EQ(characters.of(0xDB), L'\u2588');
  EXPECT_EQ(characters.of(0xFF), L'\u00A0');
}

// A typed character goes back to the one code that shows it; code 0 shows as the blank, which
// is typed as 32.
TEST(Cp437Characters, EveryCodeButZeroIsFoundAgainByItsCharacter) {
  const Cp437Characters characters;
  for (unsigned code = 1; code < 256; ++code) {
    EXPECT_EQ(characters.codeOf(characters.of(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(characters.codeOf(L' '), 32);
  EXPECT_EQ(characters.codeOf(L'\u20AC'), std::nullopt);
}
