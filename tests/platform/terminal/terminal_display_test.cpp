#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "editor/page_layout.h"
#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_sequences.h"
#include "screen_emulator.h"
#include "support/editor_screen.h"

namespace {

using Kind = EmulatedColour::Kind;

// The colours a terminal has to show for the PC colour numbers, worked out by hand.
constexpr std::array<int, 16> kPcRgb{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::array<int, 16> kNearest256{16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};
constexpr std::array<int, 8> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<ColourMode, 4> kColourModes{ColourMode::TrueColour, ColourMode::Palette256,
                                                 ColourMode::Ansi16, ColourMode::Ansi8};

EmulatedPen expectedPen(std::uint8_t attribute, ColourMode mode) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  EmulatedPen pen;
  pen.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case ColourMode::TrueColour:
      pen.foreground = {Kind::Rgb, kPcRgb[foreground]};
      pen.background = {Kind::Rgb, kPcRgb[background]};
      break;
    case ColourMode::Palette256:
      pen.foreground = {Kind::Indexed, kNearest256[foreground]};
      pen.background = {Kind::Indexed, kNearest256[background]};
      break;
    case ColourMode::Ansi16:
      pen.foreground = {Kind::Ansi, kAnsiOfPc[foreground % 8] + (foreground >= 8 ? 8 : 0)};
      pen.background = {Kind::Ansi, kAnsiOfPc[background]};
      break;
    case ColourMode::Ansi8:
      pen.foreground = {Kind::Ansi, kAnsiOfPc[foreground % 8]};
      pen.background = {Kind::Ansi, kAnsiOfPc[background]};
      pen.bold = foreground >= 8;
      break;
  }
  return pen;
}

DisplayCapabilities xtermCapabilities(ColourMode colours, GlyphMode glyphs = GlyphMode::Utf8) {
  return {colours, glyphs, buildTerminalSequences(xtermCapability)};
}

// A cell buffer filled like the text screen does it.
struct Cells {
  CellBuffer buffer;

  explicit Cells(std::uint8_t attribute = 0x07) {
    for (int offset = 0; offset < kCellBufferSize; offset += 2) {
      buffer[offset] = ' ';
      buffer[offset + 1] = attribute;
    }
  }
  Cells& write(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) {
      int offset = (row - 1) * 160 + (column++ - 1) * 2;
      buffer[offset] = static_cast<std::uint8_t>(c);
      buffer[offset + 1] = attribute;
    }
    return *this;
  }
  Cells& paint(int row, int column, int count, std::uint8_t attribute) {
    for (int at = column; at < column + count; ++at) {
      buffer[(row - 1) * 160 + (at - 1) * 2 + 1] = attribute;
    }
    return *this;
  }
};

// The editor's screen right after start-up on a new file, the cursor on `tile` of page 0.
Cells startUpCells(int tile) {
  EditorModel model;
  model.row = tile / kGridColumns;
  model.column = tile % kGridColumns;
  const ExpectedScreen expected = editorScreen(model);
  Cells cells;
  for (int row = 1; row <= expected.rows(); ++row) {
    for (int column = 1; column <= expected.columns(); ++column) {
      cells.write(row, column, std::string(1, expected.character(row, column)),
                  expected.attribute(row, column));
    }
  }
  return cells;
}

ScreenFrame hiddenCursorFrame(const Cells& cells) {
  return {cells.buffer, false, CursorShape::BottomLine, 1, 1};
}

// Checks that the emulated terminal shows the frame, cell by cell and the cursor.
void expectShows(const ScreenEmulator& terminal, const ScreenFrame& frame,
                 const DisplayCapabilities& capabilities) {
  int wrongCells = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      int offset = (row - 1) * 160 + (column - 1) * 2;
      const EmulatedCell& shown = terminal.cell(row, column);
      std::string_view glyph = cp437Glyph(frame.cells[offset], capabilities.glyphs);
      EmulatedPen pen = expectedPen(frame.cells[offset + 1], capabilities.colours);
      // An erased cell shows as a blank, as terminals read back.
      std::string_view shownGlyph = shown.glyph.empty() ? " " : std::string_view(shown.glyph);
      if ((shownGlyph != glyph || shown.pen != pen) && ++wrongCells <= 3) {
        ADD_FAILURE() << "cell " << row << "," << column << " shows '" << shownGlyph
                      << "', wanted '" << glyph << "' (attribute " << int{frame.cells[offset + 1]}
                      << ")";
      }
    }
  }
  EXPECT_EQ(wrongCells, 0);
  EXPECT_EQ(terminal.cursorVisible(), frame.cursorVisible);
  if (frame.cursorVisible) {
    EXPECT_EQ(terminal.cursorRow(), frame.cursorRow);
    EXPECT_EQ(terminal.cursorColumn(), frame.cursorColumn);
    EXPECT_EQ(terminal.cursorShape(), frame.cursorShape == CursorShape::BottomLine ? 3 : 1);
  }
}

