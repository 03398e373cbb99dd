#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>

// The processor time the process has used so far, in user and system mode together.
std::chrono::duration<double> processorTime(pid_t pid);

// The process's peak resident memory (VmHWM), in KiB.
long peakResidentKiB(pid_t pid);

// The process's memory now (/proc/PID/smaps_rollup), in KiB: resident, private dirty (what
// no other process shares) and anonymous (heap, stack, relocated and written data).
struct MemoryUse {
  long residentKiB = 0;
  long privateDirtyKiB = 0;
  long anonymousKiB = 0;
};
MemoryUse memoryUse(pid_t pid);

// The bytes of the program file that are loaded (its allocated sections): its size without
// the debugging information and symbol tables.
long loadedBytes(const std::filesystem::path& program);
