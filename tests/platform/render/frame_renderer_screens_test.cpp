// The renderer's bytes fed to a terminal emulator, for every installed terminal description
// and every colour mode: after every frame, each cell shows the frame's character in its
// colours, and the cursor is where the frame has it.

#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "harness/emulated_terminal.h"
#include "harness/pc_palette.h"
#include "platform/render/frame_renderer.h"
#include "platform/terminal/built_in_terminals.h"
#include "platform/terminal/terminfo_entry.h"
#include "platform/terminal/terminfo_sequences.h"
#include "support/editor_screen.h"
#include "support/loaded_terminfo.h"
#include "surface_data/table_geometry.h"

namespace {

const char* xtermLacking(const char* name, std::initializer_list<const char*> lacking) {
  for (const char* each : lacking) {
    if (std::strcmp(name, each) == 0) return nullptr;
  }
  return xtermCapability(name);
}

const char* xtermLackingErasing(const char* name) {
  return xtermLacking(name, {"bce", "el", "ech"});
}
const char* xtermLackingRepeats(const char* name) { return xtermLacking(name, {"rep"}); }
const char* xtermLackingColumnAndRowMoves(const char* name) {
  return xtermLacking(name, {"hpa", "vpa"});
}
const char* xtermLackingMovesByCells(const char* name) {
  return xtermLacking(name, {"cuf", "cub", "cuu", "cud", "cuf1", "cub1", "cuu1", "cud1"});
}
const char* xtermLackingReturnAndLineDown(const char* name) {
  return xtermLacking(name, {"cr", "cud1"});
}
// Absolute moves with zero-padded numbers, of another length than xterm's.
const char* xtermWithPaddedAddresses(const char* name) {
  if (std::strcmp(name, "cup") == 0) return "\x1b[%i%p1%03d;%p2%03dH";
  return xtermCapability(name);
}

// A terminal: an installed description, read as the program reads it, the sequences built in
// for terminals of xterm's dialect without an entry, or xterm's strings with some left out, as
// descriptions lack them.
struct Terminal {
  const char* name;
  const char* entry;  // nullptr: `lookup` alone
  CapabilityLookup lookup;
};

// Every installed entry the tests list but vt52, whose addressing the emulator does not read.
constexpr std::array<Terminal, 16> kTerminals{{
    {"xterm_256color", "xterm-256color", terminfoOrXtermCapability},
    {"xterm", "xterm", terminfoOrXtermCapability},
    {"screen", "screen", terminfoOrXtermCapability},
    {"screen_256color", "screen-256color", terminfoOrXtermCapability},
    {"tmux_256color", "tmux-256color", terminfoOrXtermCapability},
    {"linux", "linux", terminfoOrXtermCapability},
    {"vt100", "vt100", terminfoOrXtermCapability},
    {"rxvt", "rxvt", terminfoOrXtermCapability},
    {"rxvt_unicode_256color", "rxvt-unicode-256color", terminfoOrXtermCapability},
    {"CommonXterm", nullptr, commonXtermCapability},
    {"XtermLackingErasing", nullptr, xtermLackingErasing},
    {"XtermLackingRepeats", nullptr, xtermLackingRepeats},
    {"XtermLackingColumnAndRowMoves", nullptr, xtermLackingColumnAndRowMoves},
    {"XtermLackingMovesByCells", nullptr, xtermLackingMovesByCells},
    {"XtermLackingReturnAndLineDown", nullptr, xtermLackingReturnAndLineDown},
    {"XtermWithPaddedAddresses", nullptr, xtermWithPaddedAddresses},
}};

TerminalSequences sequencesOf(const Terminal& terminal) {
  if (terminal.entry == nullptr) return buildTerminalSequences(terminal.lookup);
  LoadedTerminfo entry(terminal.entry);
  EXPECT_TRUE(entry.loaded()) << terminal.entry;
  return buildTerminalSequences(terminal.lookup);
}

constexpr std::array<ColourMode, 4> kColourModes{ColourMode::TrueColour, ColourMode::Palette256,
                                                 ColourMode::Ansi16, ColourMode::Ansi8};
constexpr std::array<const char*, 4> kColourModeNames{"TrueColour", "Palette256", "Ansi16",
                                                      "Ansi8"};

// Frames changed at random the ways the editor's screens change, and the ways they never do.
class FrameMaker {
 public:
  explicit FrameMaker(unsigned seed) : random_(seed) { fill(' ', 0x07); }

