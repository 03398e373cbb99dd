#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_reading.h"
#include "console/key_source.h"
#include "console/scan_codes.h"

// Keys by name, as the keyboard service delivers them. Ordinary keys carry their character;
// their scan code does not matter to the program, so the helpers leave it 0.
namespace script {

using KeyBatch = std::vector<KeyEvent>;

inline constexpr KeyEvent character(std::uint8_t code) { return {code, 0}; }
inline constexpr KeyEvent extended(std::uint8_t scanCode) { return {0, scanCode}; }
// The grey cursor block of an enhanced keyboard.
inline constexpr KeyEvent grey(std::uint8_t scanCode) { return {0xE0, scanCode}; }

inline constexpr KeyEvent kEnter = character(13);
inline constexpr KeyEvent kBackspace = character(8);
inline constexpr KeyEvent kTab = character(9);
inline constexpr KeyEvent kEscape = character(27);
inline constexpr KeyEvent kCtrlC = character(3);
inline constexpr KeyEvent kCtrlT = character(20);
inline constexpr KeyEvent kCtrlBreak{0, 0};
inline constexpr KeyEvent kF1 = extended(scan_code::kF1);
inline constexpr KeyEvent kHome = extended(scan_code::kHome);
inline constexpr KeyEvent kUp = extended(scan_code::kUp);
inline constexpr KeyEvent kPageUp = extended(scan_code::kPageUp);
inline constexpr KeyEvent kLeft = extended(scan_code::kLeft);
inline constexpr KeyEvent kRight = extended(scan_code::kRight);
inline constexpr KeyEvent kEnd = extended(scan_code::kEnd);
inline constexpr KeyEvent kDown = extended(scan_code::kDown);
inline constexpr KeyEvent kPageDown = extended(scan_code::kPageDown);
inline constexpr KeyEvent kInsert = extended(scan_code::kInsert);
inline constexpr KeyEvent kDelete = extended(scan_code::kDelete);
inline constexpr KeyEvent kCtrlLeft = extended(scan_code::kCtrlLeft);
inline constexpr KeyEvent kCtrlRight = extended(scan_code::kCtrlRight);
inline constexpr KeyEvent kCtrlEnd = extended(scan_code::kCtrlEnd);

// Each character of the text as an ordinary key: "12\r" is 1, 2 and Enter.
inline KeyBatch typed(std::string_view text) {
  KeyBatch batch;
  for (char c : text) batch.push_back(character(static_cast<std::uint8_t>(c)));
  return batch;
}

// The batches one after the other, as one batch.
inline KeyBatch joined(std::initializer_list<KeyBatch> parts) {
  KeyBatch batch;
  for (const KeyBatch& part : parts) batch.insert(batch.end(), part.begin(), part.end());
  return batch;
}

}  // namespace script

// A KeySource that plays a script, for tests.
//
// Console: the keys come in batches. The keys of the current batch are waiting (takeKey,
// keyWaiting); waitForKey moves on to the next batch. A batch thus stands for keys typed or
// pasted before the program looks again, and a batch of one key for slow typing. When the
// script has run out, waitForKey throws Exhausted, so a test never hangs.
//
// Redirected: the bytes of a text as {byte, 0}, then the end of the input; waitForKey
// returns at once.
class ScriptedKeySource final : public KeySource {
 public:
  // Thrown by waitForKey when no batch is left.
  struct Exhausted {};

  // A console whose first batch is waiting at once; with no batches, nothing is waiting.
  explicit ScriptedKeySource(std::vector<script::KeyBatch> batches = {})
      : batches_(std::move(batches)) {
    if (batches_.empty()) batches_.emplace_back();
  }

  static ScriptedKeySource redirected(std::string_view bytes) {
    ScriptedKeySource source({script::typed(bytes)});
    source.console_ = false;
    return source;
  }

  // Adds a batch at the end of the script.
  ScriptedKeySource& then(script::KeyBatch batch) {
    batches_.push_back(std::move(batch));
    return *this;
  }
  // Adds every key as a batch of its own: typed slowly.
  ScriptedKeySource& thenOneByOne(const script::KeyBatch& keys) {
    for (KeyEvent key : keys) batches_.push_back({key});
    return *this;
  }
  // Called after each key is taken, so a test can look at the screen between keys.
  void onTake(std::function<void(KeyEvent)> observer) { onTake_ = std::move(observer); }

  int waits() const { return waits_; }

  const KeyReading& reading() const override {
    return console_ ? keyboardServiceReading() : redirectedByteReading();
  }

  std::optional<KeyEvent> takeKey() override {
    if (!keyWaiting()) return std::nullopt;
    KeyEvent key = batches_[batch_][next_++];
    if (onTake_) onTake_(key);
    return key;
  }

  bool keyWaiting() override { return next_ < batches_[batch_].size(); }

  void waitForKey() override {
    if (!console_) return;
    ++waits_;
    if (batch_ + 1 == batches_.size()) throw Exhausted{};
    ++batch_;
    next_ = 0;
  }

  void discardWaiting() override {
    if (console_) next_ = batches_[batch_].size();
  }

  // A script has no time: keys typed during a pause are the next batch's.
  void pause(std::chrono::milliseconds) override {}

 private:
  std::vector<script::KeyBatch> batches_;
  std::size_t batch_ = 0;
  std::size_t next_ = 0;
  bool console_ = true;
  int waits_ = 0;
  std::function<void(KeyEvent)> onTake_;
};
