#include "editor_driver.h"

#include <string>

#include "harness/terminal_keys.h"
#include "platform/render/attribute_sequence.h"
#include "support/editor_screen.h"
#include "surface_data/table_geometry.h"

namespace {

// The cursor's highlight: the PC's green, as the 256 colours have it.
bool highlighted(const CellLook& cell) {
  constexpr int kGreen = 2;
  return cell.backgroundEntry == palette256EntryOf(kGreen);
}
constexpr const char* kTitle = "TARNO SURFACE EDITOR 1.1 by KESTRAVIN";

// A printed number, a blank on each side, at the start of the six-character box.
std::string boxText(int tile) {
  std::string text = " " + std::to_string(tile) + " ";
  // Padding clears what a longer number left: 0 gives " 0    ", while 6143 fills the box as " 6143
  // ".
  text.resize(6, ' ');
  return text;
}

}  // namespace

bool showsStartUpScreen(const TimedTerminal& terminal) {
  return terminal.text(1, 22, 37) == kTitle &&
         terminal.text(17, 71, 4) == tileLabel(kTilesPerPage - 1) &&
         terminal.text(18, 38, 6) == boxText(0) && highlighted(terminal.cell(2, 5));
}

bool EditorDriver::boxShowsCursorTile() const {
  return terminal_.text(18, 38, 6) == boxText(tile());
}

bool EditorDriver::cursorHighlighted() const {
  return highlighted(terminal_.cell(cursorRow(), labelColumn())) &&
         highlighted(terminal_.cell(cursorRow(), labelColumn() + 5));
}

bool EditorDriver::pageShown() const {
  const int first = page_ * kTilesPerPage;
  return terminal_.text(2, 1, 4) == tileLabel(first) &&
         terminal_.text(17, 71, 4) == tileLabel(first + kTilesPerPage - 1) &&
         boxShowsCursorTile() && cursorHighlighted();
}

UpdateSample EditorDriver::moveRight() {
  cell_ = (cell_ + 1) % kTilesPerPage;
  return measureKey(terminal_, keySequence(Key::Right),
                    [this] { return boxShowsCursorTile() && cursorHighlighted(); });
}

UpdateSample EditorDriver::turnPage() {
  page_ = (page_ + 1) % kPageCount;
  return measureKey(terminal_, keySequence(Key::PageDown), [this] { return pageShown(); });
}

UpdateSample EditorDriver::setMaterial() {
  // The present label decides the key, so no material needs tracking: wood is changed to flesh,
  // and anything else to wood. The trailing blanks make both names six characters, as wide as the
  // label.
  const bool showsWood = terminal_.text(cursorRow(), labelColumn(), 6) == "wood  ";
  const std::string label = showsWood ? "flesh " : "wood  ";
  return measureKey(terminal_, showsWood ? "4" : "3", [this, &label] {
    return terminal_.text(cursorRow(), labelColumn(), 6) == label && cursorHighlighted();
  });
}

UpdateSample EditorDriver::openHelp() {
  return measureKey(terminal_, keySequence(Key::F1), [this] {
    return terminal_.text(5, 8, 10) == "[~] = none" &&
           terminal_.text(13, 50, 12) == "[ESC] = quit" && highlighted(terminal_.cell(17, 80));
  });
}

UpdateSample EditorDriver::closeHelp() {
  // A key that is no command only closes the help screen.
  return measureKey(terminal_, "x", [this] { return pageShown(); });
}

UpdateSample EditorDriver::startGoTo() {
  return measureKey(terminal_, "g",
                    [this] { return terminal_.text(20, 3, 17) == " Go to ART file? "; });
}

UpdateSample EditorDriver::typeArchive() {
  typedArchive_ = page_ / 2 == 5 ? 6 : 5;
  const std::string digit = std::to_string(typedArchive_);
  return measureKey(terminal_, digit,
                    [this, &digit] { return terminal_.text(20, 20, 1) == digit; });
}

UpdateSample EditorDriver::finishGoTo() {
  // The jump lands on the archive's first page, 5 giving page 10, and the cursor keeps its cell.
  page_ = typedArchive_ * 2;
  const std::string archive = " ART file: " + std::to_string(typedArchive_) + " ";
  return measureKey(terminal_, keySequence(Key::Enter), [this, &archive] {
    return terminal_.text(20, 2, 13) == archive && pageShown();
  });
}

UpdateSample EchoFloorDriver::press() {
  // The key is copied before next_ flips, because the check must look for the byte sent, not the
  // one to come.
  const std::string key(1, next_);
  next_ = next_ == 'a' ? 'b' : 'a';
  return measureKey(terminal_, key, [this, &key] { return terminal_.text(1, 1, 1) == key; });
}

bool showsEchoFloorStart(const TimedTerminal& terminal) { return terminal.text(1, 1, 1) == ">"; }
