#include "platform/terminal/terminfo_entry.h"

#include "platform/terminal/terminfo_sequences.h"

#include <term.h>

#include <string_view>

namespace {

// What tigetstr answers for a name that is no string capability, or with no entry loaded.
const char* const kNoString = reinterpret_cast<const char*>(-1);

// What only shortens frames, or is not understood everywhere (DECSCUSR can show up as text),
// is used only where the terminal's description has it.
bool describedOnly(std::string_view name) {
  for (std::string_view own :
       {"Ss", "hpa", "vpa", "cr", "cud1", "cub1", "cuf1", "cuu1", "el", "ech", "rep"}) {
    if (name == own) return true;
  }
  return false;
}

}  // namespace

const char* terminfoString(const char* name) {
  const char* value = tigetstr(name);
  return value == kNoString ? nullptr : value;
}

bool terminfoFlag(const char* name) { return tigetflag(name) > 0; }

int terminfoNumber(const char* name) { return tigetnum(name); }

const char* terminfoOrXtermCapability(const char* name) {
  if (std::string_view(name) == "bce") return terminfoFlag(name) ? "" : nullptr;
  if (const char* value = terminfoString(name)) return value;
  if (describedOnly(name)) return nullptr;
  return xtermCapability(name);
}
