#include "command_line/arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using Kind = Command::Kind;

// The words parsed, kept as long as the command that points into them. getopt_long reorders
// what it is given, so each parse gets its own copy.
class Parsed {
 public:
  explicit Parsed(std::vector<std::string> words) : words_(std::move(words)) {
    words_.insert(words_.begin(), "surface");
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    command = parseArguments(static_cast<int>(words_.size()), pointers_.data());
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  Command command;

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  Kind kind;
  const char* dumpFile = "surface.dat";
  const char* listing = nullptr;
  bool verbose = false;
  bool viewOnly = false;
  std::vector<std::string> directories = {};
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

std::string orNone(const char* text) { return text == nullptr ? "(none)" : text; }

const ParseCase kParseCases[] = {
    {"NoArguments", {}, Kind::Edit},
    {"View", {"--view"}, Kind::Edit, "surface.dat", nullptr, false, true},
    {"ViewInADirectory",
     {"--view", "-C", "mod"},
     Kind::Edit,
     "surface.dat",
     nullptr,
     false,
     true,
     {"mod"}},
    {"DirectoryJoined", {"-Cmod"}, Kind::Edit, "surface.dat", nullptr, false, false, {"mod"}},
    {"DirectoryLong",
     {"--directory=mod"},
     Kind::Edit,
     "surface.dat",
     nullptr,
     false,
     false,
     {"mod"}},
    {"DirectoryLongApart",
     {"--directory", "mod"},
     Kind::Edit,
     "surface.dat",
     nullptr,
     false,
     false,
     {"mod"}},
    {"DirectoryAbbreviated",
     {"--dir=mod"},
     Kind::Edit,
     "surface.dat",
     nullptr,
     false,
     false,
     {"mod"}},
    {"DirectoriesInTurn",
     {"-C", "a", "--directory=b", "-C/c"},
     Kind::Edit,
     "surface.dat",
     nullptr,
     false,
     false,
     {"a", "b", "/c"}},
    {"Help", {"--help"}, Kind::Help},
    {"ShortHelp", {"-h"}, Kind::Help},
    {"Version", {"--version"}, Kind::Version},
    // The first of --help and --version answers whatever else the line holds.
    {"HelpFirst", {"--help", "--dump", "a", "b", "--frob"}, Kind::Help},
    {"HelpLast", {"--frob", "--dump", "--load", "x", "y", "-v", "--help"}, Kind::Help},
    {"HelpAfterAnOperand", {"x", "-h"}, Kind::Help},
    {"VersionBeforeHelp", {"--version", "--help"}, Kind::Version},
    {"HelpBeforeVersion", {"-h", "--vers"}, Kind::Help},
    {"HelpAsTheDirectory",
     {"-C", "--help", "--dump"},
     Kind::Dump,
     "surface.dat",
     nullptr,
     false,
     false,
     {"--help"}},
    {"Dump", {"--dump"}, Kind::Dump},
    {"DumpOfAFile", {"--dump", "a.dat"}, Kind::Dump, "a.dat"},
    {"DumpOfAFileJoined", {"--dump=a.dat"}, Kind::Dump, "a.dat"},
    {"DumpOfStandardInput", {"--dump", "-"}, Kind::Dump, "-"},
    {"DumpOfAFileBeforeTheOption", {"a.dat", "--dump"}, Kind::Dump, "a.dat"},
    {"DumpOfAFileNamedLikeAnOption", {"--dump", "--", "--help"}, Kind::Dump, "--help"},
    {"DumpInADirectory",
     {"-C", "mod", "--dump", "x"},
     Kind::Dump,
     "x",
     nullptr,
     false,
     false,
     {"mod"}},
    {"DumpAbbreviated", {"--du"}, Kind::Dump},
    {"Picture", {"--picture"}, Kind::Picture},
    {"PictureOfStandardInputJoined", {"--picture=-"}, Kind::Picture, "-"},
    {"PictureInADirectory",
     {"-C", "mod", "--picture", "x"},
     Kind::Picture,
     "x",
     nullptr,
     false,
     false,
     {"mod"}},
    {"Load", {"--load"}, Kind::Load},
    {"LoadVerbose", {"--load", "-v"}, Kind::Load, "surface.dat", nullptr, true},
    {"LoadOfAListingVerbose",
     {"--load", "in.txt", "--verbose"},
     Kind::Load,
     "surface.dat",
     "in.txt",
     true},
    {"LoadOfAListingJoined", {"--load=in.txt"}, Kind::Load, "surface.dat", "in.txt"},
    {"LoadOfStandardInput", {"-v", "--load", "-"}, Kind::Load, "surface.dat", "-", true},
};

class Parsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parsing, GivesTheModeAndWhatItWorksOn) {
  const ParseCase& expected = GetParam();
  Parsed parsed(expected.arguments);
  const Command& command = parsed.command;
  EXPECT_EQ(command.kind, expected.kind) << command.mistake;
  EXPECT_STREQ(command.dumpFile, expected.dumpFile);
  EXPECT_EQ(orNone(command.listing), orNone(expected.listing));
  EXPECT_EQ(command.verbose, expected.verbose);
  EXPECT_EQ(command.viewOnly, expected.viewOnly);
  EXPECT_EQ(std::vector<std::string>(command.directories.begin(), command.directories.end()),
            expected.directories);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Parsing, ::testing::ValuesIn(kParseCases), OwnName());

struct MistakeCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* mistake;
};

