#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class KeyReading;

// One key press as the PC keyboard service reports it: the character code (0 for an
// extended key) and the scan code.
struct KeyEvent {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const KeyEvent&) const = default;
};

// Where keys come from: the terminal's key decoder, redirected standard input, or a test's
// script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // How the keyboard reads this source's keys.
  virtual const KeyReading& reading() const = 0;
  // Console: the next waiting key, or nothing at once when none is waiting.
  // Redirected: the next byte as {byte, 0}, or nothing at the end of the input.
  virtual std::optional<KeyEvent> takeKey() = 0;
  // Whether a further key can be taken without waiting.
  virtual bool keyWaiting() = 0;
  // Sleeps until a key may be waiting or the screen must be redrawn (a window resize);
  // returns at once for redirected input. A terminating signal unwinds to main from here.
  virtual void waitForKey() = 0;
  // Throws away every key typed so far.
  virtual void discardWaiting() = 0;
  // Sleeps for the duration whatever is typed meanwhile. A terminating signal unwinds to main
  // from here.
  virtual void pause(std::chrono::milliseconds duration) = 0;
};
