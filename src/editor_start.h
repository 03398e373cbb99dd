#pragma once

#include <functional>
#include <memory>

#include "console/key_source.h"
#include "console/screen_display.h"
#include "editor/surface.h"
#include "runtime/plain_output.h"
#include "runtime/program_end.h"
#include "surface_data/file_system.h"

// The platform's side of the editor, which each entry point (main.cpp, windows_main.cpp) gives
// the start they share: the files, the terminal or console with its session, the streams.
class EditorPlatform {
 public:
  virtual ~EditorPlatform() = default;

  virtual FileSystem& files() = 0;
  // Installs the handlers, opens the terminal or console, and makes the display and the key
  // source on it; false, told on standard error, when the terminal is refused or too small.
  virtual bool open() = 0;
  virtual ScreenDisplay& display() = 0;
  virtual KeySource& keys() = 0;
  // Standard output for the report when it is not the terminal; null when it is.
  virtual PlainOutput* plainOutput() = 0;
  // Whether the report's prompt waits for a key: standard input and output both the terminal.
  virtual bool promptForKey() = 0;
  // Takes the terminal for the editor; nothing when there is none.
  virtual void take() = 0;
  // Gives the terminal back as it was.
  virtual void giveBack() = 0;
  virtual PlainOutput& standardError() = 0;
  // The error number of the first write of standard output that failed, 0 while none has.
  virtual int outputFailure() const = 0;
};

// Makes the platform by `makePlatform`, the editor on it, runs the editor, and turns every
// ending into how the program ends: the exit status, or the terminating signal the program is
// to die by once it returns (`signalNumber`). The platform is gone by then, and the terminal
// given back.
ProgramEnd runEditorToTheEnd(const std::function<std::unique_ptr<EditorPlatform>()>& makePlatform,
                             TableUse use);
