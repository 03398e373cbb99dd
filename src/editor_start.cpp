#include "editor_start.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "runtime/diagnostic_line.h"
#include "runtime/failure_report.h"
#include "runtime/run_error.h"
#include "runtime/start_failure.h"
#include "shell_modes.h"

namespace {

// Once the report is written, the line is what tells the reason: whatever ends the program
// from then on (the key, a terminating signal, a hangup), the terminal is given back and the
// line written, an ending waiting for it only briefly.
ProgramEnd reportFailure(const RunError& error, FailureReport& report,
                         const std::function<void()>& giveBack, PlainOutput& standardError) {
  std::optional<ProgramEnd> interrupted;
  ProgramEnd end;
  try {
    end.exitStatus = report.reportFailure(error);
  } catch (const ProgramEnd& ending) {
    interrupted = ending;
  }
  giveBack();
  const std::string line = diagnosticLine(error) + "\n";
  if (!interrupted) {
    try {
      standardError.write(line);
      return end;
    } catch (const ProgramEnd& ending) {
      // A write ends so only before a piece is written, and the line is one piece: none of
      // it has gone out.
      interrupted = ending;
    }
  }
  standardError.writeWhileEnding(line);
  return *interrupted;
}

// Runs the editor and turns every ending into how the program ends: a failure through the
// report, then `giveBack` (the terminal or console as it was), then the plain line on
// `standardError`, so that the line shows below the report; the break key through the report's
// break ending.
ProgramEnd runToTheEnd(Editor& editor, FailureReport& report, const std::function<void()>& giveBack,
                       PlainOutput& standardError) {
  auto failed = [&](const RunError& error) {
    return reportFailure(error, report, giveBack, standardError);
  };
  try {
    try {
      editor.run();
    } catch (const RunError& error) {
      return failed(error);
    } catch (const std::bad_alloc&) {
      return failed(RunError(ErrorCode::OutOfMemory));
    } catch (const BreakKeyPressed&) {
      return {report.endOnBreak()};
    }
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const RunError&) {
    return {1};  // the report itself could not finish (a failing close)
  }
}

using PlatformMaker = std::function<std::unique_ptr<EditorPlatform>()>;

// Everything is made, and every handler installed, before the terminal is taken: a failure
// up to then is told on standard error with the terminal as it was.
// `outputFailure` is left with the error of a failed write to standard output, else 0.
ProgramEnd startEditor(const PlatformMaker& makePlatform, TableUse use, int& outputFailure) {
  std::unique_ptr<EditorPlatform> platform = makePlatform();
  if (use == TableUse::View && !viewedTableExists(platform->files())) return {1};
  if (!platform->open()) return {1};
  TextScreen screen(platform->display());
  Keyboard keyboard(screen, platform->keys());
  Editor editor(screen, keyboard, platform->files(), use);
  FailureReport report(screen, platform->keys(), platform->plainOutput(), platform->promptForKey(),
                       [&editor] { editor.surfaceTable().close(); });
  platform->take();
  ProgramEnd end = runToTheEnd(
      editor, report, [&platform] { platform->giveBack(); }, platform->standardError());
  outputFailure = platform->outputFailure();
  return end;
}

}  // namespace

ProgramEnd runEditorToTheEnd(const PlatformMaker& makePlatform, TableUse use) {
  ProgramEnd end;
  int outputFailure = 0;
  try {
    end = startEditor(makePlatform, use, outputFailure);
  } catch (const ProgramEnd& ending) {
    end = ending;  // a signal, or the console closing, while the terminal was being taken
  } catch (const StartFailure& failure) {
    tellOnStandardError(std::string("surface: ") + failure.what());
    return {1};
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "surface: out of memory\n");
    return {1};
  }
  // A program that dies by a signal says nothing of its output.
  if (end.signalNumber == 0 && outputFailure != 0) {
    end.exitStatus = failedOutput(outputFailure, end.exitStatus);
  }
  return end;
}
