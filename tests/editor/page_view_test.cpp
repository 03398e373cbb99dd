#include "editor/page_view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_reader.h"
#include "console/text_screen.h"
#include "editor/page_layout.h"
#include "platform/io/posix_file_system.h"
#include "support/byte_files.h"
#include "support/editor_screen.h"
#include "support/screen_cells.h"
#include "support/temp_directory.h"
#include "surface_data/surface_table.h"

namespace {

// The layout after a whole page is drawn, with the cursor on grid cell (row, column).
ExpectedScreen expectedPage(int page, int cursorRow, int cursorColumn,
                            const std::vector<unsigned char>& file) {
  EditorModel model;
  model.page = page;
  model.row = cursorRow;
  model.column = cursorColumn;
  model.file = file;
  return editorScreen(model);
}

struct PageViewFixture : ::testing::Test {
  // Entered before the table opens its relative file name, and destroyed last, after the members
  // that use the file. The view comes at the end because it works on the state, screen and table
  // above it.
  TempDirectory directory{TempDirectory::Use::Entered};
  NoDisplay display;
  TextScreen screen{display};
  PosixFileSystem files;
  SurfaceTable table{files};
  EditorState state;
  AdvanceTexts advanceTexts{" OFF", " ON "};
  PageView view{state, screen, table, advanceTexts};

  void startUp() {
    screen.clear();
    view.paintTitleBar();
    // The table must be open before drawPage(), which reads its tiles through it.
    table.open();
    view.paintStatusBars();
    view.drawPage();
  }

  void expectScreen(const ExpectedScreen& expected) {
    for (int row = 1; row <= kScreenRows; ++row) {
      std::string shown;
      std::string wanted;
      for (int column = 1; column <= kScreenColumns; ++column) {
        shown += static_cast<char>(characterAt(screen.cells(), row, column));
        wanted += expected.character(row, column);
        EXPECT_EQ(attributeAt(screen.cells(), row, column), expected.attribute(row, column))
            << "row " << row << " column " << column;
      }
      EXPECT_EQ(shown, wanted) << "row " << row;
    }
  }

  std::string textAt(int row, int column, int length) const {
    return ::textAt(screen.cells(), row, column, length);
  }
};

}  // namespace

TEST_F(PageViewFixture, StartUpScreenOfAnEmptyFileMatchesTheMapCellByCell) {
  startUp();
  expectScreen(expectedPage(0, 0, 0, {}));
  EXPECT_EQ(state.redraw, 0);
  EXPECT_EQ(state.cursorPosition, 1);
  EXPECT_EQ(screen.attribute(), 0x07);
}

TEST_F(PageViewFixture, PagesShowTheFileBytesAndOddBytesAsNone) {
  std::vector<unsigned char> file(kTileCount + 10);
  for (std::size_t t = 0; t < file.size(); ++t) file[t] = static_cast<unsigned char>(t % 17);
  file[kTileCount - kTilesPerPage / 2] = 255;
  writeFile("surface.dat", file);
  startUp();
  expectScreen(expectedPage(0, 0, 0, file));
  for (int page : {1, 7, kPageCount / 2 - 1, kLastPage - 1, kLastPage}) {
    state.page = static_cast<Real>(page);
    state.row = kLastGridRow;
    state.column = kLastGridColumn;
    view.drawPage();
    expectScreen(expectedPage(page, kLastGridRow, kLastGridColumn, file));
  }
  EXPECT_EQ(readFile("surface.dat"), file) << "drawing never changes the file";
}

