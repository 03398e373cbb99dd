#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/keyboard.h"

class TextScreen;

// One line typed at a number prompt: up to 255 characters, the editing position, insert
// mode, and the typed characters not yet put in (`pendingBurst`). The line shows on the
// screen from where the print cursor stood when it began; between keys the print cursor
// stands at the cell of the editing position, so every move is a walk from there.
class LineEditor {
 public:
  static constexpr int kMaxLength = 255;
  static constexpr int kBurstCapacity = 16;
  // What a key does to the line; the key table that gives it lies with the editing.
  enum class Action;

  explicit LineEditor(TextScreen& screen) : screen_(screen) {}

  // Handles one key of the line; true when it was Enter. The break key moves to the end of
  // the line and throws BreakKeyPressed.
  bool handleKey(KeyString key);
  bool hasPendingBurst() const { return burstLength_ > 0; }
  // Puts the characters typed so far into the line, and shows them, in one go.
  void putPendingBurst();
  // What End does: the editing position to the end of the line.
  void moveToEnd();

  bool insertMode() const { return insertMode_; }
  std::string_view text() const { return {line_.data(), static_cast<std::size_t>(length_)}; }

 private:
  bool perform(Action action);
  void type(char character);
  void putIntoLine(std::span<const char> characters);
  void backspace();
  void deleteCharacters(int from, int count);
  void moveTo(int target);
  int previousWordStart() const;
  int nextWordStart() const;

  void showChange(int firstChanged, int oldPosition, int oldLength);
  void writeLine(int from, int to);
  void stepBack(int cells);

  TextScreen& screen_;
  std::array<char, kMaxLength> line_{};
  int length_ = 0;
  int position_ = 0;
  bool insertMode_ = false;
  std::array<char, kBurstCapacity> pendingBurst_{};
  int burstLength_ = 0;
};
