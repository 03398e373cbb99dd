#include "random_rendering.h"

#include <array>
#include <random>

#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_sequences.h"

struct RandomRendering::State {
  DisplayCapabilities capabilities{ColourMode::TrueColour, GlyphMode::Utf8,
                                   buildTerminalSequences(xtermCapability)};
  FrameRenderer renderer{capabilities};
  std::mt19937 random;
  CellBuffer cells{};

  explicit State(unsigned seed) : random(seed) {
    for (std::size_t offset = 0; offset < cells.size(); offset += 2) {
      cells[offset] = ' ';
      cells[offset + 1] = 0x07;
    }
  }

  void change(int count) {
    constexpr std::array<std::uint8_t, 6> kAttributes{0x07, 0x13, 0x20, 0x71, 0x1E, 0x8F};
    // The blank stands twice, so about a third of the changed cells become blank.
    constexpr std::array<std::uint8_t, 6> kCharacters{' ', ' ', 'a', '7', 0xC4, 0xDB};
    for (int change = 0; change < count; ++change) {
      const auto cell = static_cast<std::size_t>(random() % (kScreenRows * kScreenColumns));
      cells[cell * 2] = kCharacters[random() % kCharacters.size()];
      cells[cell * 2 + 1] = kAttributes[random() % kAttributes.size()];
    }
  }
};

RandomRendering::RandomRendering(unsigned seed) : state_(std::make_unique<State>(seed)) {}

RandomRendering::~RandomRendering() = default;

std::string_view RandomRendering::next(int step) {
  State& state = *state_;
  state.change(std::uniform_int_distribution<int>(0, step % 10 == 0 ? 2000 : 60)(state.random));
  if (state.random() % 15 == 0) state.renderer.forgetShown();
  // Braces evaluate their items from left to right, which keeps the order of these draws fixed.
  const ScreenFrame frame{
      state.cells, state.random() % 3 == 0,
      state.random() % 2 == 0 ? CursorShape::BottomLine : CursorShape::LowerHalf,
      static_cast<int>(state.random() % kScreenRows) + 1,
      static_cast<int>(state.random() % kScreenColumns) + 1};
  return state.renderer.render(frame);
}
