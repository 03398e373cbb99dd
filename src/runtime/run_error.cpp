#include "runtime/run_error.h"

#include <string_view>

namespace {

struct CodeMessage {
  int code;
  const char* message;
};

constexpr CodeMessage kMessages[] = {
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {25, "Device fault"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// FNV-1a over the file's base name and the line: the build directory does not matter.
std::uint16_t hashCallSite(std::string_view file, unsigned line) {
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 16777619u; };
  for (char c : file) mix(static_cast<unsigned char>(c));
  for (; line != 0; line >>= 8) mix(line & 0xFFu);
  // Folds the upper half into the lower, so all 32 bits count in the result.
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

const char* messageForCode(int code) {
  for (const auto& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  return "Unprintable error";
}

RunError::RunError(ErrorCode code, const char* file, unsigned line)
    : RunError(static_cast<int>(code), file, line) {}

RunError::RunError(ErrorCode code, const SystemCause& cause, const char* file, unsigned line)
    : RunError(static_cast<int>(code), file, line) {
  // A delegating constructor cannot initialise members itself, hence the assignment. Only the
  // pointers are copied, so the cause's strings must outlive the error.
  cause_ = cause;
}

RunError::RunError(int code, const char* file, unsigned line)
    : code_(code), callSite_(hashCallSite(file, line)) {}
