#pragma once

// What guardStandardDescriptors did: the system's error number when /dev/null could not be
// opened, else 0; and whether standard output was closed, which its close no longer tells.
struct GuardedDescriptors {
  int error = 0;
  bool outputWasClosed = false;
};

// Opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, the way round it cannot
// be used: standard input for writing only, standard output and error for reading only. No
// file the program opens later then takes their numbers (the keys would be read from the
// wake-up pipe, a report written into the table), and every read or write of one still fails
// as on the closed descriptor, with EBADF: a closed standard input or output is told as such.
// Called before anything else is opened.
GuardedDescriptors guardStandardDescriptors();
