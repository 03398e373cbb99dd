#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/key_table_peek.h"

[[maybe_unused]] static void PrintTo(const KeyEvent& key, std::ostream* out) {
  *out << "(" << int{key.character} << ", " << std::hex << "0x" << int{key.scanCode} << std::dec
       << ")";
}

namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

const Clock::time_point kStart = Clock::time_point{} + 1h;
constexpr KeyEvent kEscape{27, 0x01};

// The times below are told from the decoder's waits, so that they keep their meaning when a
// wait changes: a tick is the smallest step of the decoder's clock (just before a deadline),
// and "between" lies past the Escape wait but short of the sequence wait.
constexpr Clock::duration kTick{1};
constexpr auto kEscapeWait = KeyDecoder::escapeWait;
constexpr auto kSequenceWait = KeyDecoder::sequenceWait;
constexpr auto kBetweenTheWaits = (kEscapeWait + kSequenceWait) / 2;
constexpr auto kPastBothWaits = 2 * kSequenceWait;
// A key pressed alone comes out within a keystroke's time; a terminal sends a whole sequence
// at once, so its bytes may lag a little more when the line is slow.
static_assert(kEscapeWait < kSequenceWait, "the Escape wait ends first");

KeyEvent extended(std::uint8_t scanCode) { return {0, scanCode}; }
KeyEvent character(std::uint8_t code, std::uint8_t scanCode = 0) { return {code, scanCode}; }
std::string esc(std::string_view rest) { return "\x1b" + std::string(rest); }

KeyDecoder xtermDecoder() {
  static const KeyTable table = xtermKeyTable();
  return KeyDecoder(table, 127);
}

// As the key source does: bytes read until the input was found empty at `now`.
void feedAt(KeyDecoder& decoder, std::string_view bytes, Clock::time_point now) {
  decoder.feed(bytes);
  decoder.noteEmptyInput(now);
}

std::optional<KeyEvent> nextAt(KeyDecoder& decoder, Clock::time_point now) {
  decoder.noteEmptyInput(now);
  return decoder.next();
}

bool readyAt(KeyDecoder& decoder, Clock::time_point now) {
  decoder.noteEmptyInput(now);
  return decoder.hasKey();
}

std::vector<KeyEvent> drain(KeyDecoder& decoder, Clock::time_point now) {
  std::vector<KeyEvent> keys;
  while (auto key = nextAt(decoder, now)) keys.push_back(*key);
  return keys;
}

struct DecodingCase {
  std::string bytes;
  std::vector<KeyEvent> keys;
};

