#pragma once

#include <filesystem>

#include "update_measurement.h"

// What the references make of the figure's updates. `firstFrames`: the updates are start-ups,
// each drawn by a fresh program.
ReferenceFigure replayReferences(const UpdateFigure& figure,
                                 const std::filesystem::path& ncursesReplay, bool firstFrames);
