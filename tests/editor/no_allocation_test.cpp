// The key loop allocates nothing: every key, the go-to prompt and the help screen included,
// and the frames drawn for a terminal, run on fixed buffers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "console/keyboard.h"
#include "console/scripted_key_source.h"
#include "console/text_screen.h"
#include "editor/surface.h"
#include "platform/io/posix_file_system.h"
#include "platform/render/frame_renderer.h"
#include "platform/terminal/terminfo_sequences.h"
#include "support/temp_directory.h"

#if defined(__SANITIZE_ADDRESS__)
#define SURFACE_COUNTS_ALLOCATIONS 0  // the sanitizer owns operator new
#else
#define SURFACE_COUNTS_ALLOCATIONS 1
#endif

namespace {
bool counting = false;
int allocations = 0;
}  // namespace

#if SURFACE_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace {

// Renders every frame as the terminal display would, so its buffers are in the count too.
class RenderingDisplay final : public ScreenDisplay {
 public:
  void present(const ScreenFrame& frame) override { bytes += renderer.render(frame).size(); }
  void ringBell() override {}
  DisplayCapabilities capabilities{ColourMode::TrueColour, GlyphMode::Utf8,
                                   buildTerminalSequences(xtermCapability)};
  FrameRenderer renderer{capabilities};
  std::size_t bytes = 0;
};

}  // namespace

TEST(KeyLoop, AllocatesNothingWhileKeysAreHandled) {
  if (!SURFACE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ASan";
  using namespace script;
  TempDirectory directory{TempDirectory::Use::Entered};
  RenderingDisplay display;
  TextScreen screen(display);
  KeyBatch keys = joined({{kRight, kDown, kPageDown, kLeft, kUp, kPageUp, kEnd, kHome},
                          typed("`1234567890-=[] 5 "),
                          {kF1},
                          typed("7"),
                          {kF1, kEscape},
                          typed("g1x"),
                          {kEnter},
                          typed("g2.5"),
                          {kBackspace, kHome, kInsert},
                          typed("1"),
                          {kEnter},
                          typed("g"),
                          {kEnter},
                          typed("3"),
                          {kEnter},
                          typed("G"),
                          {kEnter},
                          typed("~+{}")});
  ScriptedKeySource source;
  source.thenOneByOne(keys);
  Keyboard keyboard(screen, source);
  PosixFileSystem files;
  Editor editor(screen, keyboard, files);
  std::size_t taken = 0;
  source.onTake([&](KeyEvent) { counting = ++taken > 0; });
  try {
    editor.run();
  } catch (const ScriptedKeySource::Exhausted&) {
  }
  counting = false;
  EXPECT_EQ(taken, keys.size());
  EXPECT_GT(display.bytes, 0u);
  EXPECT_EQ(allocations, 0);
}
