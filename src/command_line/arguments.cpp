#include "command_line/arguments.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "runtime/printable_text.h"
#include "surface_data/table_geometry.h"

namespace {

using Operand = OptionDescription::Operand;

// Long options without a short name are told apart by values no character has.
enum LongOnly : int { kDump = 256, kLoad, kView, kVersion, kPicture };

struct KnownOption {
  OptionDescription description;
  int value;  // what getopt_long gives for it
};

constexpr std::array<KnownOption, 8> kOptions = {{
    {{"dump", 0, Operand::Optional, "FILE",
      "list FILE (default surface.dat; - is standard input)\n"
      "as text, one '<tile> <material>' line a tile; FILE is\n"
      "only read\n"},
     kDump},
    {{"picture", 0, Operand::Optional, "FILE",
      "draw FILE, read as by --dump, as an SVG image of\n"
      "every tile coloured by its material\n"},
     kPicture},
    {{"load", 0, Operand::Optional, "LISTING",
      "apply such a listing (default standard input) to\n"
      "surface.dat, writing only the tiles that change\n"},
     kLoad},
    {{"verbose", 'v', Operand::None, nullptr, "with --load: tell how many tiles changed\n"}, 'v'},
    {{"view", 0, Operand::None, nullptr,
      "the editor without writing: surface.dat must exist,\n"
      "and a material key only rings the bell\n"},
     kView},
    {{"directory", 'C', Operand::Required, "DIR",
      "work in DIR: on DIR/surface.dat, with FILE and LISTING\n"
      "named from there\n"},
     'C'},
    {{"help", 'h', Operand::None, nullptr, "show this help\n"}, 'h'},
    {{"version", 0, Operand::None, nullptr, "show the version and the licence\n"}, kVersion},
}};

constexpr const char* kShortOptions = ":C:hv";  // ':' first: a missing DIR is told apart

constexpr const char* kUsageLines =
    "Usage: surface [-C DIR] [--view]\n"
    "  or:  surface [-C DIR] --dump [FILE]\n"
    "  or:  surface [-C DIR] --picture [FILE]\n"
    "  or:  surface [-C DIR] --load [-v] [LISTING]\n"
    "  or:  surface --help | --version\n";

// What the program does, under the usage lines.
std::string description() {
  return "\n"
         "With no arguments, a full-screen editor of the surface table surface.dat in the\n"
         "current directory (created empty when absent): one material per tile, tiles\n"
         "0-" +
         std::to_string(kTileCount - 1) +
         ", each key writing its byte at once. When neither standard input nor\n"
         "standard output is a terminal, the keys are the bytes of standard input and\n"
         "nothing is drawn. The keys are listed on the editor's help screen (F1) and in\n"
#ifdef _WIN32
         // Windows has no manual pages: the zip holds the manual as text beside the README.
         "README.md and surface.txt, which come with surface.exe.\n"
#else
         "the manual page, surface(1).\n"
#endif
         "\n";
}

std::string optionName(const OptionDescription& option) {
  return std::string("--") + option.longName;
}

// The meanings start in this column of the help.
constexpr std::size_t kMeaningColumn = 23;

std::string optionTitle(const OptionDescription& option) {
  std::string title = "  ";
  if (option.shortName != 0) title += std::string{'-', option.shortName} + ", ";
  title += optionName(option);
  if (option.operand == Operand::Optional) title += std::string(" [") + option.operandName + ']';
  if (option.operand == Operand::Required) title += std::string("=") + option.operandName;
  return title;
}

void appendOptionHelp(std::string& text, const OptionDescription& option) {
  std::string title = optionTitle(option);
  std::string_view meaning = option.meaning;
  for (bool first = true; !meaning.empty(); first = false) {
    std::size_t end = meaning.find('\n') + 1;
    std::string lead = first ? title : "";
    lead.resize(std::max(lead.size() + 1, kMeaningColumn), ' ');
    text += lead;
    text += meaning.substr(0, end);
    meaning.remove_prefix(end);
  }
}

const KnownOption* optionWithValue(int value) {
  for (const KnownOption& option : kOptions) {
    if (option.value == value) return &option;
  }
  return nullptr;
}

Command mistake(std::string what) {
  Command command;
  command.kind = Command::Kind::Mistake;
  command.mistake = std::move(what);
  return command;
}

constexpr const char* kNoDirectory = "option '-C' (--directory) needs a directory name";

// A long option getopt_long refused without naming one: either no option's name starts as the
// word does, or several do. Its possibilities are told as glibc's own message tells them.
Command unmatchedLongOption(std::string_view word) {
  std::string_view name = word.substr(2, word.find('=') - 2);
  std::vector<std::string> fits;
  for (const KnownOption& option : kOptions) {
    if (std::string_view(option.description.longName).starts_with(name)) {
      fits.push_back(optionName(option.description));
    }
  }
  if (fits.size() < 2) return mistake("unrecognised option " + quotedText(word));
  std::sort(fits.begin(), fits.end());
  std::string text = "option " + quotedText(word) + " is ambiguous; possibilities:";
  for (const std::string& fit : fits) text += " '" + fit + "'";
  return mistake(std::move(text));
}

// What getopt_long refused, said as the option was written. A missing DIR gives ':'; a BSD
// getopt_long (MinGW's) gives ':' too for a value given to an option that takes none, which
// optopt then names.
Command refusal(int result, char* const* arguments) {
  if (result == ':' && optopt == 'C') return mistake(kNoDirectory);
  if (optopt == 0) return unmatchedLongOption(arguments[optind - 1]);
  if (const KnownOption* option = optionWithValue(optopt); option != nullptr) {
    return mistake("option '" + optionName(option->description) + "' takes no value");
  }
  return mistake("unrecognised option " + quotedText(std::string{'-', static_cast<char>(optopt)}));
}

// The mode an option asks for, or Edit for one that goes with a mode (-v, --view, -C).
Command::Kind kindOf(int value) {
  switch (value) {
    case kDump:
      return Command::Kind::Dump;
    case kPicture:
      return Command::Kind::Picture;
    case kLoad:
      return Command::Kind::Load;
    case 'h':
      return Command::Kind::Help;
    case kVersion:
      return Command::Kind::Version;
    default:
      return Command::Kind::Edit;
  }
}

// The name of a mode that options and operands can go with.
const char* modeName(Command::Kind kind) {
  switch (kind) {
    case Command::Kind::Dump:
      return "--dump";
    case Command::Kind::Picture:
      return "--picture";
    case Command::Kind::Load:
      return "--load";
    default:
      return "the editor";
  }
}

// The operands left after the options: FILE for --dump and --picture, LISTING for --load,
// none otherwise.
Command takeOperands(Command command, int count, char* const* arguments, const char* given) {
  const bool readsFile = command.kind == Command::Kind::Dump ||
                         command.kind == Command::Kind::Picture;
  const char** slot = readsFile                             ? &command.dumpFile
                      : command.kind == Command::Kind::Load ? &command.listing
                                                            : nullptr;
  int first = optind;
  if (slot != nullptr && given == nullptr && first < count) *slot = arguments[first++];
  if (first == count) {
    if (slot != nullptr && given != nullptr) *slot = given;
    // An empty name is refused here, before it could be opened as "" or taken for a directory.
    if (slot != nullptr && *slot != nullptr && **slot == '\0') {
      return mistake(std::string("option '") + modeName(command.kind) + "' needs a file name");
    }
    return command;
  }
  std::string extra = "unexpected argument " + quotedText(arguments[first]);
  switch (command.kind) {
    case Command::Kind::Dump:
      return mistake(extra + ": --dump lists one FILE");
    case Command::Kind::Picture:
      return mistake(extra + ": --picture draws one FILE");
    case Command::Kind::Load:
      return mistake(extra + ": --load applies one LISTING");
    default:
      return mistake(extra + ": the editor takes no file name (it edits surface.dat)");
  }
}

// The options read so far.
struct Reading {
  Command command;
  const char* given = nullptr;  // the value of --dump=FILE or --load=LISTING
};

// Takes one option other than --help and --version; the first mistake replaces the command.
void take(int value, char* const* arguments, Reading& reading) {
  Command& command = reading.command;
  if (value == '?' || value == ':') {
    command = refusal(value, arguments);
    return;
  }
  if (value == 'C' && *optarg == '\0') {
    command = mistake(kNoDirectory);
    return;
  }
  if (value == 'C') command.directories.push_back(optarg);
  if (value == 'v') command.verbose = true;
  if (value == kView) command.viewOnly = true;
  Command::Kind kind = kindOf(value);
  if (kind == Command::Kind::Edit) return;
  if (command.kind != Command::Kind::Edit && command.kind != kind) {
    command = mistake(std::string(modeName(command.kind)) + " and " + modeName(kind) +
                      " cannot be given together");
    return;
  }
  command.kind = kind;
  if (optarg != nullptr) reading.given = optarg;
}

std::array<option, kOptions.size() + 1> longOptions() {
  std::array<option, kOptions.size() + 1> options{};
  for (std::size_t index = 0; index < kOptions.size(); ++index) {
    const OptionDescription& description = kOptions[index].description;
    int hasArgument = description.operand == Operand::None       ? no_argument
                      : description.operand == Operand::Optional ? optional_argument
                                                                 : required_argument;
    options[index] = {description.longName, hasArgument, nullptr, kOptions[index].value};
  }
  return options;
}

}  // namespace

