#include "platform/keys/key_table.h"

#include <cstdint>
#include <string>

#include "console/scan_codes.h"

namespace {

constexpr char kEscape = '\x1b';
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

KeyEvent extended(std::uint8_t scanCode) { return {0, scanCode}; }

// FNV-1a.
std::size_t hashOf(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (char byte : bytes) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 16777619u;
  return hash;
}

using PcKey = scan_code::KeyCodes;
using namespace scan_code::key;
using scan_code::kShiftTab;

// The xterm modifier parameter: 2 Shift, 3 Alt, 5 Ctrl. Other combinations have no PC code.
void addModified(KeyTableBuilder& table, const std::string& prefix, char final, PcKey key) {
  struct Modified {
    char parameter;
    std::uint8_t code;
  };
  for (Modified form :
       {Modified{'2', key.shift}, Modified{'3', key.alt}, Modified{'5', key.ctrl}}) {
    if (form.code != 0) table.add(prefix + ';' + form.parameter + final, extended(form.code));
  }
}

void addCursorKeys(KeyTableBuilder& table) {
  struct LetterKey {
    char final;
    PcKey key;
  };
  for (LetterKey letter :
       {LetterKey{'A', kUp}, LetterKey{'B', kDown}, LetterKey{'C', kRight}, LetterKey{'D', kLeft},
        LetterKey{'E', kKeypadCenter}, LetterKey{'F', kEnd}, LetterKey{'H', kHome}}) {
    table.add(kCsi + letter.final, extended(letter.key.plain));
    table.add(kSs3 + letter.final, extended(letter.key.plain));
    addModified(table, kCsi + '1', letter.final, letter.key);
  }
  table.add(kCsi + 'G', extended(kKeypadCenter.plain));
  table.add(kCsi + 'Z', extended(kShiftTab));
}

void addTildeKeys(KeyTableBuilder& table) {
  struct TildeKey {
    int number;
    PcKey key;
  };
  const TildeKey keys[] = {{1, kHome},
                           {2, kInsert},
                           {3, kDelete},
                           {4, kEnd},
                           {5, kPageUp},
                           {6, kPageDown},
                           {7, kHome},
                           {8, kEnd},
                           {11, functionKey(1)},
                           {12, functionKey(2)},
                           {13, functionKey(3)},
                           {14, functionKey(4)},
                           {15, functionKey(5)},
                           {17, functionKey(6)},
                           {18, functionKey(7)},
                           {19, functionKey(8)},
                           {20, functionKey(9)},
                           {21, functionKey(10)},
                           {23, functionKey(11)},
                           {24, functionKey(12)}};
  for (const TildeKey& tilde : keys) {
    std::string prefix = kCsi + std::to_string(tilde.number);
    table.add(prefix + '~', extended(tilde.key.plain));
    addModified(table, prefix, '~', tilde.key);
  }
}

void addFunctionKeyLetters(KeyTableBuilder& table) {
  const std::string ss3Letters = "PQRS";
  for (int index = 0; index < 4; ++index) {
    PcKey key = functionKey(index + 1);
    table.add(kSs3 + ss3Letters[index], extended(key.plain));
    addModified(table, kCsi + '1', ss3Letters[index], key);
  }
  // The Linux console: F1-F5 as CSI [ A-E.
  for (int index = 0; index < 5; ++index) {
    table.add(kCsi + '[' + static_cast<char>('A' + index), extended(functionKey(index + 1).plain));
  }
}

// The keypad in application mode, in case the terminal was left in it.
void addApplicationKeypad(KeyTableBuilder& table) {
  table.add(kSs3 + 'M', {13, scan_code::kEnterKey});
  const std::string finals = "jklmnoXpqrstuvwxy";
  const std::string characters = "*+,-./=0123456789";
  for (std::size_t index = 0; index < finals.size(); ++index) {
    table.add(kSs3 + finals[index], {static_cast<std::uint8_t>(characters[index]), 0});
  }
}

// Escape then a key is that key with Alt. ESC O and ESC [ are left out: they begin the SS3
// and CSI forms (the decoder settles them alone as Alt+O and Alt+[). ESC ESC stays two
// Escapes: a terminal sends the same for Escape typed twice.
void addAltKeys(KeyTableBuilder& table) {
  auto addAlt = [&table](char typed, std::uint8_t code) {
    if (typed != 'O' && typed != '[') table.add(std::string{kEscape, typed}, extended(code));
  };
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    addAlt(letter, scan_code::letterKey(letter));
    addAlt(static_cast<char>(letter - 'a' + 'A'), scan_code::letterKey(letter));
  }
  for (std::size_t index = 0; index < scan_code::kDigitRow.size(); ++index) {
    auto code = static_cast<std::uint8_t>(scan_code::kAltDigitRowBase + index);
    addAlt(scan_code::kDigitRow[index], code);
    addAlt(scan_code::kShiftedDigitRow[index], code);
  }
  for (scan_code::PunctuationKey key : scan_code::kAltPunctuation) {
    addAlt(key.plain, key.altCode);
    addAlt(key.shifted, key.altCode);
  }
  addAlt('\r', scan_code::kEnterKey);
  addAlt('\t', scan_code::kAltTab);
  addAlt('\b', scan_code::kBackspaceKey);
  addAlt('\x7f', scan_code::kBackspaceKey);
}