TEST_F(PageViewFixture, CursorMovesWrapWithinThePage) {
  startUp();
  struct Move {
    // The position as a key leaves it, up to one step outside the grid, and the cell it must wrap
    // to. A column overflow carries into the row first: (15, 8) becomes (16, 0) and then (0, 0).
    Real row, column;
    int expectedRow, expectedColumn;
  };
  // Written out rather than worked out from the layout, so that a wrong grid fails here.
  const Move moves[] = {
      {0, -1, 15, 7},  // left from (0, 0)
      {15, 8, 0, 0},   // right from (15, 7)
      {-1, 3, 15, 3},  // up from row 0
      {16, 3, 0, 3},   // down from row 15
      {4, 8, 5, 0},    // right off the end of a row
      {5, -1, 4, 7},   // left off the start of a row
  };
  for (const Move& move : moves) {
    state.row = move.row;
    state.column = move.column;
    view.moveCursor();
    EXPECT_EQ(state.row, move.expectedRow);
    EXPECT_EQ(state.column, move.expectedColumn);
    // The page is not redrawn between moves, so this also proves that the cell left behind lost
    // its highlight.
    expectScreen(expectedPage(0, move.expectedRow, move.expectedColumn, {}));
  }
}

TEST_F(PageViewFixture, LastTileFillsTheBoxExactly) {
  startUp();
  const std::string lastTile = std::to_string(kTileCount - 1);
  state.page = kLastPage;
  state.row = kLastGridRow;
  state.column = kLastGridColumn;
  view.drawPage();
  EXPECT_EQ(textAt(18, 38, 6), " " + lastTile + " ");
  EXPECT_EQ(attributeAt(screen.cells(), 18, 37), 0x47);
  EXPECT_EQ(attributeAt(screen.cells(), 18, 43), 0x07);
  EXPECT_EQ(attributeAt(screen.cells(), 18, 44), 0x47);
  EXPECT_EQ(textAt(17, 71, 4), lastTile);
  EXPECT_EQ(textAt(20, 12, 4), " " + std::to_string(kArchiveCount - 1) + " ");
  EXPECT_EQ(state.cursorPosition, kTileCount);
}

TEST_F(PageViewFixture, FractionalPageDrawsFractionalTileNumbers) {
  std::vector<unsigned char> file(1024);
  for (std::size_t t = 0; t < file.size(); ++t) file[t] = static_cast<unsigned char>(t % 15);
  writeFile("surface.dat", file);
  startUp();
  state.page = 4.6f;  // a typed archive of 2.3; the first tile is 588.8
  view.drawPage();
  EXPECT_EQ(textAt(2, 1, 4), "88.8");
  EXPECT_EQ(textAt(2, 11, 4), "89.8");
  EXPECT_EQ(textAt(3, 1, 4), "96.8");
  // Tile 588.8 is read at position 589.8, rounded to 590: the byte of tile 589.
  EXPECT_EQ(textAt(2, 5, 6), materialLabel(589 % 15));
  EXPECT_EQ(textAt(17, 71, 4), "15.8");
  EXPECT_EQ(textAt(20, 12, 3), " 2 ");
  // The box shows 588.8 unrounded and runs one cell past it, light grey on black.
  EXPECT_EQ(textAt(18, 38, 7), " 588.8 ");
  EXPECT_EQ(attributeAt(screen.cells(), 18, 44), 0x07);
  EXPECT_EQ(attributeAt(screen.cells(), 18, 45), 0x47);
}

// For 82 of these archives the rounded steps pass the page's last number at the 128th cell.
TEST_F(PageViewFixture, EveryFourDigitFractionalArchiveDrawsItsOwnLastCell) {
  startUp();
  const int pageBefore = 10;
  const std::string lastLabelBefore = tileLabel((pageBefore + 1) * kTilesPerPage - 1);
  for (int tenThousandths = 1; tenThousandths < 2500; ++tenThousandths) {
    char typed[8];
    std::snprintf(typed, sizeof typed, "0.%04d", tenThousandths);
    state.page = static_cast<Real>(pageBefore);
    view.drawPage();
    state.page = storeReal(static_cast<Wide>(readNumber(typed).value) * kPagesPerArchive);
    state.row = kLastGridRow;
    state.column = kLastGridColumn;
    view.drawPage();
    ASSERT_NE(textAt(17, 71, 4), lastLabelBefore) << typed;
    // The page's tiles lie below 64 + 128: their 1-based positions are at most 192.
    ASSERT_LE(view.cursorCellPosition(), kTilesPerPage * 3 / 2) << typed;
  }
}
