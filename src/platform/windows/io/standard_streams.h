#pragma once

#include <windows.h>

// The process's standard handles, and whether each is a console rather than a file or a pipe.
struct StandardStreams {
  HANDLE input;
  HANDLE output;
  HANDLE error;
  bool inputIsConsole;
  bool outputIsConsole;
};

// Looks the handles up, and puts the C library's standard streams in binary mode, so that
// the shell modes write the same bytes as on other systems (a line ends with a line feed).
StandardStreams openStandardStreams();
