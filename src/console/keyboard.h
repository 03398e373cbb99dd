#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_source.h"
#include "console/key_string.h"
#include "console/text_screen.h"
#include "runtime/numbers.h"

class LineEditor;

// A number read at a prompt, and whether a line was answered with "Redo from start" before it:
// the rows below the prompt then hold what the rejections wrote, and may have scrolled.
struct NumberInput {
  Real value;
  bool redone;
};

// The keyboard half of the console: key polling, and the edited line input of a number.
class Keyboard {
 public:
  Keyboard(TextScreen& screen, KeySource& keys);

  // The next key, or the empty KeyString at once when none is waiting. Presents the screen
  // first. At the end of redirected input the program ends normally.
  KeyString pollKey();
  // Sleeps until a key may be waiting (the key loop's idle wait).
  void waitForKey();
  // Writes the prompt, "? ", reads an edited line and returns its number; asks again with
  // "Redo from start" until the line holds one.
  NumberInput inputNumber(std::string_view prompt);

 private:
  void editLine(LineEditor& line);
  KeyString awaitLineKey(LineEditor& line);
  std::optional<KeyString> nextLineKey();
  void writeCharacters(std::string_view text);

  TextScreen& screen_;
  KeySource& keys_;
};
