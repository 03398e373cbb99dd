#include "pc_frames.h"

#include <array>
#include <map>

#include "platform/render/attribute_sequence.h"
#include "platform/render/cp437_glyphs.h"

namespace {

// The PC character each shown character is; blanks alike show as the blank.
const std::map<char32_t, std::uint8_t>& pcCharacters() {
  static const std::map<char32_t, std::uint8_t> characters = [] {
    std::map<char32_t, std::uint8_t> found;
    for (int code = 0; code < 256; ++code) {
      found.emplace(cp437Character(static_cast<std::uint8_t>(code)),
                    static_cast<std::uint8_t>(code));
    }
    found[U' '] = ' ';
    return found;
  }();
  return characters;
}

std::optional<int> pcColourOf(int entry) {
  for (int colour = 0; colour < 16; ++colour) {
    if (palette256EntryOf(colour) == entry) return colour;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReplayFrame> pcFrameOf(const TerminalScreen& screen) {
  ReplayFrame frame;
  for (std::size_t cell = 0; cell < screen.cells.size(); ++cell) {
    const CellLook& look = screen.cells[cell];
    const auto character = pcCharacters().find(look.characters[0]);
    const std::optional<int> foreground = pcColourOf(look.foregroundEntry);
    const std::optional<int> background = pcColourOf(look.backgroundEntry);
    if (character == pcCharacters().end() || !background || *background >= 8) return std::nullopt;
    // A blank shows no foreground: the text screen's own, light grey, is as good as any.
    if (!foreground && !look.isBlank()) return std::nullopt;
    frame.cells[cell * 2] = character->second;
    frame.cells[cell * 2 + 1] = static_cast<std::uint8_t>(
        foreground.value_or(7) | *background << 4 | (look.blink ? 0x80 : 0));
  }
  frame.cursorVisible = screen.cursorVisible;
  frame.cursorShape = screen.cursorShape == 2 ? CursorShape::BottomLine : CursorShape::LowerHalf;
  frame.cursorRow = screen.cursorRow;
  frame.cursorColumn = screen.cursorColumn;
  return frame;
}

std::string screenDifference(const TerminalScreen& shown, const TerminalScreen& wanted) {
  for (int row = 1; row <= wanted.rows; ++row) {
    for (int column = 1; column <= wanted.columns; ++column) {
      if (!looksAlike(shown.at(row, column), wanted.at(row, column))) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
      }
    }
  }
  if (shown.cursorVisible != wanted.cursorVisible) return "the cursor's visibility";
  if (wanted.cursorVisible &&
      (shown.cursorRow != wanted.cursorRow || shown.cursorColumn != wanted.cursorColumn)) {
    return "the cursor's place";
  }
  return "";
}
