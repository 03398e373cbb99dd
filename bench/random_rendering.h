#pragma once

#include <memory>
#include <string_view>

// The renderer drawing random screens of a few pens, glyphs and blanks on an 80 x 25 xterm in
// 24-bit colour: each frame changes some cells at random (now and then nearly all of them),
// moves and shows or hides the cursor, and now and then redraws the window whole. Kept apart
// from the bench's own frame types, which share the renderer's names.
class RandomRendering {
 public:
  explicit RandomRendering(unsigned seed);
  ~RandomRendering();
  RandomRendering(const RandomRendering&) = delete;
  RandomRendering& operator=(const RandomRendering&) = delete;

  // The bytes of the next frame, valid until the next call.
  std::string_view next(int step);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
