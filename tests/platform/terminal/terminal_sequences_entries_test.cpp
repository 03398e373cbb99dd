#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/terminal/terminfo_sequences.h"
#include "support/loaded_terminfo.h"

// What the terminal's every list is, worked out the long way: terminfo's own tiparm for every
// count and cell.
namespace {

using Lookup = const char* (*)(const char*);

std::string withoutDelays(std::string text) {
  for (std::size_t start = text.find("$<"); start != std::string::npos; start = text.find("$<")) {
    const std::size_t end = text.find('>', start);
    if (end == std::string::npos) break;
    text.erase(start, end + 1 - start);
  }
  return text;
}

std::string byTiparm(const char* format, int first, int second = 0) {
  if (format == nullptr) return {};
  const char* value = tiparm(format, first, second);
  return value == nullptr ? std::string() : withoutDelays(value);
}

void expectCounted(const SequenceList& list, const char* format, int first, int last,
                   const std::string& what) {
  for (int count = first; count <= last; ++count) {
    ASSERT_EQ(list[static_cast<std::size_t>(count)], byTiparm(format, count))
        << what << " " << count;
  }
}

void expectEmpty(const SequenceList& list, int first, int last, const std::string& what) {
  for (int count = first; count <= last; ++count) {
    ASSERT_EQ(list[static_cast<std::size_t>(count)], "") << what << " " << count;
  }
}

std::string repeatAfterCharacter(const char* repeat, int count) {
  const std::string ofX = byTiparm(repeat, 'x', count);
  const std::string ofY = byTiparm(repeat, 'y', count);
  const bool characterFirst = ofX.size() >= 2 && ofX[0] == 'x' && ofY == 'y' + ofX.substr(1);
  return characterFirst ? ofX.substr(1) : std::string();
}

// No move by 0; by 1 the single step where it is shorter; the counted move for the rest.
void expectMoves(const SequenceList& list, Lookup lookup, const char* single, const char* counted,
                 int last, const std::string& what) {
  expectEmpty(list, 0, 0, what + " " + counted);
  const std::string step = lookup(single) == nullptr ? "" : withoutDelays(lookup(single));
  const std::string byOne = byTiparm(lookup(counted), 1);
  const std::string shorter =
      !step.empty() && (byOne.empty() || step.size() < byOne.size()) ? step : byOne;
  EXPECT_EQ(list[1], shorter) << what << " " << single;
  expectCounted(list, lookup(counted), 2, last, what + " " + counted);
}

void expectEveryListAsTiparmHasIt(Lookup lookup, const std::string& what) {
  const TerminalSequences sequences = buildTerminalSequences(lookup);
  expectMoves(sequences.right, lookup, "cuf1", "cuf", kScreenColumns - 1, what);
  expectMoves(sequences.left, lookup, "cub1", "cub", kScreenColumns - 1, what);
  expectMoves(sequences.up, lookup, "cuu1", "cuu", kScreenRows - 1, what);
  expectMoves(sequences.down, lookup, "cud1", "cud", kScreenRows - 1, what);
  expectCounted(sequences.toColumn, lookup("hpa"), 0, kScreenColumns - 1, what + " hpa");
  expectCounted(sequences.toRow, lookup("vpa"), 0, kScreenRows - 1, what + " vpa");
  expectEmpty(sequences.eraseCharacters, 0, 0, what + " ech");
  if (lookup("bce") != nullptr) {
    expectCounted(sequences.eraseCharacters, lookup("ech"), 1, kScreenColumns, what + " ech");
  } else {
    expectEmpty(sequences.eraseCharacters, 1, kScreenColumns, what + " ech");
  }
  expectEmpty(sequences.repeats, 0, 1, what + " rep");
  for (int count = 2; count <= kScreenColumns; ++count) {
    ASSERT_EQ(sequences.repeats[static_cast<std::size_t>(count)],
              repeatAfterCharacter(lookup("rep"), count))
        << what << " rep " << count;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      std::string written;
      sequences.cursorAddresses.appendTo(written, row, column);
      ASSERT_EQ(written, byTiparm(lookup("cup"), row, column))
          << what << " cup " << row << ", " << column;
    }
  }
}

// The loaded entry's strings, and its background erase as a flag.
const char* loadedCapability(const char* name) {
  if (std::string_view(name) == "bce") return tigetflag("bce") > 0 ? "" : nullptr;
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

class EntrySequencesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EntrySequencesTest, EveryListIsTiparmsForEveryCount) {
  LoadedTerminfo entry(GetParam());
  ASSERT_TRUE(entry.loaded()) << GetParam();
  expectEveryListAsTiparmHasIt(loadedCapability, GetParam());
}

INSTANTIATE_TEST_SUITE_P(InstalledEntries, EntrySequencesTest,
                         ::testing::ValuesIn(kInstalledEntries),
                         entryCaseName<::testing::TestParamInfo<const char*>>);

TEST(EntrySequences, XtermFallbackIsTiparmsForEveryCount) {
  expectEveryListAsTiparmHasIt(xtermCapability, "xterm fallback");
}

// Forms that are not fixed text around the count in decimal, or only for some counts.
const char* otherForms(const char* name) {
  const std::string_view capability = name;
  if (capability == "cuf") return "\x1b[%p1%03dC";                   // zero-padded
  if (capability == "cub") return "\x1b[%p1%' '%+%cD";               // character-coded
  if (capability == "cuu") return "\x1b[%p1%{2}%+%dA";               // two more than the count
  if (capability == "cud") return "\x1b[%p1%p1%{10}%/%{1}%=%+%dB";   // one more in the teens
  if (capability == "hpa") return "\x1b[%p1%{10}%/%d%p1%{10}%m%dG";  // tens, then units
  if (capability == "vpa") return "\x1b[%p1%d%?%p1%{20}%=%t;1%;d";   // one row apart
  if (capability == "ech") return "\x1b[%p1%d%?%p1%{30}%=%t;0%;X";   // one count apart
  if (capability == "rep") return "%p1%c\x1b[%p2%{1}%-%d%?%p2%{50}%>%tb%eB%;";  // two ways
  return xtermCapability(name);
}

TEST(EntrySequences, OtherFormsAreTiparmsForEveryCount) {
  expectEveryListAsTiparmHasIt(otherForms, "other forms");
}

}  // namespace