void addTerminfoString(KeyTableBuilder& table, KeyStringLookup lookup, const std::string& name,
                       std::uint8_t code) {
  if (code == 0) return;
  const char* value = lookup(name.c_str());
  if (value == nullptr) return;
  std::string_view bytes(value);
  // Only escape sequences: single bytes are the decoder's own business.
  if (bytes.size() >= 2 && bytes[0] == kEscape) table.add(bytes, extended(code));
}

void addTerminfoKeys(KeyTableBuilder& table, KeyStringLookup lookup) {
  struct Named {
    const char* name;
    std::uint8_t code;
  };
  for (Named key :
       {Named{"kcuu1", kUp.plain}, Named{"kcud1", kDown.plain}, Named{"kcub1", kLeft.plain},
        Named{"kcuf1", kRight.plain}, Named{"khome", kHome.plain}, Named{"kend", kEnd.plain},
        Named{"kpp", kPageUp.plain}, Named{"knp", kPageDown.plain}, Named{"kich1", kInsert.plain},
        Named{"kdch1", kDelete.plain}, Named{"kb2", kKeypadCenter.plain},
        Named{"kcbt", kShiftTab}}) {
    addTerminfoString(table, lookup, key.name, key.code);
  }
  for (int number = 1; number <= 12; ++number) {
    addTerminfoString(table, lookup, "kf" + std::to_string(number), functionKey(number).plain);
  }
  // The modified forms: kLFT is Shift+Left, kLFT5 Ctrl+Left, kLFT3 Alt+Left, and so on.
  struct Modifiable {
    const char* name;
    PcKey key;
  };
  for (Modifiable key : {Modifiable{"LFT", kLeft}, Modifiable{"RIT", kRight}, Modifiable{"UP", kUp},
                         Modifiable{"DN", kDown}, Modifiable{"HOM", kHome}, Modifiable{"END", kEnd},
                         Modifiable{"PRV", kPageUp}, Modifiable{"NXT", kPageDown},
                         Modifiable{"IC", kInsert}, Modifiable{"DC", kDelete}}) {
    std::string name = std::string("k") + key.name;
    addTerminfoString(table, lookup, name, key.key.shift);
    addTerminfoString(table, lookup, name + '5', key.key.ctrl);
    addTerminfoString(table, lookup, name + '3', key.key.alt);
  }
}

void addXtermKeys(KeyTableBuilder& table) {
  addCursorKeys(table);
  addTildeKeys(table);
  addFunctionKeyLetters(table);
  addApplicationKeypad(table);
  addAltKeys(table);
}

}  // namespace

// Room for the xterm forms and a terminfo entry's keys, so that building the table leaves no
// outgrown buffers behind.
KeyTable::KeyTable() {
  text_.reserve(2048);
  entries_.reserve(320);
}

void KeyTable::append(std::string_view bytes, KeyEvent key) {
  entries_.push_back(
      {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint16_t>(bytes.size()), key});
  text_ += bytes;
}

KeyMatch KeyTable::match(std::string_view input) const {
  KeyMatch result;
  for (const Entry& entry : entries_) {
    const KeyBinding binding = bindingOf(entry);
    if (input.starts_with(binding.bytes)) {
      if (!result.complete || binding.bytes.size() > result.complete->bytes.size()) {
        result.complete = binding;
      }
    } else if (binding.bytes.starts_with(input)) {
      result.extendable = true;
    }
  }
  return result;
}

KeyBinding KeyTable::bindingOf(const Entry& entry) const {
  return {std::string_view(text_).substr(entry.start, entry.length), entry.key};
}

// A table past the slots' count takes its further sequences unchecked; a repeat among them is
// never matched, the first binding winning there too.
void KeyTableBuilder::add(std::string_view bytes, KeyEvent key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t probe = 0, slot = hashOf(bytes) & mask; probe < slots_.size();
       ++probe, slot = (slot + 1) & mask) {
    if (slots_[slot] == 0) {
      slots_[slot] = static_cast<std::uint16_t>(table_.entries_.size() + 1);
      break;
    }
    if (table_.bindingOf(table_.entries_[slots_[slot] - 1]).bytes == bytes) return;
  }
  table_.append(bytes, key);
}

KeyTable xtermKeyTable() {
  KeyTableBuilder table;
  addXtermKeys(table);
  return table.take();
}

KeyTable terminalKeyTable(KeyStringLookup lookup) {
  KeyTableBuilder table;
  addTerminfoKeys(table, lookup);
  addXtermKeys(table);
  return table.take();
}
