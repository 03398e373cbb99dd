#include "platform/windows/io/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

StandardStreams openStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  StandardStreams streams{GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE), false, false};
  streams.inputIsConsole = isConsole(streams.input);
  streams.outputIsConsole = isConsole(streams.output);
  return streams;
}
