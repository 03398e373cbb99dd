#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "console/key_reading.h"
#include "console/key_source.h"

// Keys from a redirected standard input: its bytes, untranslated, read in large blocks. The
// platform gives the read of a block and the look at an ending.
class BlockKeySource : public KeySource {
 public:
  const KeyReading& reading() const final { return redirectedByteReading(); }
  // Waits for the input when none is buffered (a pipe may be slow); nothing at its end. A read
  // that fails raises a RunError ("Device I/O error", with the system's reason).
  std::optional<KeyEvent> takeKey() final;
  bool keyWaiting() final { return next_ < end_; }
  void waitForKey() final {}
  // The input's bytes are not typed keys that could be thrown away: they are all kept.
  void discardWaiting() final {}

 protected:
  BlockKeySource();
  ~BlockKeySource() override = default;

 private:
  // Ends the program when an ending (a terminating signal, the console closing) is waiting.
  virtual void endOnWaitingEnding() = 0;
  // Reads the next bytes of the input into `block`, waiting for them; how many, 0 at its end.
  virtual std::size_t readBlock(std::span<char> block) = 0;

  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};
