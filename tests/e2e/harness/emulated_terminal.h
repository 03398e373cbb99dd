#pragma once

#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The right half of a double-width character, as the emulator stores it.
inline constexpr std::uint32_t kWideContinuation = 0xFFFFFFFF;

void appendUtf8(std::string& out, char32_t c);

struct PtyPair {
  int master;
  int slave;
};

// A pseudo-terminal of the given size; both ends close on exec, and the master never blocks.
// Throws std::runtime_error when none can be had.
PtyPair openSizedPty(int rows, int columns);

// A terminal emulator of the given size reading UTF-8, with its alternate screen, answering the
// program's queries through `reply` and reporting to `callbacks`, both given `user`.
VTerm* newEmulator(int rows, int columns, void (*reply)(const char*, std::size_t, void*),
                   const VTermScreenCallbacks& callbacks, void* user);

// Makes the emulator's 16 numbered colours the PC's, each at its ANSI number.
void setPcPalette(VTerm* terminal);

// Where the emulator's cursor is, 0-based.
VTermPos cursorPosition(VTerm* terminal);