const std::vector<DecodingCase>& decodingCases() {
  static const std::vector<DecodingCase> cases = {
      // The cursor block, in CSI and SS3 forms.
      {esc("[A"), {extended(0x48)}},
      {esc("OA"), {extended(0x48)}},
      {esc("[B"), {extended(0x50)}},
      {esc("OB"), {extended(0x50)}},
      {esc("[C"), {extended(0x4D)}},
      {esc("OC"), {extended(0x4D)}},
      {esc("[D"), {extended(0x4B)}},
      {esc("OD"), {extended(0x4B)}},
      {esc("[H"), {extended(0x47)}},
      {esc("OH"), {extended(0x47)}},
      {esc("[1~"), {extended(0x47)}},
      {esc("[7~"), {extended(0x47)}},
      {esc("[F"), {extended(0x4F)}},
      {esc("OF"), {extended(0x4F)}},
      {esc("[4~"), {extended(0x4F)}},
      {esc("[8~"), {extended(0x4F)}},
      {esc("[5~"), {extended(0x49)}},
      {esc("[6~"), {extended(0x51)}},
      {esc("[2~"), {extended(0x52)}},
      {esc("[3~"), {extended(0x53)}},
      {esc("[E"), {extended(0x4C)}},
      {esc("OE"), {extended(0x4C)}},
      {esc("[G"), {extended(0x4C)}},
      // Function keys: SS3, CSI n ~ and the Linux console's forms.
      {esc("OP"), {extended(0x3B)}},
      {esc("OQ"), {extended(0x3C)}},
      {esc("OR"), {extended(0x3D)}},
      {esc("OS"), {extended(0x3E)}},
      {esc("[[A"), {extended(0x3B)}},
      {esc("[[C"), {extended(0x3D)}},
      {esc("[[E"), {extended(0x3F)}},
      {esc("[11~"), {extended(0x3B)}},
      {esc("[14~"), {extended(0x3E)}},
      {esc("[15~"), {extended(0x3F)}},
      {esc("[17~"), {extended(0x40)}},
      {esc("[18~"), {extended(0x41)}},
      {esc("[19~"), {extended(0x42)}},
      {esc("[20~"), {extended(0x43)}},
      {esc("[21~"), {extended(0x44)}},
      {esc("[23~"), {extended(0x85)}},
      {esc("[24~"), {extended(0x86)}},
      // The modifier parameter: 2 Shift, 3 Alt, 5 Ctrl.
      {esc("[1;5D"), {extended(0x73)}},
      {esc("[1;5C"), {extended(0x74)}},
      {esc("[1;5F"), {extended(0x75)}},
      {esc("[1;5H"), {extended(0x77)}},
      {esc("[5;5~"), {extended(0x84)}},
      {esc("[6;5~"), {extended(0x76)}},
      {esc("[1;2A"), {extended(0x48)}},
      {esc("[1;2D"), {extended(0x4B)}},
      {esc("[1;5A"), {extended(0x8D)}},
      {esc("[1;3A"), {extended(0x98)}},
      {esc("[3;5~"), {extended(0x93)}},
      {esc("[2;3~"), {extended(0xA2)}},
      {esc("[1;2P"), {extended(0x54)}},
      {esc("[1;5P"), {extended(0x5E)}},
      {esc("[1;3P"), {extended(0x68)}},
      {esc("[1;2S"), {extended(0x57)}},
      {esc("[15;2~"), {extended(0x58)}},
      {esc("[21;2~"), {extended(0x5D)}},
      {esc("[17;5~"), {extended(0x63)}},
      {esc("[21;3~"), {extended(0x71)}},
      {esc("[23;2~"), {extended(0x87)}},
      {esc("[24;2~"), {extended(0x88)}},
      {esc("[23;5~"), {extended(0x89)}},
      {esc("[24;5~"), {extended(0x8A)}},
      {esc("[23;3~"), {extended(0x8B)}},
      {esc("[24;3~"), {extended(0x8C)}},
      {esc("[Z"), {extended(0x0F)}},
      // Escape then a key: Alt with it.
      {esc("a"), {extended(0x1E)}},
      {esc("q"), {extended(0x10)}},
      {esc("p"), {extended(0x19)}},
      {esc("l"), {extended(0x26)}},
      {esc("z"), {extended(0x2C)}},
      {esc("m"), {extended(0x32)}},
      {esc("Q"), {extended(0x10)}},
      {esc("1"), {extended(0x78)}},
      {esc("9"), {extended(0x80)}},
      {esc("0"), {extended(0x81)}},
      {esc("-"), {extended(0x82)}},
      {esc("="), {extended(0x83)}},
      {esc("\r"), {extended(0x1C)}},
      // The keypad in application mode.
      {esc("OM"), {character(13, 0x1C)}},
      {esc("Op"), {character('0')}},
      // Single bytes.
      {"\x7f", {character(8, 0x0E)}},
      {"\b", {character(8, 0x0E)}},
      {"\r", {character(13, 0x1C)}},
      {"\n", {character(10, 0x24)}},
      {"\t", {character(9, 0x0F)}},
      {"\x03", {character(3, 0x2E)}},
      {"\x13", {character(19, 0x1F)}},
      {"\x11", {character(17, 0x10)}},
      {"\x1a", {character(26, 0x2C)}},
      {"\x1c", {character(28)}},
      {"\x1d", {character(29)}},
      {std::string(1, '\0'), {extended(0x03)}},
      {"a", {character('a', 0x1E)}},
      {"A", {character('A', 0x1E)}},
      {"5", {character('5', 0x06)}},
      {" ", {character(' ', 0x39)}},
      {"~", {character('~')}},
      // UTF-8: the code page 437 byte, or nothing.
      {"é", {character(0x82)}},
      {"ñ", {character(0xA4)}},
      {"£", {character(0x9C)}},
      {"ß", {character(0xE1)}},
      {"░", {character(0xB0)}},
      {"\u00A0", {character(0xFF)}},
      {"€x", {character('x', 0x2D)}},
      {"😀x", {character('x', 0x2D)}},
      {"\xffx", {character('x', 0x2D)}},
      {"\xc3(", {character('(')}},
      {"\xc0\xafx", {character('x', 0x2D)}},
      {"\x80x", {character('x', 0x2D)}},
      {"\xed\xa0\x80x", {character('x', 0x2D)}},
      {"\xe9t", {character('t', 0x14)}},
      // C1 CSI and SS3, raw or UTF-8 encoded, as ESC [ and ESC O.
      {"\x9b"
       "15~",
       {extended(0x3F)}},
      {"\xc2\x9b"
       "15~",
       {extended(0x3F)}},
      {"\x9b"
       "A",
       {extended(0x48)}},
      {"\xc2\x9b"
       "1;5D",
       {extended(0x73)}},
      {"\x8f"
       "P",
       {extended(0x3B)}},
      {"\xc2\x8f"
       "S",
       {extended(0x3E)}},
      {"\x9b"
       "[A",
       {extended(0x3B)}},
      {"\x9b"
       "200~x",
       {character('x', 0x2D)}},
      {"\xc2\x9b"
       "M !!x",
       {character('x', 0x2D)}},
      {"\x8f"
       "zx",
       {character('x', 0x2D)}},
      {"\x9b"
       "1;\x01",
       {character(1, 0x1E)}},
      {esc("[1;") + "\x9b"
                    "B",
       {extended(0x50)}},
      // Other high bytes as before: 9Bh within a character, C2h before another byte, ST.
      {"\xe2\x9b\x84"
       "5",
       {character('5', 0x06)}},
      {"\xc2\x9c"
       "5",
       {character('5', 0x06)}},
      {"\x9c"
       "5",
       {character('5', 0x06)}},
      {"\xc2"
       "5",
       {character('5', 0x06)}},
      // Sequences without a key are swallowed whole.
      {esc("[200~x"), {character('x', 0x2D)}},
      {esc("[201~x"), {character('x', 0x2D)}},
      {esc("[Ix"), {character('x', 0x2D)}},
      {esc("[Ox"), {character('x', 0x2D)}},
      {esc("[<0;10;5Mx"), {character('x', 0x2D)}},
      {esc("[<0;10;5mx"), {character('x', 0x2D)}},
      {esc("[M !!x"), {character('x', 0x2D)}},
      {esc("[1;9Ax"), {character('x', 0x2D)}},
      {esc("[1;6Cx"), {character('x', 0x2D)}},
      {esc("[99~x"), {character('x', 0x2D)}},
      {esc("Ozx"), {character('x', 0x2D)}},
      {esc("[?1;2cx"), {character('x', 0x2D)}},
      {esc("[[Zx"), {character('x', 0x2D)}},
      {esc(esc("[Ax")), {character('x', 0x2D)}},
      // A sequence broken off by a byte that cannot belong to it.
      {esc("[1;\x01"), {character(1, 0x1E)}},
      {esc("[1;") + esc("[B"), {extended(0x50)}},
      // Keys in a row.
      {"ab" + esc("[A") + "c",
       {character('a', 0x1E), character('b', 0x30), extended(0x48), character('c', 0x2E)}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEveryKnownFormAtOnceAndSplitAtEveryByte) {
  for (const DecodingCase& decodingCase : decodingCases()) {
    const std::string& bytes = decodingCase.bytes;
    for (std::size_t split = 0; split < bytes.size(); ++split) {
      SCOPED_TRACE(testing::PrintToString(bytes) + " split at " + std::to_string(split));
      KeyDecoder decoder = xtermDecoder();
      feedAt(decoder, std::string_view(bytes).substr(0, split), kStart);
      std::vector<KeyEvent> keys = drain(decoder, kStart);
      feedAt(decoder, std::string_view(bytes).substr(split), kStart + kTick);
      std::vector<KeyEvent> rest = drain(decoder, kStart + kTick);
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_EQ(keys, decodingCase.keys);
      EXPECT_EQ(decoder.deadline(), std::nullopt);
    }
  }
}

// Alt with a key that has a PC Alt code, with or without Shift: NUL and that code.
TEST(KeyDecoder, AltCombinationsGiveTheirPcAltScanCodes) {
  const DecodingCase cases[] = {
      {esc("]"), {extended(0x1B)}},    {esc("}"), {extended(0x1B)}},  {esc(";"), {extended(0x27)}},
      {esc(":"), {extended(0x27)}},    {esc("'"), {extended(0x28)}},  {esc("\""), {extended(0x28)}},
      {esc("`"), {extended(0x29)}},    {esc("~"), {extended(0x29)}},  {esc("\\"), {extended(0x2B)}},
      {esc("|"), {extended(0x2B)}},    {esc(","), {extended(0x33)}},  {esc("<"), {extended(0x33)}},
      {esc("."), {extended(0x34)}},    {esc(">"), {extended(0x34)}},  {esc("/"), {extended(0x35)}},
      {esc("?"), {extended(0x35)}},    {esc("{"), {extended(0x1A)}},  {esc("!"), {extended(0x78)}},
      {esc("+"), {extended(0x83)}},    {esc("\r"), {extended(0x1C)}}, {esc("\t"), {extended(0xA5)}},
      {esc("\x7f"), {extended(0x0E)}}, {esc("\b"), {extended(0x0E)}},
  };
  for (const DecodingCase& altCase : cases) {
    SCOPED_TRACE(testing::PrintToString(altCase.bytes));
    KeyDecoder decoder = xtermDecoder();
    EXPECT_EQ(drain(decoder, kStart + kPastBothWaits), std::vector<KeyEvent>{});
    feedAt(decoder, altCase.bytes, kStart);
    EXPECT_EQ(drain(decoder, kStart), altCase.keys);
  }
  // Alt+[ and Alt+O begin the CSI and SS3 forms: they are known once nothing follows.
  for (auto [bytes, code] : {std::pair{esc("["), 0x1A}, std::pair{esc("O"), 0x18}}) {
    KeyDecoder decoder = xtermDecoder();
    feedAt(decoder, bytes, kStart);
    EXPECT_EQ(nextAt(decoder, kStart + kSequenceWait - kTick), std::nullopt);
    EXPECT_EQ(drain(decoder, kStart + kSequenceWait),
              std::vector<KeyEvent>{extended(static_cast<std::uint8_t>(code))});
  }
}

// The bytes of one stream read in two parts, however long apart, as long as the input was
// never found empty between them: the same keys as read at once.
TEST(KeyDecoder, ReadBoundaryAnywhereWithTimePassingDecodesTheSame) {
  std::string stream;
  std::vector<KeyEvent> expected;
  for (const DecodingCase& decodingCase : decodingCases()) {
    stream += decodingCase.bytes;
    expected.insert(expected.end(), decodingCase.keys.begin(), decodingCase.keys.end());
  }
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    KeyDecoder decoder = xtermDecoder();
    std::vector<KeyEvent> keys;
    for (std::string_view part :
         {std::string_view(stream).substr(0, split), std::string_view(stream).substr(split)}) {
      decoder.feed(part);
      while (auto key = decoder.next()) keys.push_back(*key);
    }
    std::vector<KeyEvent> rest = drain(decoder, kStart + kPastBothWaits);
    keys.insert(keys.end(), rest.begin(), rest.end());
    ASSERT_EQ(keys, expected);
  }
}

TEST(KeyDecoder, LoneEscapeIsTheEscapeKeyOnlyAfterTheWait) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, "\x1b", kStart);
  EXPECT_FALSE(readyAt(decoder, kStart));
  EXPECT_EQ(nextAt(decoder, kStart + kEscapeWait - kTick), std::nullopt);
  EXPECT_EQ(decoder.deadline(), kStart + kEscapeWait);
  EXPECT_EQ(nextAt(decoder, kStart + kEscapeWait), kEscape);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  EXPECT_EQ(nextAt(decoder, kStart + kPastBothWaits), std::nullopt);
}

