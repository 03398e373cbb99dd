#pragma once

#include <sys/types.h>

#include "harness/pty_session.h"

// Starts the program of `options` as the leader of a new session whose controlling terminal is
// `terminal` (a pseudo-terminal's slave side), with the options' directory, environment, file
// redirections and user. The child inherits no other descriptor. Throws std::runtime_error when
// the program cannot be started.
pid_t launchInTerminal(const SessionOptions& options, int terminal);
