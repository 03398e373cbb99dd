#include "harness/emulated_terminal.h"

#include <fcntl.h>
#include <pty.h>

#include <stdexcept>

#include "harness/pc_palette.h"

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

PtyPair openSizedPty(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  PtyPair pair{-1, -1};
  if (openpty(&pair.master, &pair.slave, nullptr, nullptr, &size) < 0) {
    throw std::runtime_error("openpty failed");
  }
  for (int descriptor : {pair.master, pair.slave}) {
    fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
  }
  // Callers read until nothing is left, and a blocking master would hang them on that last read.
  fcntl(pair.master, F_SETFL, fcntl(pair.master, F_GETFL) | O_NONBLOCK);
  return pair;
}

VTerm* newEmulator(int rows, int columns, void (*reply)(const char*, std::size_t, void*),
                   const VTermScreenCallbacks& callbacks, void* user) {
  VTerm* terminal = vterm_new(rows, columns);
  vterm_set_utf8(terminal, 1);
  vterm_output_set_callback(terminal, reply, user);
  VTermScreen* screen = vterm_obtain_screen(terminal);
  vterm_screen_enable_altscreen(screen, 1);
  // libvterm keeps this pointer, so the callbacks must outlive the terminal.
  vterm_screen_set_callbacks(screen, &callbacks, user);
  // The reset reports initial properties such as cursor visibility, so the callbacks have to be in
  // place first.
  vterm_screen_reset(screen, 1);
  return terminal;
}

void setPcPalette(VTerm* terminal) {
  VTermState* state = vterm_obtain_state(terminal);
  // ANSI counts red as 1 and blue as 4, the PC the other way round: the swap is its own inverse.
  for (int ansi = 0; ansi < static_cast<int>(kPcPalette.size()); ++ansi) {
    const int pcColour = (ansi & 0b1010) | (ansi & 1) << 2 | (ansi & 4) >> 2;
    const Rgb& pc = kPcPalette[static_cast<std::size_t>(pcColour)];
    VTermColor colour;
    vterm_color_rgb(&colour, pc.red, pc.green, pc.blue);
    vterm_state_set_palette_color(state, ansi, &colour);
  }
}

VTermPos cursorPosition(VTerm* terminal) {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
  return position;
}
