#pragma once

#include "platform/render/attribute_sequence.h"
#include "platform/render/cp437_glyphs.h"
#include "platform/render/terminal_sequences.h"

// What the display needs to know about the terminal it draws on.
struct DisplayCapabilities {
  ColourMode colours;
  GlyphMode glyphs;
  TerminalSequences sequences;
};
