#include "platform/render/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The one code point of a UTF-8 glyph, or -1 when it is not exactly one well-formed one.
long decodeSingleCodePoint(std::string_view glyph) {
  if (glyph.empty()) return -1;
  auto byte = [&](std::size_t index) { return static_cast<unsigned char>(glyph[index]); };
  std::size_t length = byte(0) < 0x80             ? 1
                       : (byte(0) & 0xE0) == 0xC0 ? 2
                       : (byte(0) & 0xF0) == 0xE0 ? 3
                                                  : 0;
  if (length == 0 || glyph.size() != length) return -1;
  long codePoint = length == 1 ? byte(0) : length == 2 ? byte(0) & 0x1F : byte(0) & 0x0F;
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0) != 0x80) return -1;
    codePoint = codePoint << 6 | (byte(index) & 0x3F);
  }
  return codePoint;
}

TEST(Cp437GlyphsTest, CodesShowAsThePcGlyphs) {
  struct GlyphCase {
    int code;
    long codePoint;
  };
  const GlyphCase cases[] = {
      {0x00, 0x0020}, {0x01, 0x263A}, {0x07, 0x2022}, {0x0A, 0x25D9}, {0x0D, 0x266A},
      {0x1B, 0x2190}, {0x1F, 0x25BC}, {' ', 0x0020},  {'A', 'A'},     {'~', '~'},
      {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xC4, 0x2500},
      {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219},
      {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const GlyphCase& glyph : cases) {
    EXPECT_EQ(decodeSingleCodePoint(
                  cp437Glyph(static_cast<std::uint8_t>(glyph.code), GlyphMode::Utf8)),
              glyph.codePoint)
        << "code " << glyph.code;
  }
}

TEST(Cp437GlyphsTest, EveryCodeIsOneCharacterOfItsOwn) {
  std::set<long> seen;
  for (int code = 1; code < 256; ++code) {
    long codePoint =
        decodeSingleCodePoint(cp437Glyph(static_cast<std::uint8_t>(code), GlyphMode::Utf8));
    ASSERT_GT(codePoint, 0) << "code " << code;
    EXPECT_TRUE(seen.insert(codePoint).second) << "code " << code << " repeats a glyph";
  }
}

TEST(Cp437GlyphsTest, AsciiFallbackIsOnePrintableLookAlike) {
  struct GlyphCase {
    int code;
    char ascii;
  };
  const GlyphCase cases[] = {{0x00, ' '}, {'A', 'A'},  {'~', '~'},  {0x10, '>'}, {0x18, '^'},
                             {0x82, 'e'}, {0xB3, '|'}, {0xC4, '-'}, {0xC5, '+'}, {0xCD, '='},
                             {0xDB, '#'}, {0xFD, '2'}, {0xFF, ' '}, {0x01, '?'}};
  for (const GlyphCase& glyph : cases) {
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(glyph.code), GlyphMode::Ascii),
              std::string(1, glyph.ascii))
        << "code " << glyph.code;
  }
  for (int code = 0; code < 256; ++code) {
    std::string_view glyph = cp437Glyph(static_cast<std::uint8_t>(code), GlyphMode::Ascii);
    ASSERT_EQ(glyph.size(), 1u) << "code " << code;
    EXPECT_TRUE(glyph[0] >= 0x20 && glyph[0] < 0x7F) << "code " << code;
  }
}

// The character of a code is its glyph's, in either mode.
TEST(Cp437GlyphsTest, TheCharacterOfACodeIsItsGlyph) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(static_cast<long>(cp437Character(byte)),
              decodeSingleCodePoint(cp437Glyph(byte, GlyphMode::Utf8)))
        << "code " << code;
    EXPECT_EQ(cp437Character(byte, GlyphMode::Ascii),
              static_cast<char32_t>(cp437Glyph(byte, GlyphMode::Ascii)[0]))
        << "code " << code;
  }
}

}  // namespace