  const CellBuffer& cells() const { return cells_; }
  std::mt19937& random() { return random_; }

  void change() {
    switch (below(12)) {
      case 0:
        fill(blankCharacter(), attribute());
        break;
      case 1:
        everyCellAtRandom();
        break;
      case 2:
        alternate(attribute(), attribute(), below(2) == 0);
        break;
      case 3:
        editorPage();
        break;
      case 4:
        rectangle();
        break;
      case 5:
        stretches();
        break;
      case 6:
        break;  // the same frame again
      default:
        scatter(below(4) == 0 ? below(400) : below(40));
        break;
    }
  }

 private:
  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  // Mostly the few attributes of a real screen; now and then any, with blink or bright colours.
  std::uint8_t attribute() {
    constexpr std::array<std::uint8_t, 6> kCommon{0x07, 0x13, 0x20, 0x71, 0x1E, 0x8F};
    if (below(5) == 0) return static_cast<std::uint8_t>(below(256));
    return kCommon[static_cast<std::size_t>(below(kCommon.size()))];
  }
  // Blanks, the no-break space and code 0 show alike; only the blank erases.
  std::uint8_t blankCharacter() {
    constexpr std::array<std::uint8_t, 4> kBlanks{' ', ' ', 0x00, 0xFF};
    return kBlanks[static_cast<std::size_t>(below(kBlanks.size()))];
  }
  std::uint8_t character() {
    if (below(3) == 0) return blankCharacter();
    return static_cast<std::uint8_t>(below(256));
  }
  void set(int cell, std::uint8_t character, std::uint8_t attribute) {
    cells_[cell * 2] = character;
    cells_[cell * 2 + 1] = attribute;
  }

  void fill(std::uint8_t character, std::uint8_t attribute) {
    for (int cell = 0; cell < kCells; ++cell) set(cell, character, attribute);
  }
  void everyCellAtRandom() {
    for (int cell = 0; cell < kCells; ++cell) set(cell, character(), attribute());
  }
  // Two colours cell by cell, or row by row.
  void alternate(std::uint8_t first, std::uint8_t second, bool byRow) {
    std::uint8_t shown = character();
    for (int cell = 0; cell < kCells; ++cell) {
      int place = byRow ? cell / kScreenColumns : cell + cell / kScreenColumns;
      set(cell, shown, place % 2 == 0 ? first : second);
    }
  }
  void editorPage() {
    EditorModel model;
    model.page = below(kPageCount);
    model.row = below(16);
    model.column = below(8);
    // Any length up to past the tiles.
    model.file.resize(static_cast<std::size_t>(below(kTileCount + 856)));
    for (unsigned char& byte : model.file) byte = static_cast<unsigned char>(below(16));
    const ExpectedScreen screen = editorScreen(model);
    for (int cell = 0; cell < kCells; ++cell) {
      int row = cell / kScreenColumns + 1;
      int column = cell % kScreenColumns + 1;
      set(cell, static_cast<std::uint8_t>(screen.character(row, column)),
          screen.attribute(row, column));
    }
  }
  void rectangle() {
    int top = below(kScreenRows);
    int left = below(kScreenColumns);
    int bottom = top + below(kScreenRows - top);
    int right = left + below(kScreenColumns - left);
    std::uint8_t painted = attribute();
    bool recolourOnly = below(2) == 0;
    std::uint8_t shown = character();
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        int cell = row * kScreenColumns + column;
        set(cell, recolourOnly ? cells_[cell * 2] : shown, painted);
      }
    }
  }
  // Runs of one character in one pen, as repeats and erasing draw them.
  void stretches() {
    for (int count = below(6); count >= 0; --count) {
      int start = below(kCells);
      int length = 1 + below(kScreenColumns - start % kScreenColumns);
      std::uint8_t shown = below(2) == 0 ? ' ' : character();
      std::uint8_t painted = attribute();
      for (int cell = start; cell < start + length; ++cell) set(cell, shown, painted);
    }
  }
  void scatter(int count) {
    for (int change = 0; change < count; ++change) {
      int cell = below(kCells);
      if (below(3) == 0) {
        cells_[cell * 2 + 1] = attribute();
      } else {
        set(cell, character(), attribute());
      }
    }
  }

  static constexpr int kCells = kScreenRows * kScreenColumns;
  std::mt19937 random_;
  CellBuffer cells_{};
};

