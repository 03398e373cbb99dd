/*
 * Turns the program's arguments into one Command and itself prints nothing and opens no file.
 * parseArguments decides by argument 1: `--load` hands the rest to loadCommand, and other options
 * get their kind from kindOfOption. A bad argument comes back as a Command of kind Mistake
 * carrying its text. File names are kept as pointers to the argument strings, which must outlive
 * the Command.
 */
#include "command_line/arguments.h"

#include <string_view>

namespace {

Command mistake(std::string what) {
  Command command;
  command.kind = Command::Kind::Mistake;
  command.mistake = std::move(what);
  return command;
}

Command unrecognised(std::string_view option) {
  return mistake("unrecognised option '" + std::string(option) + "'");
}

// Mistake doubles as "not known here"; `--load` never reaches this, as parseArguments takes it
// first.
Command::Kind kindOfOption(std::string_view option) {
  if (option == "--help" || option == "-h") return Command::Kind::Help;
  if (option == "--version") return Command::Kind::Version;
  if (option == "--dump") return Command::Kind::Dump;
  return Command::Kind::Mistake;
}

// `--load [-v | --verbose] [LISTING]`, from the argument after `--load` on.
Command loadCommand(int count, const char* const* arguments) {
  Command command;
  command.kind = Command::Kind::Load;
  for (int index = 2; index < count; ++index) {
    std::string_view argument = arguments[index];
    if (argument == "-v" || argument == "--verbose") {
      command.verbose = true;
    } else if (argument.starts_with('-') && argument != "-") {
      // A lone "-" passes as an operand, since it names standard input.
      return unrecognised(argument);
    } else if (command.listing != nullptr) {
      return mistake("unexpected argument '" + std::string(argument) + "' after " +
                     command.listing);
    } else {
      command.listing = arguments[index];
    }
  }
  return command;
}

}  // namespace

Command parseArguments(int count, const char* const* arguments) {
  if (count < 2) return {};
  std::string_view first = arguments[1];
  if (first == "--load") return loadCommand(count, arguments);
  Command command;
  command.kind = kindOfOption(first);
  if (command.kind == Command::Kind::Mistake) {
    return first.starts_with('-') ? unrecognised(first)
                                  : mistake("unexpected argument '" + std::string(first) + "'");
  }
  // Only the listing takes an operand: the one file it lists.
  int operands = 2;
  if (command.kind == Command::Kind::Dump && count > 2) {
    std::string_view file = arguments[2];
    if (file.starts_with('-') && file != "-") {
      return unrecognised(file);
    }
    command.dumpFile = arguments[2];
    operands = 3;
  }
  // `operands` is the index of the first argument too many: `--dump a b` has count 4 and operands
  // 3, so 'b' is reported after a.
  if (count > operands) {
    return mistake("unexpected argument '" + std::string(arguments[operands]) + "' after " +
                   std::string(arguments[operands - 1]));
  }
  return command;
}
