#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "console/key_reading.h"
#include "console/key_source.h"

// Keys from a redirected standard input: its bytes, untranslated, read in large blocks.
class RedirectedKeySource : public KeySource {
 public:
  explicit RedirectedKeySource(int descriptor);

  const KeyReading& reading() const override { return redirectedByteReading(); }
  // Waits for the input when none is buffered (a pipe may be slow); nothing at its end. A read
  // that fails raises a RunError ("Device I/O error", with the system's reason).
  std::optional<KeyEvent> takeKey() override;
  bool keyWaiting() override { return next_ < end_; }
  void waitForKey() override {}
  // The input's bytes are not typed keys that could be thrown away: they are all kept.
  void discardWaiting() override {}
  void pause(std::chrono::milliseconds duration) override;

 private:
  bool refill();

  int descriptor_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};
