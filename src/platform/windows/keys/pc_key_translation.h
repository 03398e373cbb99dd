#pragma once

#include <windows.h>

#include <optional>

#include "console/key_source.h"
#include "platform/windows/terminal/cp437_characters.h"

// The PC key pair of a console key event: the character in code page 437 and the scan code;
// extended keys (the cursor block, the function keys, Alt with a key) with character 0 and
// their PC codes. Nothing for a key release, a key alone that types nothing (Shift, Ctrl, the
// Windows key) or a character code page 437 has not. Ctrl+Break comes as a console event,
// not through here.
std::optional<KeyEvent> pcKeyOf(const KEY_EVENT_RECORD& key, const Cp437Characters& characters);