TEST(KeyDecoder, EscapeThenAKeyIsAltWithItUnlessTheWaitEndedBetween) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, "\x1b", kStart);
  feedAt(decoder, "x", kStart + kEscapeWait - kTick);
  EXPECT_EQ(drain(decoder, kStart + kPastBothWaits), std::vector<KeyEvent>{extended(0x2D)});

  feedAt(decoder, "\x1b", kStart);
  EXPECT_EQ(nextAt(decoder, kStart + kEscapeWait), kEscape);
  feedAt(decoder, "x", kStart + kEscapeWait);
  EXPECT_EQ(drain(decoder, kStart + kEscapeWait), std::vector<KeyEvent>{character('x', 0x2D)});
}

// The wait is over, but the input was not found empty again before the rest came.
TEST(KeyDecoder, BytesFedLateStillCompleteASequenceNotYetSettled) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, "\x1b", kStart);
  feedAt(decoder, "[A", kStart + kPastBothWaits);
  EXPECT_EQ(drain(decoder, kStart + kPastBothWaits), std::vector<KeyEvent>{extended(0x48)});
}

TEST(KeyDecoder, EscapeTwiceIsTwoEscapesUnlessASequenceFollows) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, "\x1b\x1b", kStart);
  EXPECT_FALSE(readyAt(decoder, kStart + kEscapeWait - kTick));
  EXPECT_EQ(drain(decoder, kStart + kPastBothWaits), (std::vector<KeyEvent>{kEscape, kEscape}));

  feedAt(decoder, esc(esc("x")), kStart);
  EXPECT_EQ(drain(decoder, kStart), (std::vector<KeyEvent>{kEscape, extended(0x2D)}));
}

