#pragma once

#include <sys/types.h>

#include <chrono>

// The processor time the process has used so far, in user and system mode together.
std::chrono::duration<double> processorTime(pid_t pid);

// The process's peak resident memory (VmHWM), in KiB.
long peakResidentKiB(pid_t pid);
