#include "platform/render/cp437_glyphs.h"

#include <array>

namespace {

// Codes 0-31: 0 shows as a blank, the others as the symbols the PC font draws for them.
constexpr std::array<std::string_view, 32> kControlGlyphs{" ", "☺", "☻", "♥", "♦", "♣", "♠", "•",
                                                          "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
                                                          "►", "◄", "↕", "‼", "¶", "§", "▬", "↨",
                                                          "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

constexpr std::string_view kDeleteGlyph = "⌂";

// Codes 128-255; 255 is the no-break space.
constexpr std::array<std::string_view, 128> kHighGlyphs{
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0"};

// The ASCII look-alike of every code, indexed by the code itself.
constexpr std::string_view kAsciiGlyphs =
    " ??????*?o?????*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~?"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?\?!<>"
    "###|++++++|+++++++++-++++++++=+++++++++++++#####aBGpSsutFOOd8oen=?><?\?/~o..vn2# ";
static_assert(kAsciiGlyphs.size() == 256);

}  // namespace

std::string_view cp437Glyph(std::uint8_t code, GlyphMode mode) {
  if (mode == GlyphMode::Ascii) return kAsciiGlyphs.substr(code, 1);
  if (code < 32) return kControlGlyphs[code];
  if (code == 127) return kDeleteGlyph;
  if (code > 127) return kHighGlyphs[code - 128];
  return kAsciiGlyphs.substr(code, 1);
}

char32_t cp437Character(std::uint8_t code, GlyphMode mode) {
  const std::string_view glyph = cp437Glyph(code, mode);
  const auto byte = [&glyph](std::size_t at) { return static_cast<char32_t>(glyph[at] & 0xFF); };
  if (glyph.size() == 1) return byte(0);
  if (glyph.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}
