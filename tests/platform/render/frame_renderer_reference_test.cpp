// The renderer against its earlier, slower form: the same bytes for frames of every kind, on
// terminals that lack one or other of the sequences that shorten frames.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/frame_renderer.h"
#include "platform/terminal/built_in_terminals.h"
#include "platform/terminal/terminfo_sequences.h"
#include "reference_frame_renderer.h"
#include "support/editor_screen.h"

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
  return xtermLacking(name, {"cuf", "cub", "cuu", "cud"});
}
const char* xtermLackingReturnAndLineDown(const char* name) {
  return xtermLacking(name, {"cr", "cud1"});
}
// Absolute moves as characters, not decimal numbers: every cell's move is worked out once.
const char* xtermWithCharacterAddresses(const char* name) {
  if (std::strcmp(name, "cup") == 0) return "\x1b=%p1%' '%+%c%p2%' '%+%c";
  return xtermCapability(name);
}

struct Terminal {
  const char* name;
  CapabilityLookup lookup;
};

constexpr std::array<Terminal, 8> kTerminals{{
    {"Xterm", xtermCapability},
    {"CommonXterm", commonXtermCapability},
    {"LackingErasing", xtermLackingErasing},
    {"LackingRepeats", xtermLackingRepeats},
    {"LackingColumnAndRowMoves", xtermLackingColumnAndRowMoves},
    {"LackingMovesByCells", xtermLackingMovesByCells},
    {"LackingReturnAndLineDown", xtermLackingReturnAndLineDown},
    {"CharacterAddresses", xtermWithCharacterAddresses},
}};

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
    model.file.resize(static_cast<std::size_t>(below(7000)));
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

// Where the two first differ, with the bytes around it.
std::string firstDifference(std::string_view bytes, std::string_view expected) {
  std::size_t at = 0;
  while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
  std::size_t from = at < 16 ? 0 : at - 16;
  return "lengths " + std::to_string(bytes.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at " + std::to_string(at) + ": \"" +
         std::string(bytes.substr(from, 40)) + "\" against \"" +
         std::string(expected.substr(from, 40)) + "\"";
}

class RendererAgainstReference
    : public testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
 protected:
  void expectSameBytes(GlyphMode glyphs, unsigned seed) {
    const DisplayCapabilities capabilities{
        kColourModes[std::get<1>(GetParam())], glyphs,
        buildTerminalSequences(kTerminals[std::get<0>(GetParam())].lookup)};
    FrameRenderer renderer(capabilities);
    ReferenceFrameRenderer reference(capabilities);
    FrameMaker maker(seed);
    for (int step = 0; step < kFrames; ++step) {
      maker.change();
      std::mt19937& random = maker.random();
      if (random() % 25 == 0) {
        renderer.forgetShown();
        reference.forgetShown();
      }
      const ScreenFrame frame{maker.cells(), random() % 3 != 0,
                              random() % 2 == 0 ? CursorShape::BottomLine : CursorShape::LowerHalf,
                              static_cast<int>(random() % kScreenRows) + 1,
                              static_cast<int>(random() % kScreenColumns) + 1};
      const std::string expected(reference.render(frame));
      const std::string_view bytes = renderer.render(frame);
      ASSERT_EQ(bytes, expected) << "frame " << step << ": " << firstDifference(bytes, expected);
    }
  }

  static constexpr int kFrames = 250;
};

TEST_P(RendererAgainstReference, WritesTheSameBytesForEveryFrame) {
  for (GlyphMode glyphs : {GlyphMode::Utf8, GlyphMode::Ascii}) {
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE("glyphs " + std::to_string(static_cast<int>(glyphs)) + ", seed " +
                   std::to_string(seed));
      expectSameBytes(glyphs, seed);
      if (HasFatalFailure()) return;
    }
  }
}

std::string parameterName(
    const testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& parameter) {
  return std::string(kTerminals[std::get<0>(parameter.param)].name) +
         kColourModeNames[std::get<1>(parameter.param)];
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererAgainstReference,
                         testing::Combine(testing::Range<std::size_t>(0, kTerminals.size()),
                                          testing::Range<std::size_t>(0, kColourModes.size())),
                         parameterName);

}  // namespace