void PrintTo(const MistakeCase& c, std::ostream* out) { *out << c.name; }

// Each says what was wrong for the mode the arguments were meant for.
const MistakeCase kMistakeCases[] = {
    {"AFileName", {"foo.dat"}, "unexpected argument 'foo.dat': the editor takes no file name"},
    {"UnknownLongOption", {"--frob"}, "unrecognised option '--frob'"},
    {"UnknownShortOption", {"-q"}, "unrecognised option '-q'"},
    {"UnknownShortOptionInAGroup", {"--load", "-vq"}, "unrecognised option '-q'"},
    {"AmbiguousAbbreviation",
     {"--d"},
     "option '--d' is ambiguous; possibilities: '--directory' '--dump'"},
    {"AmbiguousAbbreviationOfThree",
     {"--v=x"},
     "option '--v=x' is ambiguous; possibilities: '--verbose' '--version' '--view'"},
    {"AnUnknownWordWithAValue", {"--frob=x"}, "unrecognised option '--frob=x'"},
    {"AValueForAnOptionWithout", {"--help=x"}, "option '--help' takes no value"},
    {"AValueForALongOnlyOption", {"--view=yes"}, "option '--view' takes no value"},
    {"DirectoryMissing", {"-C"}, "option '-C' (--directory) needs a directory name"},
    {"DirectoryMissingLong", {"--directory"}, "option '-C' (--directory) needs a directory name"},
    {"DirectoryEmpty", {"-C", "", "--dump"}, "option '-C' (--directory) needs a directory name"},
    {"DirectoryEmptyLong", {"--directory="}, "option '-C' (--directory) needs a directory name"},
    {"DumpOfAnEmptyName", {"--dump", ""}, "option '--dump' needs a file name"},
    {"DumpOfAnEmptyNameJoined", {"--dump="}, "option '--dump' needs a file name"},
    {"LoadOfAnEmptyName", {"--load", ""}, "option '--load' needs a file name"},
    {"LoadOfAnEmptyNameJoined", {"--load=", "-v"}, "option '--load' needs a file name"},
    {"DumpOfTwoFiles", {"--dump", "a", "b"}, "unexpected argument 'b': --dump lists one FILE"},
    {"DumpOfAFileGivenTwice", {"--dump=a", "b"}, "unexpected argument 'b': --dump lists one FILE"},
    {"DumpAndLoad", {"--load", "--dump"}, "--load and --dump cannot be given together"},
    {"PictureOfTwoFiles",
     {"--picture", "a", "b"},
     "unexpected argument 'b': --picture draws one FILE"},
    {"PictureAndDump", {"--picture", "--dump"}, "--picture and --dump cannot be given together"},
    {"LoadOfAnUnknownOption", {"--load", "-q"}, "unrecognised option '-q'"},
    {"LoadOfTwoListings",
     {"--load", "a", "-v", "b"},
     "unexpected argument 'b': --load applies one LISTING"},
    {"VerboseWithoutLoad", {"-v"}, "-v (--verbose) goes with --load, not with the editor"},
    {"VerboseWithDump", {"--dump", "-v"}, "-v (--verbose) goes with --load, not with --dump"},
    {"ViewWithDump", {"--view", "--dump"}, "--view goes with the editor, not with --dump"},
    {"ViewWithLoad", {"--load", "--view"}, "--view goes with the editor, not with --load"},
};

class Refusing : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(Refusing, SaysWhatWasWrong) {
  Parsed parsed(GetParam().arguments);
  const Command& command = parsed.command;
  EXPECT_EQ(command.kind, Kind::Mistake);
  EXPECT_TRUE(command.mistake.starts_with(GetParam().mistake)) << command.mistake;
}

INSTANTIATE_TEST_SUITE_P(Arguments, Refusing, ::testing::ValuesIn(kMistakeCases), OwnName());

TEST(Usage, FitsInEightyColumnsAndDescribesEveryOption) {
  const std::string usage = usageText();
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  for (const OptionDescription& option : optionDescriptions()) {
    std::string title = std::string("\n  --") + option.longName;
    if (option.shortName != 0)
      title = std::string("\n  -") + option.shortName + ", --" + option.longName;
    EXPECT_NE(usage.find(title), std::string::npos) << title;
  }
}

}  // namespace
