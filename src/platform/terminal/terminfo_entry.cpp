#include "platform/terminal/terminfo_entry.h"

#include <term.h>

#include <cstring>

namespace {

// The names of one kind of capability: terminfo's own for the standard ones, which come first
// in the entry's array of that kind, then the entry's for its extended ones.
struct CapabilityNames {
  const char* const* standard;
  int standardCount;
  const char* const* extended;
  int extendedCount;
};

// Most names share their first letter with many others ("k" begins a third of them), so the
// second is compared before calling strcmp.
bool sameName(const char* candidate, const char* name) {
  return candidate[0] == name[0] && candidate[1] == name[1] && std::strcmp(candidate, name) == 0;
}

int indexAmong(const char* const* names, int count, const char* name) {
  for (int index = 0; index < count; ++index) {
    if (sameName(names[index], name)) return index;
  }
  return -1;
}

// The capability's place in the entry's array of its kind, or -1.
int indexOf(const CapabilityNames& names, const char* name) {
  const int standard = indexAmong(names.standard, names.standardCount, name);
  if (standard >= 0) return standard;
  const int extended = indexAmong(names.extended, names.extendedCount, name);
  return extended < 0 ? -1 : names.standardCount + extended;
}

// The entry's extended names are those of its flags, then its numbers, then its strings.
CapabilityNames flagNames(const TERMTYPE& entry) {
  return {boolnames, entry.num_Booleans - entry.ext_Booleans, entry.ext_Names,
          entry.ext_Booleans};
}

CapabilityNames numberNames(const TERMTYPE& entry) {
  return {numnames, entry.num_Numbers - entry.ext_Numbers, entry.ext_Names + entry.ext_Booleans,
          entry.ext_Numbers};
}

CapabilityNames stringNames(const TERMTYPE& entry) {
  return {strnames, entry.num_Strings - entry.ext_Strings,
          entry.ext_Names + entry.ext_Booleans + entry.ext_Numbers, entry.ext_Strings};
}

}  // namespace

const char* terminfoString(const char* name) {
  if (cur_term == nullptr) return nullptr;
  const TERMTYPE& entry = cur_term->type;
  const int index = indexOf(stringNames(entry), name);
  return index < 0 ? nullptr : entry.Strings[index];
}

bool terminfoFlag(const char* name) {
  if (cur_term == nullptr) return false;
  const TERMTYPE& entry = cur_term->type;
  const int index = indexOf(flagNames(entry), name);
  return index >= 0 && entry.Booleans[index] > 0;
}

int terminfoNumber(const char* name) {
  if (cur_term == nullptr) return -1;
  const TERMTYPE& entry = cur_term->type;
  const int index = indexOf(numberNames(entry), name);
  return index < 0 ? -1 : entry.Numbers[index];
}
