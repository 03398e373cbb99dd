#pragma once

#include <cstdint>
#include <string_view>

// How the terminal can show characters: any Unicode character as UTF-8, or plain ASCII only.
enum class GlyphMode { Utf8, Ascii };

// The bytes that show the code page 437 glyph of `code`: UTF-8 (1-3 bytes), or in the ASCII
// mode a single printable ASCII character that resembles it ('?' where nothing does).
std::string_view cp437Glyph(std::uint8_t code, GlyphMode mode);

// The one Unicode character that glyph is: the glyphs are one character each, all within the
// basic plane.
char32_t cp437Character(std::uint8_t code, GlyphMode mode = GlyphMode::Utf8);
