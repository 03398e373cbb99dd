#pragma once

#include "console/key_string.h"
#include "runtime/numbers.h"

// The editor's one record. Every number is a single-precision real, also where it only ever
// holds whole numbers.
struct EditorState {
  Real page = 0;
  Real row = 0;
  Real column = 0;
  Real previousRow = 0;
  Real previousColumn = 0;
  Real cursorPosition = 0;
  Real advance = 0;
  Real redraw = 1;
  KeyString key;
  Real material = 0;
  Real typedNumber = 0;
};
