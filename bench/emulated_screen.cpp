#include "emulated_screen.h"

#include "harness/emulated_terminal.h"

namespace {

void ignoreReply(const char*, std::size_t, void*) {}

int property(VTermProp property, VTermValue* value, void* user) {
  CursorLook& cursor = *static_cast<CursorLook*>(user);
  if (property == VTERM_PROP_CURSORVISIBLE) cursor.visible = value->boolean;
  if (property == VTERM_PROP_CURSORSHAPE) cursor.shape = value->number;
  if (property == VTERM_PROP_CURSORBLINK) cursor.blinking = value->boolean;
  return 1;
}

constexpr VTermScreenCallbacks kCallbacks{nullptr, nullptr, nullptr, property,
                                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns)
    : terminal_(newEmulator(rows, columns, ignoreReply, kCallbacks, &cursor_)) {}

EmulatedScreen::~EmulatedScreen() { vterm_free(terminal_); }

void EmulatedScreen::feed(std::string_view bytes) {
  vterm_input_write(terminal_, bytes.data(), bytes.size());
}

ScreenFrame EmulatedScreen::frame() const { return emulatorFrame(terminal_, cursor_); }

int EmulatedScreen::cursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row + 1;
}

int EmulatedScreen::cursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col + 1;
}
