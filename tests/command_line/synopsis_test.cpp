// The options are described once, in the arguments unit; the usage lines of --help, the
// README's and the manual page's synopses are written by hand, so this checks that all three
// name the same options.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "command_line/arguments.h"
#include "support/source_file.h"

namespace {

using Names = std::set<std::string>;

// The text from the first `from` on up to the next `to`; empty when `from` is missing.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  start += from.size();
  return text.substr(start, text.find(to, start) - start);
}

// Every "--word" and "-c" standing on its own or after '[', '|' or '('.
Names optionsNamed(const std::string& text) {
  static const std::regex option(R"((^|[\s\[|(])(--?[A-Za-z][A-Za-z-]*))");
  Names names;
  for (std::sregex_iterator match(text.begin(), text.end(), option), end; match != end; ++match) {
    names.insert((*match)[2]);
  }
  return names;
}

// The options those names stand for, by their long names: a synopsis may name an option by
// either of its names. A name that stands for no option is kept as it was written.
Names optionsMeant(const Names& names) {
  Names meant;
  for (const std::string& name : names) {
    std::string option = name;
    for (const OptionDescription& known : optionDescriptions()) {
      if (name == std::string("--") + known.longName ||
          (known.shortName != 0 && name == std::string{'-', known.shortName})) {
        option = std::string("--") + known.longName;
      }
    }
    meant.insert(option);
  }
  return meant;
}

Names tableOptions() {
  Names names;
  for (const OptionDescription& option : optionDescriptions()) {
    names.insert(std::string("--") + option.longName);
  }
  return names;
}

TEST(Synopsis, TheHelpTheReadmeAndTheManualPageNameEveryOptionAndNoOther) {
  const Names expected = tableOptions();
  const std::string usage = usageText();
  EXPECT_EQ(optionsMeant(optionsNamed(usage.substr(0, usage.find("\n\n")))), expected)
      << "--help:\n"
      << usage;

  const std::string readme = between(sourceFileText("README.md"), "## Options\n\n```\n", "```");
  EXPECT_EQ(optionsMeant(optionsNamed(readme)), expected) << "README.md, ## Options:\n" << readme;

  std::string manual = between(sourceFileText("surface.1"), ".SH SYNOPSIS\n", "\n.SH ");
  std::erase(manual, '\\');  // roff writes a dash as "\-"
  EXPECT_EQ(optionsMeant(optionsNamed(manual)), expected) << "surface.1, SYNOPSIS:\n" << manual;
}

}  // namespace
