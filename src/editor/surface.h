#pragma once

#include <array>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/page_view.h"
#include "surface_data/surface_table.h"

class TextScreen;
class Keyboard;
class FileSystem;

// The editor itself: start-up, the key loop and its commands, the help and exit screens.
class Editor {
 public:
  // A table only viewed is never written: its material keys ring the bell.
  Editor(TextScreen& screen, Keyboard& keyboard, FileSystem& files, TableUse use = TableUse::Edit);

  // Runs until the program ends; every ending unwinds out of here.
  [[noreturn]] void run();

  SurfaceTable& surfaceTable() { return table_; }

 private:
  void startUp();
  void repaintLayout();
  void runCommands();
  void runPageCommands();
  void runCursorCommands();
  void runMaterialCommands();
  void runAdvanceCommands();
  void runGoToCommand();
  void keepPageInRange();
  void setMaterial();
  void showAccessNote();
  void showHelp();
  [[noreturn]] void showExitScreen();

  TextScreen& screen_;
  Keyboard& keyboard_;
  TableUse use_;
  EditorState state_;
  SurfaceTable table_;
  std::array<std::string_view, kSurfaceTypeCount> materialLabels_{};
  AdvanceTexts advanceTexts_{};
  PageView view_;
};
