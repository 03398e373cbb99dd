#pragma once

// How the surface table's tiles are counted. The game keeps its tiles in numbered archives
// ("ART files"); the editor shows an archive as two pages, and addresses the archives the
// game has. Every other count of the table is worked out from these.
inline constexpr int kTilesPerArchive = 256;
inline constexpr int kTilesPerPage = 128;
inline constexpr int kArchiveCount = 24;

inline constexpr int kPagesPerArchive = kTilesPerArchive / kTilesPerPage;
inline constexpr int kPageCount = kArchiveCount * kPagesPerArchive;
inline constexpr int kLastPage = kPageCount - 1;
// The tiles the editor addresses, 0 to kTileCount - 1; bytes past them are never touched.
inline constexpr int kTileCount = kArchiveCount * kTilesPerArchive;

static_assert(kTilesPerArchive % kTilesPerPage == 0, "an archive is whole pages");