TEST(KeyDecoder, BegunSequenceWaitsLongerThenIsDroppedWhole) {
  ASSERT_LT(kEscapeWait, kSequenceWait);
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, esc("["), kStart);
  EXPECT_EQ(nextAt(decoder, kStart + kBetweenTheWaits), std::nullopt);
  feedAt(decoder, "A", kStart + kBetweenTheWaits + kTick);
  EXPECT_EQ(nextAt(decoder, kStart + kBetweenTheWaits + kTick), extended(0x48));

  for (std::string begun : {esc("[1;"), esc("O1"), esc(esc("[")), std::string("\xe2\x96")}) {
    SCOPED_TRACE(testing::PrintToString(begun));
    feedAt(decoder, begun, kStart);
    EXPECT_EQ(nextAt(decoder, kStart + kBetweenTheWaits), std::nullopt);
    EXPECT_EQ(nextAt(decoder, kStart + kSequenceWait - kTick), std::nullopt);
    EXPECT_EQ(decoder.deadline(), kStart + kSequenceWait);
    EXPECT_EQ(nextAt(decoder, kStart + kSequenceWait), std::nullopt);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    feedAt(decoder, "\x91x", kStart + kSequenceWait);  // a continuation byte alone is invalid
    EXPECT_EQ(drain(decoder, kStart + kSequenceWait), std::vector<KeyEvent>{character('x', 0x2D)});
  }
}

