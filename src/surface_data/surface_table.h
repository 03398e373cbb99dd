#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class FileSystem;

// A surface material: its number, its 6-character label, the key that sets it, and the
// caption and name the help screen lists it under.
struct SurfaceType {
  std::uint8_t number;
  std::string_view label;
  char key;
  std::string_view helpCaption;
  std::string_view helpName;
};

inline constexpr int kSurfaceTypeCount = 15;
// The tiles the editor addresses, 0-6143: 48 pages of 128.
inline constexpr int kTileCount = 6144;
extern const std::array<SurfaceType, kSurfaceTypeCount> kSurfaceTypes;

// The label a stored byte shows as: its material's, or material 0's for bytes above 14.
std::string_view labelForByte(std::uint8_t value);

enum class AccessLevel { ReadWrite, WriteOnly, ReadOnly };

// The one open "surface.dat": byte access by 1-based position, no cache, no buffer.
class SurfaceTable {
 public:
  explicit SurfaceTable(FileSystem& files);
  ~SurfaceTable();
  SurfaceTable(const SurfaceTable&) = delete;
  SurfaceTable& operator=(const SurfaceTable&) = delete;

  void open();
  std::uint8_t readByte(std::int32_t position);
  void writeByte(std::int32_t position, std::uint8_t value);
  void close();

  bool isOpen() const { return handle_ >= 0; }
  AccessLevel accessLevel() const { return access_; }

 private:
  FileSystem& files_;
  int handle_ = -1;
  AccessLevel access_ = AccessLevel::ReadWrite;
  int writeRefusal_ = 0;  // why the system refused the table for writing, when it did
};