class RendererInEveryColourMode : public testing::TestWithParam<ColourMode> {
 protected:
  DisplayCapabilities capabilities = xtermCapabilities(GetParam());
  FrameRenderer renderer{capabilities};
  ScreenEmulator terminal;

  std::string_view show(const ScreenFrame& frame) {
    std::string_view bytes = renderer.render(frame);
    terminal.feed(bytes);
    return bytes;
  }
};

TEST_P(RendererInEveryColourMode, FirstFrameClearsTheWindowInTheCommonestBlankAndDrawsTheRest) {
  Cells screen = startUpCells(0);
  std::string_view bytes = show(hiddenCursorFrame(screen));

  // The pen the window is cleared in, light grey on black, comes before the clear.
  std::string pen;
  appendAttributeChange(pen, std::nullopt, 0x07, GetParam());
  EXPECT_EQ(bytes.substr(0, pen.size() + 7), pen + "\x1b[H\x1b[2J");
  EXPECT_EQ(terminal.clears(), 1);
  expectShows(terminal, hiddenCursorFrame(screen), capabilities);
  EXPECT_LT(bytes.size(), 12u * 1024);
  RecordProperty("first_frame_bytes", static_cast<int>(bytes.size()));
}

TEST_P(RendererInEveryColourMode, UnchangedFrameWritesNothing) {
  Cells screen = startUpCells(0);
  show(hiddenCursorFrame(screen));
  EXPECT_EQ(show(hiddenCursorFrame(screen)), "");

  ScreenFrame withCursor{screen.buffer, true, CursorShape::LowerHalf, 5, 1};
  EXPECT_NE(show(withCursor), "");
  EXPECT_EQ(show(withCursor), "");
}

TEST_P(RendererInEveryColourMode, MovingTheHighlightAndTheBoxTextWritesFewBytes) {
  show(hiddenCursorFrame(startUpCells(0)));
  Cells next = startUpCells(1);
  std::string_view bytes = show(hiddenCursorFrame(next));

  expectShows(terminal, hiddenCursorFrame(next), capabilities);
  EXPECT_LT(bytes.size(), 200u);
  RecordProperty("highlight_move_bytes", static_cast<int>(bytes.size()));
}

TEST_P(RendererInEveryColourMode, EveryAttributeChangeLeavesThePenOfTheNewAttribute) {
  std::string bytes;
  for (int from = 0; from < 256; ++from) {
    for (int to = 0; to < 256; ++to) {
      bytes.clear();
      // From an unknown pen the whole pen is written, whatever the terminal had before.
      appendAttributeChange(bytes, std::nullopt, static_cast<std::uint8_t>(from), GetParam());
      appendAttributeChange(bytes, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                            GetParam());
      terminal.feed(bytes);
      ASSERT_EQ(terminal.pen(), expectedPen(static_cast<std::uint8_t>(to), GetParam()))
          << "from " << from << " to " << to;
    }
  }
}

// The xterm table, or a terminal lacking what only shortens frames.
enum class Lacking { Nothing, Erasing, Repeating, Both };

DisplayCapabilities lackingCapabilities(ColourMode colours, GlyphMode glyphs, Lacking lacking) {
  DisplayCapabilities capabilities = xtermCapabilities(colours, glyphs);
  TerminalSequences& sequences = capabilities.sequences;
  if (lacking == Lacking::Erasing || lacking == Lacking::Both) {
    sequences.erasesInBackground = false;
    sequences.eraseLine.clear();
    sequences.eraseCharacters = SequenceList();
    for (int count = 0; count <= kScreenColumns; ++count) sequences.eraseCharacters.append({});
  }
  if (lacking == Lacking::Repeating || lacking == Lacking::Both) {
    sequences.repeats = SequenceList();
    for (int count = 0; count <= kScreenColumns; ++count) sequences.repeats.append({});
  }
  return capabilities;
}

