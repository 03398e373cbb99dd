#include "emulator_frame.h"

#include "harness/emulated_terminal.h"

namespace {

// Reads the RGB member directly, so the colour must have been converted first.
Rgb rgbOf(VTermColor colour) { return {colour.rgb.red, colour.rgb.green, colour.rgb.blue}; }

// The palette entry a colour was given as, or -1.
int entryOf(const VTermColor& colour) {
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

}  // namespace

bool looksAlike(const CellLook& a, const CellLook& b) {
  if (a.isBlank() && b.isBlank()) return a.background == b.background;
  return a.characters == b.characters && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.bold == b.bold && a.blink == b.blink;
}

CellLook emulatorCell(VTerm* terminal, int row, int column) {
  VTermScreen* screen = vterm_obtain_screen(terminal);
  VTermScreenCell raw;
  vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &raw);
  CellLook look;
  look.foregroundEntry = entryOf(raw.attrs.reverse ? raw.bg : raw.fg);
  look.backgroundEntry = entryOf(raw.attrs.reverse ? raw.fg : raw.bg);
  vterm_screen_convert_color_to_rgb(screen, &raw.fg);
  vterm_screen_convert_color_to_rgb(screen, &raw.bg);
  if (raw.chars[0] == kWideContinuation) {
    look.width = 0;
  } else if (raw.chars[0] == 0) {
    look.characters[0] = U' ';
  } else {
    for (std::size_t i = 0; i < look.characters.size() - 1 && raw.chars[i] != 0; ++i) {
      look.characters[i] = raw.chars[i];
    }
  }
  look.foreground = rgbOf(raw.attrs.reverse ? raw.bg : raw.fg);
  look.background = rgbOf(raw.attrs.reverse ? raw.fg : raw.bg);
  look.bold = raw.attrs.bold;
  look.blink = raw.attrs.blink;
  return look;
}

TerminalScreen emulatorScreen(VTerm* terminal, const CursorLook& cursor) {
  TerminalScreen frame;
  vterm_get_size(terminal, &frame.rows, &frame.columns);
  for (int row = 1; row <= frame.rows; ++row) {
    for (int column = 1; column <= frame.columns; ++column) {
      frame.cells.push_back(emulatorCell(terminal, row, column));
    }
  }
  const VTermPos position = cursorPosition(terminal);
  frame.cursorRow = position.row + 1;
  frame.cursorColumn = position.col + 1;
  frame.cursorVisible = cursor.visible;
  frame.cursorShape = cursor.shape;
  frame.cursorBlinking = cursor.blinking;
  return frame;
}
