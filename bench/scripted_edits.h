#pragma once

#include <filesystem>
#include <string>

// Keys for the editor's redirected standard input: a space for advance mode, so that each
// material key also moves the cursor on, then material keys, `count` keys in all.
std::string scriptedEditKeys(int count);

// The surface table those keys leave behind, starting from `initial`.
std::string surfaceAfterScriptedEdits(std::string initial, int count);

// Runs the editor in `directory` with no controlling terminal, its standard input read from
// `keys` and its output thrown away; returns the wall time from start to end, in seconds.
// Throws when the editor does not end with exit status 0.
double runScriptedEdits(const std::filesystem::path& editor, const std::filesystem::path& directory,
                        const std::filesystem::path& keys);
