#include "emulated_screen.h"

#include "harness/emulated_terminal.h"

namespace {

// The emulator's answers to queries are dropped, as there is no program to receive them.
void ignoreReply(const char*, std::size_t, void*) {}

int property(VTermProp property, VTermValue* value, void* user) {
  // The user pointer is the cursor_ the constructor passed.
  CursorLook& cursor = *static_cast<CursorLook*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) cursor.visible = value->boolean;
  if (property == VTERM_PROP_CURSORSHAPE) cursor.shape = value->number;
  if (property == VTERM_PROP_CURSORBLINK) cursor.blinking = value->boolean;
  return 1;
}

// The callbacks are positional; the fourth is the one for property changes.
constexpr VTermScreenCallbacks kCallbacks{nullptr, nullptr, nullptr, property,
                                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns)
    : terminal_(newEmulator(rows, columns, ignoreReply, kCallbacks, &cursor_)) {}

EmulatedScreen::~EmulatedScreen() { vterm_free(terminal_); }

void EmulatedScreen::feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

TerminalScreen EmulatedScreen::frame() const { return emulatorScreen(terminal_, cursor_); }

// libvterm counts from 0, the bench from 1.
int EmulatedScreen::cursorRow() const { return cursorPosition(terminal_).row + 1; }

int EmulatedScreen::cursorColumn() const { return cursorPosition(terminal_).col + 1; }