std::span<const OptionDescription> optionDescriptions() {
  static const std::array<OptionDescription, kOptions.size()> descriptions = [] {
    std::array<OptionDescription, kOptions.size()> all{};
    for (std::size_t index = 0; index < kOptions.size(); ++index) {
      all[index] = kOptions[index].description;
    }
    return all;
  }();
  return descriptions;
}

std::string usageText() {
  std::string text = kUsageLines + description();
  for (const KnownOption& option : kOptions) appendOptionHelp(text, option.description);
  return text;
}

Command parseArguments(int count, char** arguments) {
  static const auto options = longOptions();
  optind = 0;  // from the start, whatever an earlier parse left
  opterr = 0;  // the refusals are told here, in the program's own words
  Reading reading;
  for (int value;
       (value = getopt_long(count, arguments, kShortOptions, options.data(), nullptr)) != -1;) {
    // The first --help or --version answers, whatever else the line holds: a user who adds
    // one to any command line gets it.
    if (value == 'h' || value == kVersion) {
      Command answer;
      answer.kind = kindOf(value);
      return answer;
    }
    if (reading.command.kind != Command::Kind::Mistake) take(value, arguments, reading);
  }
  const Command& command = reading.command;
  if (command.kind == Command::Kind::Mistake) return std::move(reading.command);
  if (command.verbose && command.kind != Command::Kind::Load) {
    return mistake(std::string("-v (--verbose) goes with --load, not with ") +
                   modeName(command.kind));
  }
  if (command.viewOnly && command.kind != Command::Kind::Edit) {
    return mistake(std::string("--view goes with the editor, not with ") + modeName(command.kind));
  }
  return takeOperands(std::move(reading.command), count, arguments, reading.given);
}