// A colour as the emulator holds it: an entry of the 256-colour palette above the first 16 by
// its number, since each terminal has its own values for them; any other by what it shows.
struct Colour {
  Rgb rgb;
  int entry = -1;
  bool operator==(const Colour&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
  if (colour.entry >= 0) return out << "entry " << colour.entry;
  return out << colour.rgb;
}

// The entry of xterm's 256 colours above the first 16 nearest to the colour: a 6 x 6 x 6 cube,
// then 24 greys.
int nearestOf256(Rgb wanted) {
  constexpr std::array<int, 6> kCube{0, 95, 135, 175, 215, 255};
  int nearest = 16;
  int shortest = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    std::array<int, 3> shown{};
    if (index >= 232) {
      shown.fill(8 + 10 * (index - 232));
    } else {
      const int cube = index - 16;
      const auto level = [&kCube](int at) { return kCube[static_cast<std::size_t>(at)]; };
      shown = {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
    }
    const int red = shown[0] - wanted.red;
    const int green = shown[1] - wanted.green;
    const int blue = shown[2] - wanted.blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < shortest) {
      nearest = index;
      shortest = distance;
    }
  }
  return nearest;
}

// What a cell looks like, as far as it shows: a blank shows only its background.
struct Look {
  char32_t character;
  Colour foreground;
  Colour background;
  bool bold;
  bool blink;

  bool operator==(const Look& other) const {
    if (character != other.character || background != other.background) return false;
    if (character == U' ') return true;
    return foreground == other.foreground && bold == other.bold && blink == other.blink;
  }
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
  return out << "U+" << std::hex << static_cast<unsigned>(look.character) << std::dec << " on "
             << look.background << " in " << look.foreground << (look.bold ? " bold" : "")
             << (look.blink ? " blinking" : "");
}

// The emulator, its 16 colours the PC's (in ANSI's order), read back cell by cell.
class Emulator {
 public:
  Emulator() {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp property, VTermValue* value, void* user) {
      auto& emulator = *static_cast<Emulator*>(user);
      if (property == VTERM_PROP_CURSORVISIBLE) emulator.cursorVisible_ = value->boolean;
      if (property == VTERM_PROP_CURSORSHAPE) emulator.cursorShape_ = value->number;
      return 1;
    };
    callbacks_ = callbacks;
    terminal_.reset(newEmulator(kScreenRows, kScreenColumns, ignoreReply, callbacks_, this));
    setPcPalette(terminal_.get());
  }

  void feed(std::string_view bytes) {
    vterm_input_write(terminal_.get(), bytes.data(), bytes.size());
  }

  Look cell(int row, int column) const {  // 0-based
    VTermScreen* screen = vterm_obtain_screen(terminal_.get());
    VTermScreenCell raw;
    vterm_screen_get_cell(screen, VTermPos{row, column}, &raw);
    const Colour foreground = colourOf(raw.fg);
    const Colour background = colourOf(raw.bg);
    return {raw.chars[0] == 0 ? U' ' : raw.chars[0], raw.attrs.reverse ? background : foreground,
            raw.attrs.reverse ? foreground : background, raw.attrs.bold != 0, raw.attrs.blink != 0};
  }

  VTermPos cursor() const { return cursorPosition(terminal_.get()); }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }

 private:
  static void ignoreReply(const char*, std::size_t, void*) {}
  Colour colourOf(VTermColor colour) const {
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx >= 16) {
      return {{}, colour.indexed.idx};
    }
    vterm_screen_convert_color_to_rgb(vterm_obtain_screen(terminal_.get()), &colour);
    return {{colour.rgb.red, colour.rgb.green, colour.rgb.blue}};
  }
  struct Free {
    void operator()(VTerm* terminal) const { vterm_free(terminal); }
  };
  VTermScreenCallbacks callbacks_{};
  std::unique_ptr<VTerm, Free> terminal_;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
};

