#pragma once

#include <fcntl.h>
#include <unistd.h>

// Last: term.h defines macros with everyday names.
#include <term.h>

// Loads a terminfo entry for the test and puts back whatever was loaded before.
class LoadedTerminfo {
 public:
  explicit LoadedTerminfo(const char* name) : previous_(cur_term) {
    int nullDevice = open("/dev/null", O_WRONLY);
    int error = 0;
    loaded_ = setupterm(name, nullDevice, &error) == 0;  // 0: loaded
    close(nullDevice);
  }
  ~LoadedTerminfo() {
    if (loaded_) del_curterm(cur_term);
    set_curterm(previous_);
  }
  LoadedTerminfo(const LoadedTerminfo&) = delete;
  LoadedTerminfo& operator=(const LoadedTerminfo&) = delete;

  bool loaded() const { return loaded_; }

 private:
  TERMINAL* previous_;
  bool loaded_ = false;
};
