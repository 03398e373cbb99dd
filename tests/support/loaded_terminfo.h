#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

// Last: term.h defines macros with everyday names.
#include <term.h>

// Loads a terminfo entry for the test and puts back whatever was loaded before.
class LoadedTerminfo {
 public:
  explicit LoadedTerminfo(const char* name) : previous_(set_curterm(nullptr)) {
    int nullDevice = open("/dev/null", O_WRONLY);
    int error = 0;
    loaded_ = setupterm(name, nullDevice, &error) == 0;  // 0: loaded
    close(nullDevice);
  }
  ~LoadedTerminfo() {
    TERMINAL* loaded = set_curterm(previous_);
    if (loaded_) del_curterm(loaded);
  }
  LoadedTerminfo(const LoadedTerminfo&) = delete;
  LoadedTerminfo& operator=(const LoadedTerminfo&) = delete;

  bool loaded() const { return loaded_; }

 private:
  TERMINAL* previous_;
  bool loaded_ = false;
};

// Entries installed wherever the tests run, of every family the program meets.
inline constexpr const char* kInstalledEntries[] = {"xterm-256color", "xterm",
                                                    "screen",         "screen-256color",
                                                    "tmux-256color",  "linux",
                                                    "vt100",          "vt52",
                                                    "rxvt",           "rxvt-unicode-256color"};

// A test's name for the entry its case loads.
template <typename ParamInfo>
std::string entryCaseName(const ParamInfo& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}