class RendererOnEveryTerminal
    : public testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
 protected:
  const Terminal& terminal() const { return kTerminals[std::get<0>(GetParam())]; }
  ColourMode colours() const { return kColourModes[std::get<1>(GetParam())]; }

  Colour shownColour(int colour) const {
    const Rgb pc = kPcPalette[static_cast<std::size_t>(colour)];
    switch (colours()) {
      case ColourMode::Palette256: {
        static const std::array<int, 16> kNearest = [] {
          std::array<int, 16> entries{};
          for (std::size_t at = 0; at < entries.size(); ++at) {
            entries[at] = nearestOf256(kPcPalette[at]);
          }
          return entries;
        }();
        return {{}, kNearest[static_cast<std::size_t>(colour)]};
      }
      case ColourMode::Ansi8:
        return {kPcPalette[static_cast<std::size_t>(colour % 8)]};
      default:
        return {pc};
    }
  }

  Look expectedLook(std::uint8_t character, std::uint8_t attribute, GlyphMode glyphs) const {
    const int foreground = attribute & 0x0F;
    return {cp437Character(character, glyphs), shownColour(foreground),
            shownColour((attribute >> 4) & 0x07), colours() == ColourMode::Ansi8 && foreground >= 8,
            (attribute & 0x80) != 0};
  }

  // The first cells that differ, and how.
  std::string differences(const ScreenFrame& frame, GlyphMode glyphs,
                          const Emulator& emulator) const {
    std::ostringstream out;
    int found = 0;
    for (int cell = 0; cell < kScreenRows * kScreenColumns && found < 5; ++cell) {
      const Look expected = expectedLook(frame.cells[cell * 2], frame.cells[cell * 2 + 1], glyphs);
      const Look shown = emulator.cell(cell / kScreenColumns, cell % kScreenColumns);
      if (shown == expected) continue;
      ++found;
      out << "\n  row " << cell / kScreenColumns + 1 << ", column " << cell % kScreenColumns + 1
          << ": shows " << shown << ", not " << expected;
    }
    return out.str();
  }

  void expectCursor(const ScreenFrame& frame, const Emulator& emulator, bool shapes) const {
    ASSERT_EQ(emulator.cursorVisible(), frame.cursorVisible);
    if (!frame.cursorVisible) return;
    ASSERT_EQ(emulator.cursor().row, frame.cursorRow - 1);
    ASSERT_EQ(emulator.cursor().col, frame.cursorColumn - 1);
    if (!shapes) return;
    ASSERT_EQ(emulator.cursorShape(), frame.cursorShape == CursorShape::BottomLine
                                          ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                          : VTERM_PROP_CURSORSHAPE_BLOCK);
  }

  void expectEveryFrameShown(GlyphMode glyphs, unsigned seed) {
    const DisplayCapabilities capabilities{colours(), glyphs, sequencesOf(terminal())};
    const bool shapes = !capabilities.sequences.cursorShapes[0].empty();
    FrameRenderer renderer(capabilities);
    Emulator emulator;
    FrameMaker maker(seed);
    for (int step = 0; step < kFrames; ++step) {
      maker.change();
      std::mt19937& random = maker.random();
      if (random() % 25 == 0) renderer.forgetShown();
      const ScreenFrame frame{maker.cells(), random() % 3 != 0,
                              random() % 2 == 0 ? CursorShape::BottomLine : CursorShape::LowerHalf,
                              static_cast<int>(random() % kScreenRows) + 1,
                              static_cast<int>(random() % kScreenColumns) + 1};
      emulator.feed(renderer.render(frame));
      const std::string wrong = differences(frame, glyphs, emulator);
      ASSERT_EQ(wrong, "") << "frame " << step;
      SCOPED_TRACE("frame " + std::to_string(step));
      expectCursor(frame, emulator, shapes);
      if (HasFatalFailure()) return;
    }
  }

  static constexpr int kFrames = 250;
};

TEST_P(RendererOnEveryTerminal, EveryFrameShowsCellByCell) {
  for (GlyphMode glyphs : {GlyphMode::Utf8, GlyphMode::Ascii}) {
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE("glyphs " + std::to_string(static_cast<int>(glyphs)) + ", seed " +
                   std::to_string(seed));
      expectEveryFrameShown(glyphs, seed);
      if (HasFatalFailure()) return;
    }
  }
}

std::string parameterName(
    const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& parameter) {
  return std::string(kTerminals[std::get<0>(parameter.param)].name) + "_" +
         kColourModeNames[std::get<1>(parameter.param)];
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererOnEveryTerminal,
                         testing::Combine(testing::Range<std::size_t>(0, kTerminals.size()),
                                          testing::Range<std::size_t>(0, kColourModes.size())),
                         parameterName);

}  // namespace
