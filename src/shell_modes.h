#pragma once

#include <string_view>

#include "command_line/arguments.h"
#include "surface_data/file_system.h"
#include "surface_data/input_file.h"

// What both entry points (main.cpp, windows_main.cpp) and the editor's start do alike around
// the modes: standard output finished and checked, -C, and the viewed table's check.

// Every mode but the editor: its answer (--load: the listing applied to surface.dat) on
// standard output and standard error, standard output then closed; the exit status.
// `outputWasClosed`: standard output was closed at start, and fails as a closed one would.
int runShellMode(const Command& command, InputFile& input, FileSystem& files, bool outputWasClosed);
// The exit status after a failed write of standard output with the error number `error`.
int failedOutput(int error, int status);
// Whether a window of `columns` x `rows` is too small for the screen; told on standard error,
// naming `what` ("a terminal", "a console window"), when it is.
bool windowTooSmall(const char* what, int columns, int rows);
// Writes a refusal that the user reads on the console: in lines that an 80-column console
// shows whole (consoleLines).
void tellOnStandardError(std::string_view text);
// Enters the directory of -C, if given; false, told on standard error, when it cannot.
bool enterDirectory(const Command& command);
// Whether surface.dat exists to be viewed; told on standard error when it does not.
bool viewedTableExists(FileSystem& files);
