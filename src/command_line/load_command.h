#pragma once

#include <string>

class FileSystem;
class InputFile;

// How many times the whole listing is applied when surface.dat keeps being replaced.
inline constexpr int kMostPasses = 8;

// `surface --load [LISTING]`: applies a listing of tiles (nullptr or "-": standard input) to
// surface.dat, creating it when absent as the editor does. The whole listing is checked before
// the table is opened; then only the tiles whose byte changes are written, in tile order. When
// another file takes the name meanwhile (a rename over it), or the file does not read back as
// listed once a pass is over (another process truncated or wrote it), the whole listing is
// applied again, a bounded number of times, so that the file holding the name gets all of it.
// Diagnostics, and with `verbose` the count of tiles changed, are added to `errors`. Gives the exit
// status: 0, or 1 after a bad listing or a failed file operation.
int runLoad(const char* listingPath, bool verbose, InputFile& input, FileSystem& files,
            std::string& errors);
