#pragma once

#include <optional>
#include <string>

#include "replay_frames.h"
#include "terminal_screen.h"

// The editor's frame that shows as `screen` on a terminal of 256 colours reading UTF-8: its PC
// characters and attributes, and its cursor; nullopt when some cell shows what no PC cell
// shows there. So that ncurses and a naive redraw can be given the very frames the editor drew.
std::optional<ReplayFrame> pcFrameOf(const TerminalScreen& screen);

// Where two screens first differ in what they show, or "" when they look alike: every cell,
// whether the cursor is shown, and where.
std::string screenDifference(const TerminalScreen& shown, const TerminalScreen& wanted);
