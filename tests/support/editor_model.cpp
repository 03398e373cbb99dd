#include "support/editor_model.h"

unsigned char EditorModel::tileByte(int tile) const {
  return tile < static_cast<int>(file.size()) ? file[tile] : 0;
}

void EditorModel::moveCursor(int rows, int columns) {
  row += rows;
  column += columns;
  if (column < 0) {
    column = kLastGridColumn;
    --row;
  }
  if (column > kLastGridColumn) {
    column = 0;
    ++row;
  }
  if (row < 0) row = kLastGridRow;
  if (row > kLastGridRow) row = 0;
}

void EditorModel::turnPage(int step) { page = (page + step + kPageCount) % kPageCount; }

void EditorModel::showPage(int shown) { page = shown; }

void EditorModel::goToArchive(int archive) {
  page = archive * kPagesPerArchive;
  if (page >= kPageCount) page = 0;
}

void EditorModel::setMaterial(int material) {
  const int tile = cursorTile();
  if (tile >= static_cast<int>(file.size())) file.resize(tile + 1, 0);
  file[tile] = static_cast<unsigned char>(material);
  if (advance) moveCursor(0, 1);
}
