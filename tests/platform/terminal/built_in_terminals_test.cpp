#include "platform/terminal/built_in_terminals.h"

#include <gtest/gtest.h>

namespace {

enum class Kind { Refused, Xterm, Common };

struct NameCase {
  const char* term;  // nullptr: unset
  Kind kind;
  int colours;  // when drawn on
};

// Names as terminals set them and as their entries are called, and names that only look alike.
TEST(BuiltInTerminals, TheNameChoosesTheSequencesAndColours) {
  const NameCase cases[] = {
      {nullptr, Kind::Xterm, 8},
      {"", Kind::Xterm, 8},
      {"xterm", Kind::Xterm, 8},
      {"xterm-16color", Kind::Xterm, 16},
      {"xterm-no-such-variant-256color", Kind::Xterm, 256},
      {"xterm-kitty", Kind::Common, 256},
      {"xterm-ghostty", Kind::Common, 256},
      {"alacritty", Kind::Common, 256},
      {"foot-direct", Kind::Common, 256},
      {"st", Kind::Common, 256},
      {"st-16color", Kind::Common, 16},
      {"stterm-256color", Kind::Common, 256},
      {"gnome-256color", Kind::Common, 256},
      {"iTerm.app", Kind::Common, 256},
      {"stv52", Kind::Refused, 0},
      {"screen-256color", Kind::Refused, 0},
      {"alacrittyx", Kind::Refused, 0},
      {"vt100", Kind::Refused, 0},
  };
  for (const NameCase& name : cases) {
    SCOPED_TRACE(name.term ? name.term : "(unset)");
    const std::optional<BuiltInTerminal> builtIn = builtInTerminal(name.term);
    ASSERT_EQ(builtIn.has_value(), name.kind != Kind::Refused);
    if (!builtIn) continue;
    EXPECT_EQ(builtIn->capabilities,
              name.kind == Kind::Common ? commonXtermCapability : xtermCapability);
    EXPECT_EQ(builtIn->colours, name.colours);
  }
}

}  // namespace