TEST(KeyDecoder, ResetForgetsDecodedKeysAndTheBegunSequence) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, "ab" + esc("[1"), kStart);
  decoder.reset();
  EXPECT_FALSE(decoder.hasKey());
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  feedAt(decoder, "A", kStart);
  EXPECT_EQ(drain(decoder, kStart), std::vector<KeyEvent>{character('A', 0x1E)});
}

TEST(KeyDecoder, BackspaceIsTheTerminalsEraseCharacter) {
  KeyDecoder decoder(xtermKeyTable(), 8);
  feedAt(decoder, "\b\x7f", kStart);
  EXPECT_EQ(drain(decoder, kStart),
            (std::vector<KeyEvent>{character(8, 0x0E), character(127, 0x0E)}));
}

TEST(KeyDecoder, KeysBeyondTheRoomAreLost) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, std::string(KeyDecoder::keyCapacity - 1, 'a'), kStart);
  EXPECT_EQ(decoder.room(), 1u);
  feedAt(decoder, "bc", kStart);
  EXPECT_EQ(decoder.room(), 0u);
  std::vector<KeyEvent> keys = drain(decoder, kStart);
  ASSERT_EQ(keys.size(), KeyDecoder::keyCapacity);
  EXPECT_EQ(keys.back(), character('b', 0x30));
}

