#include "platform/terminal/built_in_terminals.h"

#include <string_view>

#include "runtime/printable_text.h"

namespace {

// The names these terminals give TERM, and their terminfo entries' names, up to the first
// '-' ("foot-direct", "st-256color"); kitty and ghostty put "xterm-" before theirs.
constexpr std::string_view kXtermDialectFamilies[] = {
    "alacritty", "foot",  "wezterm", "st",     "stterm", "kitty",  "ghostty",   "contour",   "rio",
    "konsole",   "gnome", "vte",     "mintty", "iterm",  "iterm2", "iTerm.app", "iTerm2.app"};

// What only shortens frames and some of them lack, going by their terminfo entries: st's,
// konsole's and gnome's have no repeat, iTerm2's no erase of characters, and kitty's no bce,
// so that an erase may show the terminal's own background rather than the cells' colour.
// The cursor's shape stays: konsole's and iTerm2's entries leave it out, but a terminal that
// does not know the sequence ignores it.
constexpr std::string_view kNotCommon[] = {"rep", "ech", "bce", "el"};

bool ofXtermDialectFamily(std::string_view name) {
  if (name.starts_with("xterm-")) name.remove_prefix(std::string_view("xterm-").size());
  const std::string_view family = name.substr(0, name.find('-'));
  for (std::string_view known : kXtermDialectFamilies) {
    if (family == known) return true;
  }
  return false;
}

// What the name's "-16color" or "-256color" says terminfo would.
int coloursNamed(std::string_view name, int otherwise) {
  if (name.ends_with("-256color")) return 256;
  return name.ends_with("-16color") ? 16 : otherwise;
}

}  // namespace

std::optional<BuiltInTerminal> builtInTerminal(const char* term) {
  if (term == nullptr || *term == '\0') return BuiltInTerminal{xtermCapability, 8};
  const std::string_view name = term;
  // Every one of them shows the 256-colour palette.
  if (ofXtermDialectFamily(name)) {
    return BuiltInTerminal{commonXtermCapability, coloursNamed(name, 256)};
  }
  if (name.starts_with("xterm")) return BuiltInTerminal{xtermCapability, coloursNamed(name, 8)};
  return std::nullopt;
}

const char* commonXtermCapability(const char* name) {
  for (std::string_view lacking : kNotCommon) {
    if (lacking == name) return nullptr;
  }
  return xtermCapability(name);
}

std::string missingEntryRefusal(const char* term) {
  return "TERM=" + printableText(term) +
         " has no terminfo entry: install ncurses-term (Debian's package of further entries),"
         " or, for an xterm-compatible terminal, run with TERM=xterm-256color";
}