// Mostly the few attributes of a real screen, so that runs of one pen occur, and stretches of
// one character in one pen, blanks most of all, as erasing and repeating draw them.
void changeAtRandom(Cells& cells, std::mt19937& random) {
  constexpr std::array<std::uint8_t, 5> kAttributes{0x07, 0x13, 0x20, 0x71, 0x8F};
  int changes = std::uniform_int_distribution<int>(0, 40)(random);
  for (int change = 0; change < changes; ++change) {
    int offset = std::uniform_int_distribution<int>(0, kCellBufferSize - 1)(random);
    if (offset % 2 == 1 && random() % 4 != 0) {
      cells.buffer[offset] = kAttributes[random() % 4];
    } else {
      cells.buffer[offset] = static_cast<std::uint8_t>(random());
    }
  }
  int stretches = std::uniform_int_distribution<int>(0, 3)(random);
  for (int stretch = 0; stretch < stretches; ++stretch) {
    int row = static_cast<int>(random() % kScreenRows) + 1;
    int column = static_cast<int>(random() % kScreenColumns) + 1;
    int count = std::uniform_int_distribution<int>(1, kScreenColumns - column + 1)(random);
    std::uint8_t character = random() % 2 == 0 ? ' ' : static_cast<std::uint8_t>(random());
    std::string text(static_cast<std::size_t>(count), static_cast<char>(character));
    cells.write(row, column, text, kAttributes[random() % kAttributes.size()]);
  }
}

// Three hundred frames of random changes, each checked on the emulated terminal.
void expectRandomFramesShown(const DisplayCapabilities& capabilities) {
  FrameRenderer renderer(capabilities);
  ScreenEmulator emulator;
  std::mt19937 random(1234);
  Cells cells = startUpCells(0);
  for (int step = 0; step < 300; ++step) {
    changeAtRandom(cells, random);
    if (random() % 20 == 0) renderer.forgetShown();
    ScreenFrame frame{cells.buffer, random() % 3 == 0,
                      random() % 2 == 0 ? CursorShape::BottomLine : CursorShape::LowerHalf,
                      static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1};
    std::string_view bytes = renderer.render(frame);
    emulator.feed(bytes);
    if (capabilities.glyphs == GlyphMode::Ascii) {
      for (char byte : bytes) ASSERT_EQ(static_cast<unsigned char>(byte) & 0x80, 0);
    }
    SCOPED_TRACE("step " + std::to_string(step));
    expectShows(emulator, frame, capabilities);
    if (testing::Test::HasFailure()) return;
    EXPECT_EQ(renderer.render(frame), "");
  }
}

TEST_P(RendererInEveryColourMode, RandomChangesAlwaysLeaveTheTerminalShowingTheFrame) {
  for (Lacking lacking : {Lacking::Nothing, Lacking::Erasing, Lacking::Repeating, Lacking::Both}) {
    for (GlyphMode glyphs : {GlyphMode::Utf8, GlyphMode::Ascii}) {
      SCOPED_TRACE("lacking " + std::to_string(static_cast<int>(lacking)) + ", glyphs " +
                   std::to_string(static_cast<int>(glyphs)));
      expectRandomFramesShown(lackingCapabilities(GetParam(), glyphs, lacking));
      if (HasFailure()) return;
    }
  }
}

const char* nameOf(ColourMode mode) {
  constexpr const char* kNames[] = {"TrueColour", "Palette256", "Ansi16", "Ansi8"};
  return kNames[static_cast<int>(mode)];
}

std::string colourModeName(const testing::TestParamInfo<ColourMode>& mode) {
  return nameOf(mode.param);
}

INSTANTIATE_TEST_SUITE_P(Xterm, RendererInEveryColourMode, testing::ValuesIn(kColourModes),
                         colourModeName);

struct AttributeChangeCase {
  ColourMode mode;
  std::optional<std::uint8_t> from;
  std::uint8_t to;
  std::string_view sequence;
};

