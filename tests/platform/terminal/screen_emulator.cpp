#include "screen_emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

std::string printable(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1b') {
      text += "\\e";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      text += "\\x" + std::to_string(static_cast<unsigned char>(c));
    } else {
      text += c;
    }
  }
  return text;
}

std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The 24-bit form of a fixed palette entry: a 6x6x6 cube, then 24 greys.
int fixedPaletteRgb(int index) {
  if (index >= 232) return 0x010101 * (8 + 10 * (index - 232));
  constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
  int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

EmulatedColour shown(const EmulatedColour& colour) {
  using Kind = EmulatedColour::Kind;
  if (colour.kind == Kind::Indexed && colour.value >= 16) {
    return {Kind::Rgb, fixedPaletteRgb(colour.value)};
  }
  return colour;
}

}  // namespace

bool EmulatedColour::operator==(const EmulatedColour& other) const {
  EmulatedColour mine = shown(*this);
  EmulatedColour theirs = shown(other);
  return mine.kind == theirs.kind && mine.value == theirs.value;
}

ScreenEmulator::ScreenEmulator() : cells_(kScreenRows * kScreenColumns) {}

void ScreenEmulator::feed(std::string_view bytes) {
  std::size_t index = 0;
  while (index < bytes.size()) {
    unsigned char byte = static_cast<unsigned char>(bytes[index]);
    if (byte == 0x1b && index + 1 < bytes.size() && bytes[index + 1] == '[') {
      index += 2;
      controlSequence(bytes, index);
    } else if (bytes.substr(index, 3) == "\x1b(B") {
      index += 3;  // the ASCII character set, which is all there is here
    } else if (byte == 0x07) {
      ++bells_;
      ++index;
    } else if (byte == '\n') {
      // One row down: the session has the tty send a line feed as it is.
      moveBy(1, 0);
      ++index;
    } else if (byte == '\b') {
      moveBy(0, -1);
      ++index;
    } else if (byte == '\r') {
      column_ = 0;
      pastLastColumn_ = false;
      ++index;
    } else if (byte < 0x20 || byte == 0x7f) {
      ADD_FAILURE() << "unexpected control byte " << int{byte} << " at "
                    << printable(bytes.substr(index, 20));
      ++index;
    } else {
      std::size_t length = utf8Length(byte);
      if (length == 0 || index + length > bytes.size()) {
        ADD_FAILURE() << "broken UTF-8 at " << index;
        return;
      }
      put(std::string(bytes.substr(index, length)));
      index += length;
    }
  }
}

void ScreenEmulator::controlSequence(std::string_view bytes, std::size_t& index) {
  std::size_t start = index;
  bool privateMode = index < bytes.size() && bytes[index] == '?';
  if (privateMode) ++index;
  std::vector<int> parameters;
  std::string current;
  while (index < bytes.size() &&
         (std::isdigit(static_cast<unsigned char>(bytes[index])) || bytes[index] == ';')) {
    if (bytes[index] == ';') {
      parameters.push_back(current.empty() ? 0 : std::stoi(current));
      current.clear();
    } else {
      current += bytes[index];
    }
    ++index;
  }
  if (!current.empty() || !parameters.empty()) {
    parameters.push_back(current.empty() ? 0 : std::stoi(current));
  }
  std::string intermediates;
  while (index < bytes.size() && bytes[index] >= 0x20 && bytes[index] <= 0x2f) {
    intermediates += bytes[index++];
  }
  if (index >= bytes.size()) {
    ADD_FAILURE() << "unfinished control sequence";
    return;
  }
  char final = bytes[index++];
  auto parameter = [&](std::size_t position, int fallback) {
    return position < parameters.size() && parameters[position] != 0 ? parameters[position]
                                                                     : fallback;
  };
  std::string kind = (privateMode ? "?" : "") + intermediates + final;
  if (kind == "H") {
    row_ = parameter(0, 1) - 1;
    column_ = parameter(1, 1) - 1;
    pastLastColumn_ = false;
  } else if (kind == "A") {
    moveBy(-parameter(0, 1), 0);
  } else if (kind == "B") {
    moveBy(parameter(0, 1), 0);
  } else if (kind == "C") {
    moveBy(0, parameter(0, 1));
  } else if (kind == "D") {
    moveBy(0, -parameter(0, 1));
  } else if (kind == "G") {
    moveBy(0, parameter(0, 1) - 1 - column_);
  } else if (kind == "d") {
    moveBy(parameter(0, 1) - 1 - row_, 0);
  } else if (kind == "J" && parameter(0, 0) == 2) {
    erase(0, kScreenRows * kScreenColumns);
    ++clears_;
  } else if (kind == "K" && parameter(0, 0) == 0) {
    eraseInRow(kScreenColumns - column_);
  } else if (kind == "X") {
    eraseInRow(parameter(0, 1));
  } else if (kind == "b") {
    repeatLast(parameter(0, 1));
  } else if (kind == "m") {
    selectGraphicRendition(parameters);
  } else if ((kind == "?h" || kind == "?l") && parameter(0, 0) == 25) {
    cursorVisible_ = final == 'h';
  } else if ((kind == "?h" || kind == "?l") && parameter(0, 0) == 12) {
    // cursor blinking: the shape says it again
  } else if (kind == " q") {
    cursorShape_ = parameter(0, 0);
  } else {
    ADD_FAILURE() << "unexpected control sequence \\e["
                  << printable(bytes.substr(start, index - start));
  }
}