TEST(KeyDecoder, OverlongSequenceIsSwallowedWhole) {
  constexpr std::size_t capacity = KeyDecoder::sequenceCapacity;
  for (std::size_t length : {capacity - 3, capacity - 2, 3 * capacity}) {
    const std::string parameters(length, '1');
    for (std::string overlong : {esc("[") + parameters + "~", esc("[") + parameters + ";5D",
                                 esc("O") + parameters + "P", esc(esc("[")) + parameters + "A",
                                 "\x9b" + parameters + "~", "\xc2\x8f" + parameters + "P"}) {
      SCOPED_TRACE(testing::PrintToString(overlong));
      KeyDecoder decoder = xtermDecoder();
      feedAt(decoder, overlong.substr(0, overlong.size() - 1), kStart);
      EXPECT_EQ(decoder.deadline(), kStart + kSequenceWait) << "waits for its final byte";
      feedAt(decoder, overlong.substr(overlong.size() - 1) + "x", kStart);
      EXPECT_EQ(drain(decoder, kStart), std::vector<KeyEvent>{character('x', 0x2D)});
      EXPECT_EQ(decoder.deadline(), std::nullopt);
    }
  }
}

// Extended keys the decoder can make: Ctrl+2 and the table's.
std::set<std::uint8_t> producibleScanCodes(const KeyTable& table) {
  std::set<std::uint8_t> codes{0x03};
  for (const KeyBinding& binding : KeyTablePeek::bindings(table)) {
    if (binding.key.character == 0) codes.insert(binding.key.scanCode);
  }
  return codes;
}

TEST(KeyDecoder, ArbitraryBytesAndTimesAlwaysSettleIntoKnownKeys) {
  const std::string alphabet =
      std::string("\x1b\x1b\x1b\x1b[[[O;;~~0123456789ABCDEFHPQRSZM<$?ax\r\x7f\x03 ") +
      std::string(1, '\0') + "\xc3\xa9\xe2\x96\x91\xf0\x9f\x98\x80\xff\x80\x9b\x8f\xc2";
  const std::set<std::uint8_t> producible = producibleScanCodes(xtermKeyTable());
  std::mt19937 random(20240611);
  auto below = [&random](int limit) {
    return std::uniform_int_distribution<int>(0, limit - 1)(random);
  };
  for (int round = 0; round < 300; ++round) {
    KeyDecoder decoder = xtermDecoder();
    Clock::time_point now = kStart;
    std::vector<KeyEvent> keys;
    for (int step = 0; step < 40; ++step) {
      if (below(2) == 0) {
        std::string chunk;
        for (int count = 1 + below(8); count > 0; --count) {
          chunk += alphabet[below(static_cast<int>(alphabet.size()))];
        }
        feedAt(decoder, chunk, now);
      } else if (auto key = nextAt(decoder, now)) {
        keys.push_back(*key);
      }
      const int longStep = static_cast<int>(kPastBothWaits / 1ms);
      now += std::chrono::milliseconds(below(3) == 0 ? below(longStep) : below(5));
    }
    now += kPastBothWaits;
    for (KeyEvent key : drain(decoder, now)) keys.push_back(key);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    for (KeyEvent key : keys) {
      if (key.character == 0) {
        EXPECT_TRUE(producible.contains(key.scanCode)) << int{key.scanCode};
      }
    }
    // Enter is part of no sequence: it ends the dropping of a late rest, if one was stalled.
    feedAt(decoder, "\rz", now);
    EXPECT_EQ(drain(decoder, now),
              (std::vector<KeyEvent>{character(13, 0x1C), character('z', 0x2C)}));
  }
}

