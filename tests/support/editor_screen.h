#pragma once

#include <string>

#include "editor/page_layout.h"
#include "support/editor_model.h"
#include "support/expected_screen.h"

// The label a stored byte shows: a material's for 0-14, material 0's for every other byte.
const char* materialLabel(unsigned char byte);

// A tile number as its label on the page shows it: right-aligned in four cells.
std::string tileLabel(int tile);

// Where the material label of a grid cell starts on the screen.
inline int labelRow(int gridRow) { return gridRow + kFirstGridRow; }
inline int labelColumn(int gridColumn) { return kCellWidth * gridColumn + kMaterialLabelColumn; }

// The whole screen the editor shows in the model's state, as far as the model goes: the
// page view with its bars and status texts, no help screen and no prompt.
ExpectedScreen editorScreen(const EditorModel& model);
