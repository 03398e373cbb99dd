#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names a parameterized case by what it prints as, so that a listing or a failure reads as
// the case: "3_1_2" for the fourth case, printed "1,2". The index keeps the names apart; a
// run of characters a test name cannot hold becomes one '_'.
struct CaseName {
  template <typename Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    std::string name = std::to_string(info.index);
    bool gap = true;
    for (char c : testing::PrintToString(info.param)) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        if (gap) name += '_';
        name += c;
        gap = false;
      } else {
        gap = true;
      }
    }
    return name;
  }
};

// For cases that carry a name of their own.
struct OwnName {
  template <typename Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return std::string(info.param.name);
  }
};
