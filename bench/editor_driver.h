#pragma once

#include <string>

#include "surface_data/table_geometry.h"
#include "timed_terminal.h"
#include "update_measurement.h"

// The editor's start-up screen in a fresh directory holding `surface.dat`: the title, the first
// page, and the box showing tile 0.
bool showsStartUpScreen(const TimedTerminal& terminal);

// Presses the editor's keys one at a time, keeping track of the page and the cursor so that it
// knows what each key must show, and measures each update. Every press changes the screen.
class EditorDriver {
 public:
  // Expects the editor's start-up screen: page 0, cursor on tile 0, advance mode off.
  explicit EditorDriver(TimedTerminal& terminal) : terminal_(terminal) {}

  UpdateSample moveRight();
  UpdateSample turnPage();
  // Alternates between two materials so that the label always changes.
  UpdateSample setMaterial();
  UpdateSample openHelp();
  UpdateSample closeHelp();
  UpdateSample startGoTo();
  // Alternates between two archives so that the page always changes.
  UpdateSample typeArchive();
  UpdateSample finishGoTo();

 private:
  int tile() const { return page_ * kTilesPerPage + cell_; }
  int cursorRow() const { return cell_ / 8 + 2; }
  int labelColumn() const { return cell_ % 8 * 10 + 5; }
  bool boxShowsCursorTile() const;
  bool cursorHighlighted() const;
  bool pageShown() const;

  TimedTerminal& terminal_;
  int page_ = 0;
  int cell_ = 0;
  int typedArchive_ = 0;
};

// Presses keys in the trivial raw-mode program, alternating two so that each changes the cell.
class EchoFloorDriver {
 public:
  explicit EchoFloorDriver(TimedTerminal& terminal) : terminal_(terminal) {}
  UpdateSample press();

 private:
  TimedTerminal& terminal_;
  char next_ = 'a';
};

bool showsEchoFloorStart(const TimedTerminal& terminal);