// A sequence split on a slow link: its head read, the input found empty, the rest `gap` later.
struct StalledSplit {
  std::string sequence;
  std::vector<KeyEvent> keys;  // read at once
};

const std::vector<StalledSplit>& stalledSplits() {
  static const std::vector<StalledSplit> splits = {
      {esc("[6~"), {extended(0x51)}},   {esc("[5~"), {extended(0x49)}},
      {esc("[2~"), {extended(0x52)}},   {esc("[3~"), {extended(0x53)}},
      {esc("[1;5D"), {extended(0x73)}}, {esc("[15;2~"), {extended(0x58)}},
      {esc("OP"), {extended(0x3B)}},    {esc("OH"), {extended(0x47)}},
      {esc("[[A"), {extended(0x3B)}},   {esc(esc("[A")), {}},  // Alt+Up: no code
  };
  return splits;
}

std::vector<KeyEvent> keysOfSplit(std::string_view head, std::string_view rest,
                                  Clock::duration gap) {
  KeyDecoder decoder = xtermDecoder();
  feedAt(decoder, head, kStart);
  std::vector<KeyEvent> keys = drain(decoder, kStart + gap);
  feedAt(decoder, rest, kStart + gap);
  std::vector<KeyEvent> late = drain(decoder, kStart + gap);
  keys.insert(keys.end(), late.begin(), late.end());
  // Whatever came of it, the decoder is back to plain keys.
  feedAt(decoder, "x", kStart + gap);
  EXPECT_EQ(drain(decoder, kStart + gap), std::vector<KeyEvent>{character('x', 0x2D)});
  return keys;
}

// A sequence as sent: the 7-bit form of the table, or with its ESC [ or ESC O written as the
// C1 introducer, raw or UTF-8 encoded.
struct SentForm {
  std::string sequence;
  std::size_t introducerLength;
  bool aloneIsAlt;  // ESC [ and ESC O alone are Alt with [ and O; a C1 introducer is no key
};

std::vector<SentForm> sentForms(const std::string& sevenBit) {
  if (sevenBit[1] == '\x1b') return {{sevenBit, 3, false}};
  const std::string c1 = sevenBit[1] == '[' ? "\x9b" : "\x8f";
  const std::string rest = sevenBit.substr(2);
  return {{sevenBit, 2, true}, {c1 + rest, 1, false}, {"\xc2" + c1 + rest, 2, false}};
}

