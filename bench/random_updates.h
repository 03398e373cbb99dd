#pragma once

#include <random>
#include <string>
#include <vector>

#include "screen_frame.h"

class EmulatedScreen;

// One screen update: the screen before, the bytes, and the screen they leave.
struct RandomUpdate {
  ScreenFrame before;
  std::string bytes;
  ScreenFrame after;
};

// Short updates made at random of the sequences the least bytes are counted over (moves,
// SGR changes in either form, characters, repeats, erases, the cursor's look), each on a
// screen drawn at random the same way, in the emulator the bench reads screens from. None
// scrolls, and none has a repeat that writes a cell showing something else afterwards.
class RandomUpdates {
 public:
  RandomUpdates(unsigned seed, int rows, int columns);

  RandomUpdate next();

 private:
  struct Repeat {
    std::size_t at;  // where the character it repeats is in the bytes
    int cells;
  };

  std::string drawSequences(EmulatedScreen& screen, int count, std::vector<Repeat>* repeats);
  std::string sequence(int row, int column, std::vector<Repeat>* repeats, std::size_t offset);
  std::string sgr();
  std::string move(int row, int column);
  std::string characters(int row, int column, bool repeated, std::vector<Repeat>* repeats,
                         std::size_t offset);
  std::string erase();
  std::string cursorLook();
  bool repeatsShowAfterwards(const std::string& screen, const RandomUpdate& sample,
                             const std::vector<Repeat>& repeats) const;
  int pick(int count);

  std::mt19937 random_;
  int rows_;
  int columns_;
  Pen pen_;
  bool waitingToWrap_ = false;  // after a write into the last column
  bool mustMove_ = false;       // after an erase, or a write that would scroll next
};
