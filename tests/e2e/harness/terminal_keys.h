#pragma once

#include <string_view>

// Keys as an xterm sends them in its default modes.
enum class Key {
  Escape,
  Enter,
  Backspace,
  Tab,
  ShiftTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  CtrlPageUp,
  CtrlPageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The bytes the terminal sends for the key.
std::string_view keySequence(Key key);