// Every split point after the introducer, with gaps around the wait: the key when the rest
// comes in time, else nothing typed at all (a bare ESC [ or ESC O is Alt with it), however
// late the rest comes.
TEST(KeyDecoder, SequenceStalledPastTheWaitIsDroppedWithItsLateRest) {
  const Clock::duration gaps[] = {KeyDecoder::escapeWait, KeyDecoder::sequenceWait - kTick,
                                  KeyDecoder::sequenceWait, KeyDecoder::sequenceWait + kTick,
                                  100 * KeyDecoder::sequenceWait};
  for (const StalledSplit& split : stalledSplits()) {
    for (const SentForm& form : sentForms(split.sequence)) {
      for (std::size_t at = form.introducerLength; at < form.sequence.size(); ++at) {
        const std::string head = form.sequence.substr(0, at);
        const std::string rest = form.sequence.substr(at);
        for (Clock::duration gap : gaps) {
          SCOPED_TRACE(testing::PrintToString(head) + " then " + testing::PrintToString(rest) +
                       " after " + std::to_string(std::chrono::nanoseconds(gap).count()) + " ns");
          std::vector<KeyEvent> expected;
          if (gap < KeyDecoder::sequenceWait) {
            expected = split.keys;
          } else if (at == form.introducerLength && form.aloneIsAlt) {
            expected = {extended(head[1] == '[' ? 0x1A : 0x18)};
          }
          EXPECT_EQ(keysOfSplit(head, rest, gap), expected);
        }
      }
    }
  }
}

// C2h alone is an incomplete character, dropped once the wait is over: what follows is read
// afresh, and 9Bh then begins a sequence of its own.
TEST(KeyDecoder, C2StalledBeforeTheC1IntroducerIsDroppedAlone) {
  for (Clock::duration gap : {KeyDecoder::sequenceWait, 100 * KeyDecoder::sequenceWait}) {
    EXPECT_EQ(keysOfSplit("\xc2",
                          "\x9b"
                          "6~",
                          gap),
              std::vector<KeyEvent>{extended(0x51)});
  }
}

// Split right after the ESC: the key while the shorter wait lasts, then Escape, and what
// comes after it is typed.
TEST(KeyDecoder, SequenceSplitAfterItsEscapeIsEscapeOnceItsWaitIsOver) {
  for (const StalledSplit& split : stalledSplits()) {
    SCOPED_TRACE(testing::PrintToString(split.sequence));
    const std::string rest = split.sequence.substr(1);
    EXPECT_EQ(keysOfSplit("\x1b", rest, KeyDecoder::escapeWait - kTick), split.keys);
    KeyDecoder decoder = xtermDecoder();
    feedAt(decoder, rest, kStart);
    std::vector<KeyEvent> typed{kEscape};
    for (KeyEvent key : drain(decoder, kStart + 100 * KeyDecoder::sequenceWait)) {
      typed.push_back(key);
    }
    EXPECT_EQ(keysOfSplit("\x1b", rest, KeyDecoder::escapeWait), typed);
  }
}

// The late rest may come in pieces, and ends at its final byte or at a byte that cannot be
// part of it, which is a key of its own.
TEST(KeyDecoder, LateRestOfAStalledSequenceEndsAtItsFinalByteOrAtAKey) {
  KeyDecoder decoder = xtermDecoder();
  const Clock::time_point late = kStart + KeyDecoder::sequenceWait;
  feedAt(decoder, esc("[1"), kStart);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{});
  for (std::string_view piece : {"5", ";", "2"}) {
    feedAt(decoder, piece, late);
    EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{});
  }
  feedAt(decoder, "~3", late);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{character('3', 0x04)});

  feedAt(decoder, esc("[2;"), kStart);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{});
  feedAt(decoder, "5\r5", late);
  EXPECT_EQ(drain(decoder, late),
            (std::vector<KeyEvent>{character(13, 0x1C), character('5', 0x06)}));

  feedAt(decoder, esc("O"), kStart);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{extended(0x18)});
  feedAt(decoder, "Sa" + esc("[A"), late);
  EXPECT_EQ(drain(decoder, late), (std::vector<KeyEvent>{character('a', 0x1E), extended(0x48)}));

  feedAt(decoder, esc("[1;"), kStart);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{});
  decoder.reset();
  feedAt(decoder, "5", late);
  EXPECT_EQ(drain(decoder, late), std::vector<KeyEvent>{character('5', 0x06)});
}

}  // namespace