TEST(AttributeChangeTest, WritesOnlyWhatChangesAndResetsToSwitchSomethingOff) {
  const AttributeChangeCase cases[] = {
      {ColourMode::TrueColour, std::nullopt, 0x4E, "\x1b[0;38;2;255;255;85;48;2;170;0;0m"},
      {ColourMode::TrueColour, 0x07, 0x01, "\x1b[38;2;0;0;170m"},
      {ColourMode::TrueColour, 0x07, 0x27, "\x1b[48;2;0;170;0m"},
      {ColourMode::TrueColour, 0x07, 0x87, "\x1b[5m"},
      // Black and white as well by their values, which the palette's entries may not have.
      {ColourMode::TrueColour, 0x87, 0x07, "\x1b[0;38;2;170;170;170;48;2;0;0;0m"},
      {ColourMode::TrueColour, 0x07, 0x0F, "\x1b[38;2;255;255;255m"},
      {ColourMode::TrueColour, 0x20, 0x20, ""},
      {ColourMode::Palette256, std::nullopt, 0x07, "\x1b[0;38;5;248;48;5;16m"},
      {ColourMode::Palette256, 0x07, 0x13, "\x1b[38;5;37;48;5;19m"},
      {ColourMode::Ansi16, std::nullopt, 0x1E, "\x1b[0;93;44m"},
      {ColourMode::Ansi16, 0x07, 0x04, "\x1b[31m"},
      {ColourMode::Ansi16, 0x07, 0x36, "\x1b[33;46m"},
      {ColourMode::Ansi8, std::nullopt, 0x0E, "\x1b[0;1;33;40m"},
      {ColourMode::Ansi8, 0x06, 0x0E, "\x1b[1m"},
      {ColourMode::Ansi8, 0x0E, 0x06, "\x1b[0;33;40m"},
  };
  for (const AttributeChangeCase& change : cases) {
    std::string bytes;
    appendAttributeChange(bytes, change.from, change.to, change.mode);
    EXPECT_EQ(bytes, change.sequence) << "to " << int{change.to};
    EXPECT_LE(bytes.size(), kLongestAttributeChange);
  }
}

// Cursor and move sequences on a plain light-grey screen, after the first frame.
class RendererOnPlainScreen : public testing::Test {
 protected:
  DisplayCapabilities capabilities = xtermCapabilities(ColourMode::TrueColour);
  FrameRenderer renderer{capabilities};
  Cells cells;

  void SetUp() override { renderer.render(hiddenCursorFrame(cells)); }
};

TEST_F(RendererOnPlainScreen, CursorIsShownInItsShapeAtItsCellAndHiddenAgain) {
  EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::BottomLine, 5, 1}),
            "\x1b[4B\x1b[?12l\x1b[?25h\x1b[3 q");
  EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::LowerHalf, 5, 1}), "\x1b[1 q");
  EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::LowerHalf, 5, 3}), "  ");
  EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::LowerHalf, 2, 3}), "\x1b[3A");
  EXPECT_EQ(renderer.render({cells.buffer, false, CursorShape::LowerHalf, 2, 3}), "\x1b[?25l");
  EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::LowerHalf, 2, 3}),
            "\x1b[?12l\x1b[?25h\x1b[1 q");
}

TEST_F(RendererOnPlainScreen, CursorShapeIsLeftAloneWhereTheTerminalCannotChangeIt) {
  DisplayCapabilities noShapes = capabilities;
  noShapes.sequences.cursorShapes = {};
  FrameRenderer plainRenderer(noShapes);
  plainRenderer.render(hiddenCursorFrame(cells));
  EXPECT_EQ(plainRenderer.render({cells.buffer, true, CursorShape::LowerHalf, 5, 1}),
            "\x1b[4B\x1b[?12l\x1b[?25h");
}

TEST_F(RendererOnPlainScreen, CursorMovesTakeTheShortestForm) {
  struct CursorMove {
    int fromRow, fromColumn, row, column;
    std::string_view bytes;
  };
  const CursorMove moves[] = {
      {2, 70, 2, 5, "\x1b[5G"},  // shorter than "\e[65D"
      {2, 40, 2, 1, "\r"},
      {2, 40, 2, 3, "\x1b[3G"},   // "\e[37D" and "\r\e[2C" are longer
      {3, 5, 20, 5, "\x1b[17B"},  // as long as "\e[20d": the relative move
      {20, 5, 3, 5, "\x1b[3d"},   // shorter than "\e[17A"
      {5, 70, 4, 1, "\x1b[A\r"},  // the single step, shorter than "\e[1A"
      {2, 40, 2, 39, "\b"},       // shorter than "\e[1D"
      {3, 5, 4, 5, "\n"},         // the tty sends the line feed as it is: one row down
      {5, 70, 6, 1, "\n\r"},
      {11, 70, 12, 13, "\n\x1b[57D"},  // shorter than "\n\r\e[12C" and "\e[12;13H"
      {20, 70, 3, 2, "\x1b[3;2H"},     // the parts together are longer
  };
  for (const CursorMove& move : moves) {
    renderer.render({cells.buffer, true, CursorShape::LowerHalf, move.fromRow, move.fromColumn});
    EXPECT_EQ(renderer.render({cells.buffer, true, CursorShape::LowerHalf, move.row, move.column}),
              move.bytes)
        << move.fromRow << "," << move.fromColumn << " to " << move.row << "," << move.column;
  }
}

