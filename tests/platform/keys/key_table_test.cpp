#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_table.h"
#include "platform/terminal/terminfo_entry.h"
#include "support/key_table_peek.h"
#include "support/loaded_terminfo.h"

namespace {

using Clock = KeyDecoder::Clock;

std::optional<KeyEvent> decodeWith(const KeyTable& table, std::string_view bytes) {
  KeyDecoder decoder(table, 127);
  Clock::time_point start{};
  decoder.feed(bytes);
  decoder.noteEmptyInput(start);
  decoder.noteEmptyInput(start + std::chrono::seconds(1));
  return decoder.next();
}

// Each sequence with its character and scan code, in the order they were added.
std::vector<std::tuple<std::string, int, int>> bindingsOf(const KeyTable& table) {
  std::vector<std::tuple<std::string, int, int>> bindings;
  for (const KeyBinding& binding : KeyTablePeek::bindings(table)) {
    bindings.emplace_back(binding.bytes, binding.key.character, binding.key.scanCode);
  }
  return bindings;
}

// A VT52 sends ESC A for Up and ESC P for F1, which the xterm forms take for Alt+A and Alt+P.
TEST(TerminalKeyTable, TerminfoKeyStringsComeBeforeTheXtermForms) {
  const KeyTable xterm = xtermKeyTable();
  EXPECT_EQ(decodeWith(xterm,
                       "\x1b"
                       "A"),
            (KeyEvent{0, 0x1E}));
  LoadedTerminfo vt52("vt52");
  ASSERT_TRUE(vt52.loaded());
  const KeyTable table = terminalKeyTable(terminfoString);
  EXPECT_EQ(decodeWith(table,
                       "\x1b"
                       "A"),
            (KeyEvent{0, 0x48}));
  EXPECT_EQ(decodeWith(table, "\x1bP"), (KeyEvent{0, 0x3B}));
  EXPECT_EQ(decodeWith(table, "\x1b?r"), (KeyEvent{0, 0x4C}));
  // The xterm forms stay.
  EXPECT_EQ(decodeWith(table, "\x1b[1;5D"), (KeyEvent{0, 0x73}));
}

class InstalledEntryKeyTable : public ::testing::TestWithParam<const char*> {};

// Repeats are left out, and only repeats: every xterm form stays bound, to the entry's own key
// where the entry sends the same bytes.
TEST_P(InstalledEntryKeyTable, EachSequenceOnceAndEveryXtermFormThere) {
  LoadedTerminfo entry(GetParam());
  ASSERT_TRUE(entry.loaded()) << GetParam();
  const KeyTable table = terminalKeyTable(terminfoString);
  std::set<std::string> sequences;
  for (const KeyBinding& binding : KeyTablePeek::bindings(table)) {
    EXPECT_TRUE(sequences.emplace(binding.bytes).second) << GetParam() << " " << binding.bytes;
  }
  // An empty view of the tables would pass the loops.
  ASSERT_EQ(sequences.count("\x1b[A"), 1u) << GetParam() << ": Up's xterm form";
  const KeyTable xterm = xtermKeyTable();
  for (const KeyBinding& binding : KeyTablePeek::bindings(xterm)) {
    EXPECT_EQ(sequences.count(std::string(binding.bytes)), 1u)
        << GetParam() << " " << binding.bytes;
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, InstalledEntryKeyTable, ::testing::ValuesIn(kInstalledEntries),
                         entryCaseName<::testing::TestParamInfo<const char*>>);

TEST(TerminalKeyTable, WithoutTerminfoIsTheXtermForms) {
  TERMINAL* loaded = set_curterm(nullptr);
  EXPECT_EQ(bindingsOf(terminalKeyTable(terminfoString)), bindingsOf(xtermKeyTable()));
  set_curterm(loaded);
}

}  // namespace
