#pragma once

#include <windows.h>

// The error number (errno's) that stands for a Windows error code, so that the failures are
// told apart as on other systems: the table of failure codes reads error numbers.
int errorNumberOfOpen(DWORD windowsError);
// The same for a read, a write or a close on an open handle, where access denied means the
// handle was not opened for that access: permissions are checked when a file is opened.
int errorNumberOfTransfer(DWORD windowsError);
