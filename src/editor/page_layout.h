#pragma once

#include "console/screen_display.h"
#include "surface_data/table_geometry.h"

// Where a page of tiles lies on the screen: a grid of cells that fills whole screen rows from
// the one under the title bar, each cell a tile label and then a material label. Every other
// figure of the grid is worked out from the screen's width and the grid's columns.
inline constexpr int kGridColumns = 8;
inline constexpr int kGridRows = kTilesPerPage / kGridColumns;
inline constexpr int kLastGridColumn = kGridColumns - 1;
inline constexpr int kLastGridRow = kGridRows - 1;
inline constexpr int kFirstGridRow = 2;  // the screen row of grid row 0

inline constexpr int kCellWidth = kScreenColumns / kGridColumns;
inline constexpr int kTileLabelWidth = 4;
inline constexpr int kMaterialLabelWidth = kCellWidth - kTileLabelWidth;

static_assert(kGridRows * kGridColumns == kTilesPerPage, "a page fills the grid");
static_assert(kCellWidth * kGridColumns == kScreenColumns, "a grid row fills a screen row");

// The screen column (from 1) where the material label of a grid column starts is
// kCellWidth * column + kMaterialLabelColumn.
inline constexpr int kMaterialLabelColumn = kTileLabelWidth + 1;

// The highlight is stored straight into the attribute bytes of the cell buffer: the attribute
// of material-label character k of grid cell (row, column) lies at
// kHighlightOffset + kHighlightCharacterStep * k + kHighlightColumnStep * column +
// kHighlightRowStep * row.
inline constexpr int kHighlightOffset =
    (kFirstGridRow - 1) * kRowBytes + (kMaterialLabelColumn - 1) * kCellBytes + 1;
inline constexpr int kHighlightCharacterStep = kCellBytes;
inline constexpr int kHighlightColumnStep = kCellWidth * kCellBytes;
inline constexpr int kHighlightRowStep = kRowBytes;
// The step of the label's last character.
inline constexpr int kHighlightLastStep = (kMaterialLabelWidth - 1) * kHighlightCharacterStep;