void ScreenEmulator::selectGraphicRendition(const std::vector<int>& parameters) {
  std::vector<int> list = parameters.empty() ? std::vector<int>{0} : parameters;
  for (std::size_t at = 0; at < list.size(); ++at) {
    int code = list[at];
    auto extended = [&](EmulatedColour& colour) {
      if (at + 2 < list.size() && list[at + 1] == 5) {
        colour = {EmulatedColour::Kind::Indexed, list[at + 2]};
        at += 2;
      } else if (at + 4 < list.size() && list[at + 1] == 2) {
        colour = {EmulatedColour::Kind::Rgb, list[at + 2] << 16 | list[at + 3] << 8 | list[at + 4]};
        at += 4;
      } else {
        ADD_FAILURE() << "broken extended colour";
      }
    };
    if (code == 0) {
      pen_ = EmulatedPen{};
    } else if (code == 1) {
      pen_.bold = true;
    } else if (code == 5) {
      pen_.blink = true;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = {EmulatedColour::Kind::Ansi, code - 30};
    } else if (code >= 90 && code <= 97) {
      pen_.foreground = {EmulatedColour::Kind::Ansi, code - 90 + 8};
    } else if (code >= 40 && code <= 47) {
      pen_.background = {EmulatedColour::Kind::Ansi, code - 40};
    } else if (code == 38) {
      extended(pen_.foreground);
    } else if (code == 48) {
      extended(pen_.background);
    } else {
      ADD_FAILURE() << "unexpected SGR parameter " << code;
    }
  }
}

void ScreenEmulator::moveBy(int rows, int columns) {
  row_ += rows;
  column_ += columns;
  pastLastColumn_ = false;
  if (row_ < 0 || row_ >= kScreenRows || column_ < 0 || column_ >= kScreenColumns) {
    ADD_FAILURE() << "cursor moved off the screen to " << row_ + 1 << "," << column_ + 1;
  }
}

// With bce, as xterm has it: erased cells take the pen's colours but not its bold or blink,
// which some terminals keep and others drop, so that a renderer relying on either fails here.
void ScreenEmulator::erase(int first, int count) {
  EmulatedPen erased;
  erased.foreground = pen_.foreground;
  erased.background = pen_.background;
  for (int cell = first; cell < first + count; ++cell) cells_[cell] = EmulatedCell{"", erased};
}

// Erasing from the cursor along its row, which leaves the cursor where it is.
void ScreenEmulator::eraseInRow(int count) {
  if (pastLastColumn_) {
    ADD_FAILURE() << "erase while waiting to wrap, which terminals do differently";
    return;
  }
  erase(row_ * kScreenColumns + column_, std::min(count, kScreenColumns - column_));
}

void ScreenEmulator::repeatLast(int count) {
  if (last_.empty()) {
    ADD_FAILURE() << "repeat with no character before it";
    return;
  }
  for (int time = 0; time < count; ++time) put(last_);
}

void ScreenEmulator::put(std::string glyph) {
  if (pastLastColumn_) {
    // With autowrap this would wrap, and at the bottom scroll the window.
    ADD_FAILURE() << "character written past the last column of row " << row_ + 1;
    return;
  }
  if (row_ < 0 || row_ >= kScreenRows || column_ < 0 || column_ >= kScreenColumns) {
    ADD_FAILURE() << "character written off the screen";
    return;
  }
  last_ = glyph;
  cells_[row_ * kScreenColumns + column_] = EmulatedCell{std::move(glyph), pen_};
  if (column_ + 1 < kScreenColumns) {
    ++column_;
  } else {
    pastLastColumn_ = true;
  }
}
