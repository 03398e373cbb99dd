#pragma once

#include <memory>
#include <string_view>

// The renderer drawing the editor's pages, laid out as the tests' model of the editor lays
// them out, on an 80 x 25 xterm in 24-bit colour: the start-up page, then at random cursor
// moves, page turns, jumps to an archive and materials set. Kept apart from the bench's own
// frame types, which share the renderer's names.
class EditorPageRendering {
 public:
  explicit EditorPageRendering(unsigned seed);
  ~EditorPageRendering();
  EditorPageRendering(const EditorPageRendering&) = delete;
  EditorPageRendering& operator=(const EditorPageRendering&) = delete;

  // The bytes of the next frame, valid until the next call.
  std::string_view next();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
