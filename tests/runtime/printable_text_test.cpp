#include "runtime/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, ControlCharactersAndInvalidUtf8ShowAsEscapesAndTextStaysAsItIs) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"surface.dat", "surface.dat"},
      {"caf\xc3\xa9 \xe2\x96\x91 \xf0\x9f\x98\x80 \xc2\xa0",
       "caf\xc3\xa9 \xe2\x96\x91 \xf0\x9f\x98\x80 \xc2\xa0"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\r\n\t\x7f", "\\x1B[2J\\x0D\\x0A\\x09\\x7F"},
      {"\x9b"
       "2J\x85",
       "\\x9B2J\\x85"},  // C1 as bytes
      {"\xc2\x9b"
       "2J\xc2\x80\xc2\x9f",
       "\\xC2\\x9B2J\\xC2\\x80\\xC2\\x9F"},                     // C1 in UTF-8
      {"\xc0\xaf \xe0\x80\xaf", "\\xC0\\xAF \\xE0\\x80\\xAF"},  // overlong forms
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},             // past U+10FFFF
      {"\xe2\x96", "\\xE2\\x96"},                               // cut short at the end
      {"\xe2(", "\\xE2("},                                      // cut short by a byte
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xef\xbb\xbf"
       "3",
       "\\xEF\\xBB\\xBF3"},  // a byte-order mark
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printableText(c.bytes), c.shown) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
