#pragma once

#include <string>

class PtySession;

// What the session's terminal shows, as an SVG image: every cell a box of its background
// colour on a fixed grid, its character in its foreground colour in a monospaced font. Reverse
// video is resolved; blinking and the cursor are not shown. The same screen always gives the
// same text, so images can be compared as strings.
std::string svgScreenshot(const PtySession& session);
