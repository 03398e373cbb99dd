#include "platform/render/attribute_sequence.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

namespace {

struct Rgb {
  int red;
  int green;
  int blue;
};

constexpr std::array<Rgb, 16> kPcPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The PC orders its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

// Entries 16-255 of the 256-colour palette: a 6x6x6 cube, then a ramp of 24 greys. Entries
// 0-15 are left out because terminals let users change them.
constexpr Rgb palette256Entry(int index) {
  if (index >= 232) {
    int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
  int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int squaredDistance(Rgb a, Rgb b) {
  int red = a.red - b.red;
  int green = a.green - b.green;
  int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

constexpr int nearestPalette256Entry(Rgb colour) {
  int best = 16;
  int bestDistance = std::numeric_limits<int>::max();
  for (int index = 16; index < 256; ++index) {
    int distance = squaredDistance(colour, palette256Entry(index));
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

constexpr std::array<int, 16> kPalette256OfPc = [] {
  std::array<int, 16> entries{};
  for (int colour = 0; colour < 16; ++colour) {
    entries[colour] = nearestPalette256Entry(kPcPalette[colour]);
  }
  return entries;
}();

// Collects SGR parameters, separated by ';', into one sequence.
class SgrWriter {
 public:
  explicit SgrWriter(std::string& out) : out_(out) {}

  void add(std::string_view parameters) {
    out_ += started_ ? ";" : "\x1b[";
    started_ = true;
    out_ += parameters;
  }

  void finish() {
    if (started_) out_ += 'm';
  }

 private:
  std::string& out_;
  bool started_ = false;
};

enum class Layer { Foreground, Background };

// The SGR parameters of one colour, kept in place so that the table of them is built by the
// compiler: read-only data then, where strings built at start-up were written memory.
class ColourParameters {
 public:
  constexpr void add(std::string_view part) {
    for (char character : part) text_[length_++] = character;
  }
  constexpr void add(int number) {
    if (number >= 10) add(number / 10);
    text_[length_++] = static_cast<char>('0' + number % 10);
  }
  std::string_view text() const { return {text_.data(), length_}; }

 private:
  std::array<char, 16> text_{};  // the longest, "38;2;255;255;255", fills it
  std::size_t length_ = 0;
};

constexpr ColourParameters colourParameters(Layer layer, int colour, ColourMode mode) {
  int base = layer == Layer::Foreground ? 30 : 40;
  ColourParameters parameters;
  switch (mode) {
    case ColourMode::TrueColour: {
      Rgb rgb = kPcPalette[colour];
      parameters.add(base + 8);
      parameters.add(";2");
      for (int level : {rgb.red, rgb.green, rgb.blue}) {
        parameters.add(";");
        parameters.add(level);
      }
      break;
    }
    case ColourMode::Palette256:
      parameters.add(base + 8);
      parameters.add(";5;");
      parameters.add(kPalette256OfPc[colour]);
      break;
    case ColourMode::Ansi16:
      parameters.add((colour >= 8 ? base + 60 : base) + kAnsiOfPc[colour % 8]);
      break;
    case ColourMode::Ansi8:
      parameters.add(base + kAnsiOfPc[colour % 8]);
      break;
  }
  return parameters;
}

// The parameters of every colour in every mode, worked out once: pens change thousands of
// times a frame.
struct ColourTable {
  std::array<std::array<ColourParameters, 16>, 4> foreground;
  std::array<std::array<ColourParameters, 8>, 4> background;
};

constexpr ColourTable kColours = [] {
  ColourTable table;
  for (ColourMode mode :
       {ColourMode::TrueColour, ColourMode::Palette256, ColourMode::Ansi16, ColourMode::Ansi8}) {
    auto index = static_cast<std::size_t>(mode);
    for (int colour = 0; colour < 16; ++colour) {
      table.foreground[index][colour] = colourParameters(Layer::Foreground, colour, mode);
    }
    for (int colour = 0; colour < 8; ++colour) {
      table.background[index][colour] = colourParameters(Layer::Background, colour, mode);
    }
  }
  return table;
}();

void addColour(SgrWriter& sgr, Layer layer, int colour, ColourMode mode) {
  auto index = static_cast<std::size_t>(mode);
  sgr.add(layer == Layer::Foreground ? kColours.foreground[index][colour].text()
                                     : kColours.background[index][colour].text());
}

// The pen as the terminal sees it. With 8 colours a bright foreground is the base colour in
// bold.
struct Pen {
  int foreground;
  int background;
  bool blink;
  bool bold;
};

Pen penOf(std::uint8_t attribute, ColourMode mode) {
  int foreground = attribute & 0x0F;
  bool bold = mode == ColourMode::Ansi8 && foreground >= 8;
  if (mode == ColourMode::Ansi8) foreground %= 8;
  return {foreground, (attribute >> 4) & 0x07, (attribute & 0x80) != 0, bold};
}

}  // namespace

int palette256EntryOf(int colour) { return kPalette256OfPc[static_cast<std::size_t>(colour)]; }

void appendAttributeChange(std::string& out, std::optional<std::uint8_t> shown, std::uint8_t wanted,
                           ColourMode mode) {
  if (shown == wanted) return;
  Pen to = penOf(wanted, mode);
  SgrWriter sgr(out);
  bool reset = !shown.has_value();
  Pen from{};
  if (!reset) {
    from = penOf(*shown, mode);
    reset = (from.blink && !to.blink) || (from.bold && !to.bold);
  }
  if (reset) sgr.add("0");
  if (to.bold && (reset || !from.bold)) sgr.add("1");
  if (to.blink && (reset || !from.blink)) sgr.add("5");
  if (reset || from.foreground != to.foreground) {
    addColour(sgr, Layer::Foreground, to.foreground, mode);
  }
  if (reset || from.background != to.background) {
    addColour(sgr, Layer::Background, to.background, mode);
  }
  sgr.finish();
}
