#pragma once

#include <functional>
#include <string>

#include "command_line/arguments.h"
#include "editor/surface.h"
#include "runtime/failure_report.h"
#include "runtime/program_end.h"
#include "runtime/run_error.h"
#include "surface_data/file_system.h"
#include "surface_data/input_file.h"

// What both entry points (main.cpp, windows_main.cpp) do alike around the modes: the editor's
// run to its end, standard output finished and checked, -C, and the viewed table's check.

// Runs the editor and turns every ending into how the program ends: a failure through
// `reportFailure` (the report, the system given back, the plain line), the break key through
// the report's break ending.
ProgramEnd runToTheEnd(Editor& editor, FailureReport& report,
                       const std::function<int(const RunError&)>& reportFailure);

// Every mode but the editor and --load: its answer on standard output and standard error; the
// exit status.
int answerCommand(const Command& command, InputFile& input);
// --load: the listing applied to surface.dat; the exit status.
int loadListing(const Command& command, InputFile& input, FileSystem& files);
// The exit status after a failed write of standard output with the error number `error`.
int failedOutput(int error, int status);
// Writes the output, flushes and closes standard output; the exit status.
int finishOutput(const std::string& output, int status);
// Enters the directory of -C, if given; false, told on standard error, when it cannot.
bool enterDirectory(const Command& command);
// Whether surface.dat exists to be viewed; told on standard error when it does not.
bool viewedTableExists(FileSystem& files);
