/*
 * Maps a named key to the bytes a program reads when that key is pressed, through one switch that
 * keeps no state.
 */
#include "harness/terminal_keys.h"

// The views point at string literals and so stay valid for the whole run. A value outside the
// enumeration gives an empty view.
std::string_view keySequence(Key key) {
  switch (key) {
    case Key::Escape: return "\x1b";
    case Key::Enter: return "\r";
    case Key::Backspace: return "\x7f";
    case Key::Tab: return "\t";
    case Key::ShiftTab: return "\x1b[Z";
    case Key::Up: return "\x1b[A";
    case Key::Down: return "\x1b[B";
    case Key::Right: return "\x1b[C";
    case Key::Left: return "\x1b[D";
    case Key::Home: return "\x1b[H";
    case Key::End: return "\x1b[F";
    case Key::PageUp: return "\x1b[5~";
    case Key::PageDown: return "\x1b[6~";
    case Key::Insert: return "\x1b[2~";
    case Key::Delete: return "\x1b[3~";
    // Ctrl travels as the second parameter, 5, so Left's "[D" needs a first parameter to stand
    // before it and becomes "[1;5D".
    case Key::CtrlLeft: return "\x1b[1;5D";
    case Key::CtrlRight: return "\x1b[1;5C";
    case Key::CtrlHome: return "\x1b[1;5H";
    case Key::CtrlEnd: return "\x1b[1;5F";
    case Key::CtrlPageUp: return "\x1b[5;5~";
    case Key::CtrlPageDown: return "\x1b[6;5~";
    case Key::F1: return "\x1bOP";
    case Key::F2: return "\x1bOQ";
    case Key::F3: return "\x1bOR";
    case Key::F4: return "\x1bOS";
    case Key::F5: return "\x1b[15~";
    case Key::F6: return "\x1b[17~";
    case Key::F7: return "\x1b[18~";
    case Key::F8: return "\x1b[19~";
    case Key::F9: return "\x1b[20~";
    case Key::F10: return "\x1b[21~";
    case Key::F11: return "\x1b[23~";
    case Key::F12: return "\x1b[24~";
  }
  return {};
}
