#include "platform/terminal/terminfo_sequences.h"

#include <term.h>
// <term.h> names its capabilities by macros.
#undef bell

#include <algorithm>
#include <string_view>

namespace {

struct NamedCapability {
  std::string_view name;
  const char* value;
};

constexpr NamedCapability kXtermCapabilities[] = {
    {"clear", "\x1b[H\x1b[2J"},
    {"civis", "\x1b[?25l"},
    {"cnorm", "\x1b[?12l\x1b[?25h"},
    {"Ss", "\x1b[%p1%d q"},
    {"sgr0", "\x1b(B\x1b[m"},
    {"rmam", "\x1b[?7l"},
    {"smam", "\x1b[?7h"},
    {"bel", "\x07"},
    {"cup", "\x1b[%i%p1%d;%p2%dH"},
    {"cuf", "\x1b[%p1%dC"},
    {"cub", "\x1b[%p1%dD"},
    {"cuu", "\x1b[%p1%dA"},
    {"cud", "\x1b[%p1%dB"},
    {"hpa", "\x1b[%i%p1%dG"},
    {"vpa", "\x1b[%i%p1%dd"},
    {"cr", "\r"},
    {"cub1", "\b"},
    {"cuf1", "\x1b[C"},
    {"cuu1", "\x1b[A"},
    {"cud1", "\n"},
    {"bce", ""},
    {"el", "\x1b[K"},
    {"ech", "\x1b[%p1%dX"},
    {"rep", "%p1%c\x1b[%p2%{1}%-%db"},
};

// Drops terminfo's padding delays ("$<5>"): the terminals we draw on need none.
std::string withoutPadding(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    std::size_t start = text.find("$<");
    std::size_t end = start == std::string_view::npos ? start : text.find('>', start);
    if (end == std::string_view::npos) {
      result += text;
      break;
    }
    result += text.substr(0, start);
    text.remove_prefix(end + 1);
  }
  return result;
}

// The capability with its parameters put in; empty where the terminal has none.
std::string withParameters(const char* format, int first, int second = 0) {
  if (format == nullptr) return {};
  const char* value = tiparm(format, first, second);
  return value == nullptr ? std::string() : withoutPadding(value);
}

class SequenceBuilder {
 public:
  explicit SequenceBuilder(CapabilityLookup lookup) : lookup_(lookup) {}

  std::string plain(const char* name) const {
    const char* value = lookup_(name);
    return value == nullptr ? std::string() : withoutPadding(value);
  }

  bool has(const char* name) const { return lookup_(name) != nullptr; }

  // As terminfo writes it, the parameters not put in.
  const char* format(const char* name) const { return lookup_(name); }

 private:
  CapabilityLookup lookup_;
};

// The capability with the count as its one parameter, for each count from first to last.
void appendCounted(SequenceList& list, const char* format, int first, int last) {
  for (int count = first; count <= last; ++count) list.append(withParameters(format, count));
}

// Moves by 1 to n cells, by one cell the shorter of the single step and the counted move.
void appendMoves(SequenceList& list, const SequenceBuilder& builder, const char* single,
                 const char* counted, int last) {
  list.append({});  // index 0, no move
  const std::string step = builder.plain(single);
  const std::string byOne = withParameters(builder.format(counted), 1);
  list.append(!step.empty() && (byOne.empty() || step.size() < byOne.size()) ? step : byOne);
  appendCounted(list, builder.format(counted), 2, last);
}

// DECSCUSR's shapes; the blinking ones, like the PC's cursor.
constexpr int kDefaultShape = 0;
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// What follows the character in the terminal's repeat of it over `count` cells, when that
// does not depend on the character: the renderer writes the glyph itself.
std::string repeatAfterCharacter(const char* repeat, int count) {
  const std::string ofX = withParameters(repeat, 'x', count);
  const std::string ofY = withParameters(repeat, 'y', count);
  if (ofX.size() < 2 || ofX[0] != 'x' || ofY != 'y' + ofX.substr(1)) return {};
  return ofX.substr(1);
}

}  // namespace

const char* xtermCapability(const char* name) {
  for (const NamedCapability& capability : kXtermCapabilities) {
    if (capability.name == name) return capability.value;
  }
  return nullptr;
}

namespace {

void addErasing(TerminalSequences& sequences, const SequenceBuilder& builder) {
  sequences.erasesInBackground = builder.has("bce");
  const bool erasing = sequences.erasesInBackground;
  if (erasing) sequences.eraseLine = builder.plain("el");
  sequences.eraseCharacters.append({});  // index 0
  appendCounted(sequences.eraseCharacters, erasing ? builder.format("ech") : nullptr, 1,
                kScreenColumns);
}

void addRepeats(TerminalSequences& sequences, const SequenceBuilder& builder) {
  // Index 0 and 1: a character alone is no repeat.
  sequences.repeats.append({});
  sequences.repeats.append({});
  const char* repeat = builder.format("rep");
  for (int count = 2; count <= kScreenColumns; ++count) {
    sequences.repeats.append(repeatAfterCharacter(repeat, count));
  }
}

}  // namespace

TerminalSequences buildTerminalSequences(CapabilityLookup lookup) {
  SequenceBuilder builder(lookup);
  TerminalSequences sequences;
  sequences.clearScreen = builder.plain("clear");
  sequences.hideCursor = builder.plain("civis");
  sequences.showCursor = builder.plain("cnorm");
  const char* shape = builder.format("Ss");
  sequences.cursorShapes[static_cast<int>(CursorShape::BottomLine)] =
      withParameters(shape, kBlinkingUnderline);
  sequences.cursorShapes[static_cast<int>(CursorShape::LowerHalf)] =
      withParameters(shape, kBlinkingBlock);
  sequences.defaultCursorShape = withParameters(shape, kDefaultShape);
  sequences.resetAttributes = builder.plain("sgr0");
  sequences.autowrapOff = builder.plain("rmam");
  sequences.autowrapOn = builder.plain("smam");
  sequences.bell = builder.plain("bel");
  const char* address = builder.format("cup");
  sequences.cursorAddresses = CursorAddresses(
      [address](int row, int column) { return withParameters(address, row, column); });
  appendMoves(sequences.right, builder, "cuf1", "cuf", kScreenColumns - 1);
  appendMoves(sequences.left, builder, "cub1", "cub", kScreenColumns - 1);
  appendMoves(sequences.up, builder, "cuu1", "cuu", kScreenRows - 1);
  appendMoves(sequences.down, builder, "cud1", "cud", kScreenRows - 1);
  appendCounted(sequences.toColumn, builder.format("hpa"), 0, kScreenColumns - 1);
  appendCounted(sequences.toRow, builder.format("vpa"), 0, kScreenRows - 1);
  sequences.carriageReturn = builder.plain("cr");
  sequences.lineDown = builder.plain("cud1");
  addErasing(sequences, builder);
  addRepeats(sequences, builder);
  return sequences;
}