TEST(FrameRendererTest, MovesAreShort) {
  // Two cells of another colour at row 10, columns 6-7; after the frames that set it up, only
  // the cursor's row is known (the last cell drawn is in column 80 of row 25) and the pen is
  // light grey on black.
  const Cells first = Cells().paint(10, 6, 2, 0x17);
  const Cells base = Cells(first).write(25, 80, "Z", 0x07);
  struct MoveCase {
    const char* what;
    Cells next;
    std::string_view bytes;
  };
  const MoveCase cases[] = {
      // The cells between have the pen: writing them again is shorter than a move.
      {"same pen between", Cells(base).write(10, 5, "X", 0x17).write(10, 8, "Y", 0x17),
       "\x1b[10;5H\x1b[48;2;0;0;170mX  Y"},
      {"other pen between", Cells(base).write(10, 5, "X", 0x07).write(10, 8, "Y", 0x07),
       "\x1b[10;5HX\x1b[2CY"},
      {"two rows down", Cells(base).write(10, 5, "X", 0x07).write(12, 6, "Y", 0x07),
       "\x1b[10;5HX\x1b[2BY"},
      // After the last column the cursor's column depends on the terminal, its row does not.
      {"after the last column", Cells(base).write(23, 80, "X", 0x07).write(24, 1, "Y", 0x07),
       "\x1b[23;80HX\n\rY"},
      // One colour is drawn in screen order, even where the cursor reaches a later cell first.
      {"in screen order", Cells(base).write(24, 80, "X", 0x07).write(25, 1, "Y", 0x07),
       "\x1b[24;80HX\n\rY"},
  };
  DisplayCapabilities capabilities = xtermCapabilities(ColourMode::TrueColour);
  for (const MoveCase& move : cases) {
    FrameRenderer renderer(capabilities);
    renderer.render(hiddenCursorFrame(first));
    renderer.render(hiddenCursorFrame(base));
    EXPECT_EQ(renderer.render(hiddenCursorFrame(move.next)), move.bytes) << move.what;
  }
}

TEST(FrameRendererTest, RunsOfOneCharacterInOnePenTakeTheShortestForm) {
  struct RunCase {
    const char* what;
    Lacking lacking;
    Cells next;
    std::string_view bytes;
  };
  const std::string tenA(10, 'a');
  const std::string tenBlanks(10, ' ');
  const RunCase cases[] = {
      {"repeated", Lacking::Nothing, Cells().write(10, 5, tenA, 0x07), "\x1b[10;5Ha\x1b[9b"},
      {"written where repeating is longer", Lacking::Nothing, Cells().write(10, 5, "aaaa", 0x07),
       "\x1b[10;5Haaaa"},
      {"written without repeating", Lacking::Repeating, Cells().write(10, 5, tenA, 0x07),
       "\x1b[10;5Haaaaaaaaaa"},
      // Erasing would need a step over the cells as well.
      {"blanks repeated", Lacking::Nothing, Cells().paint(10, 5, 10, 0x17),
       "\x1b[10;5H\x1b[48;2;0;0;170m \x1b[9b"},
      {"blanks erased without repeating", Lacking::Repeating, Cells().paint(10, 5, 20, 0x17),
       "\x1b[10;5H\x1b[48;2;0;0;170m\x1b[20X"},
      {"blanks erased to the row's end", Lacking::Nothing, Cells().paint(10, 70, 11, 0x17),
       "\x1b[10;70H\x1b[48;2;0;0;170m\x1b[K"},
      // Terminals differ in whether an erase keeps the blink.
      {"blinking blanks repeated", Lacking::Nothing, Cells().paint(10, 70, 11, 0x97),
       "\x1b[10;70H\x1b[5;48;2;0;0;170m \x1b[10b"},
      {"blanks written without erasing", Lacking::Both, Cells().paint(10, 75, 6, 0x17),
       "\x1b[10;75H\x1b[48;2;0;0;170m      "},
  };
  for (const RunCase& run : cases) {
    DisplayCapabilities capabilities =
        lackingCapabilities(ColourMode::TrueColour, GlyphMode::Utf8, run.lacking);
    FrameRenderer renderer(capabilities);
    ScreenEmulator terminal;
    terminal.feed(renderer.render(hiddenCursorFrame(Cells())));
    std::string_view bytes = renderer.render(hiddenCursorFrame(run.next));
    EXPECT_EQ(bytes, run.bytes) << run.what;
    terminal.feed(bytes);
    expectShows(terminal, hiddenCursorFrame(run.next), capabilities);
  }
}

