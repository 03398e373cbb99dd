#pragma once

#include <string_view>
#include <vector>

#include "editor/page_layout.h"
#include "surface_data/table_geometry.h"

// What the editor should hold after a sequence of keys, worked out here from the keys alone:
// the page, the cursor's grid cell, advance mode and the bytes of "surface.dat".
struct EditorModel {
  // The page End shows: archive 18, as the help screen says.
  static constexpr int kEndPage = 18 * kPagesPerArchive;
  // The material keys in material order: the grave accent is material 0, "]" material 14.
  static constexpr std::string_view kMaterialKeys = "`1234567890-=[]";
  // The characters the help screen names the material keys by, in the same order; typed, they
  // set the same materials.
  static constexpr std::string_view kHelpKeys = "~1234567890-+{}";

  int page = 0;
  int row = 0;     // grid row 0 to kLastGridRow
  int column = 0;  // grid column 0 to kLastGridColumn
  bool advance = false;
  std::vector<unsigned char> file;

  int cursorTile() const { return page * kTilesPerPage + row * kGridColumns + column; }
  // A tile at or beyond the end of the file reads as material 0.
  unsigned char tileByte(int tile) const;

  // Cursor moves wrap from a row's end into the next row and from the page's end to its start.
  void moveCursor(int rows, int columns);
  void turnPage(int step);   // Page Up and Page Down: the pages run round
  void showPage(int shown);  // Home, End
  // The go-to command for a whole archive number: past the last page it starts again at 0.
  void goToArchive(int archive);
  void toggleAdvance() { advance = !advance; }
  // Writes the cursor's tile (the file grows with zeros up to it), then advances if on.
  void setMaterial(int material);
};