TEST(FrameRendererTest, RepeatPassesCellsThatShowItAlready) {
  DisplayCapabilities capabilities = xtermCapabilities(ColourMode::TrueColour);
  FrameRenderer renderer(capabilities);
  ScreenEmulator terminal;
  const Cells blue = Cells().paint(10, 6, 10, 0x17);
  const Cells ends = Cells(blue).write(10, 6, "x", 0x17).write(10, 15, "x", 0x17);
  terminal.feed(renderer.render(hiddenCursorFrame(ends)));
  // The cursor is still on row 10, the pen blue.
  std::string_view bytes = renderer.render(hiddenCursorFrame(blue));
  EXPECT_EQ(bytes, "\x1b[6G \x1b[9b");
  terminal.feed(bytes);
  expectShows(terminal, hiddenCursorFrame(blue), capabilities);
}

TEST(FrameRendererTest, FirstFrameDrawsEveryCellWhereTheClearShowsTheTerminalsOwnColours) {
  DisplayCapabilities capabilities =
      lackingCapabilities(ColourMode::TrueColour, GlyphMode::Utf8, Lacking::Erasing);
  FrameRenderer renderer(capabilities);
  ScreenEmulator terminal;
  Cells screen = startUpCells(0);
  std::string_view bytes = renderer.render(hiddenCursorFrame(screen));
  EXPECT_EQ(bytes.substr(0, 7), "\x1b[H\x1b[2J");
  terminal.feed(bytes);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_FALSE(terminal.cell(row, column).glyph.empty()) << row << "," << column;
    }
  }
  expectShows(terminal, hiddenCursorFrame(screen), capabilities);
}

TEST(FrameRendererTest, AlternatingColoursAreDrawnOneColourAtATime) {
  // A page turn: every tile label and material label of rows 2-17 changes, in two colours.
  Cells before;
  Cells after;
  for (int row = 2; row <= 17; ++row) {
    for (int column = 1; column <= 80; column += 10) {
      before.write(row, column, "   0", 0x13).write(row, column + 4, "----- ", 0x07);
      after.write(row, column, " 128", 0x13).write(row, column + 4, "stone ", 0x07);
    }
  }
  DisplayCapabilities capabilities = xtermCapabilities(ColourMode::TrueColour);
  FrameRenderer renderer(capabilities);
  renderer.render(hiddenCursorFrame(before));
  std::string_view bytes = renderer.render(hiddenCursorFrame(after));
  // 128 colour changes of some 30 bytes each would already pass 6 KB.
  EXPECT_LT(bytes.size(), 4000u);
  ScreenEmulator terminal;
  FrameRenderer fresh(capabilities);
  terminal.feed(fresh.render(hiddenCursorFrame(before)));
  terminal.feed(fresh.render(hiddenCursorFrame(after)));
  expectShows(terminal, hiddenCursorFrame(after), capabilities);
}

TEST_F(RendererOnPlainScreen, RedrawAfterForgettingClearsAndDrawsEverything) {
  renderer.forgetShown();
  ScreenEmulator terminal;
  terminal.feed(renderer.render(hiddenCursorFrame(cells)));
  EXPECT_EQ(terminal.clears(), 1);
  expectShows(terminal, hiddenCursorFrame(cells), capabilities);
}

TEST_F(RendererOnPlainScreen, WorstFrameFitsInTheBufferReservedAtTheStart) {
  const char* buffer = renderer.render(hiddenCursorFrame(Cells().write(1, 1, "x", 0x07))).data();
  // Every cell a three-byte glyph in a pen of its own, drawn from a cleared window.
  Cells worst;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    worst.buffer[cell * 2] = 0xDB;
    worst.buffer[cell * 2 + 1] = static_cast<std::uint8_t>(cell % 2 == 0 ? 0xF7 : 0x8F);
  }
  renderer.forgetShown();
  // Drawn in screen order first, in the same buffer, before the shorter order is chosen.
  std::string_view bytes = renderer.render({worst.buffer, true, CursorShape::LowerHalf, 25, 80});
  EXPECT_GT(bytes.size(), 2000u * 3);
  EXPECT_EQ(bytes.data(), buffer);
}

}  // namespace

// Found by the printer through the enumeration's own namespace.
void PrintTo(ColourMode mode, std::ostream* out) { *out << nameOf(mode); }
