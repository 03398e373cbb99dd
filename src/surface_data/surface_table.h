#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "surface_data/file_system.h"
#include "surface_data/table_geometry.h"

// A surface material: its number, its 6-character label, the key that sets it, and the
// character and name the help screen lists it under. The help names four keys by their
// shifted legends (`~` for the grave accent's key); typed, those characters set the material
// too, so that the help screen's captions act as it says.
struct SurfaceType {
  std::uint8_t number;
  std::string_view label;
  char key;
  char helpKey;
  std::string_view helpName;
};

inline constexpr int kSurfaceTypeCount = 15;
extern const std::array<SurfaceType, kSurfaceTypeCount> kSurfaceTypes;

// The label a stored byte shows as: its material's, or material 0's for bytes above 14.
std::string_view labelForByte(std::uint8_t value);

// Whether the table may be written: a table only viewed is opened read-only and never created.
enum class TableUse { Edit, View };

// The one open "surface.dat": byte access by 1-based position, no cache, no buffer. The table
// follows the name: when another file takes it (a rename over it) or the file is removed, the
// table reopens what the name stands for then, as at start-up.
class SurfaceTable {
 public:
  explicit SurfaceTable(FileSystem& files, TableUse use = TableUse::Edit);
  ~SurfaceTable();
  SurfaceTable(const SurfaceTable&) = delete;
  SurfaceTable& operator=(const SurfaceTable&) = delete;

  void open();
  // Reopens the table when "surface.dat" no longer names its file; called before a page is
  // read. One look-up of the name when nothing changed.
  void followName();
  std::uint8_t readByte(std::int32_t position);
  // Writes into whatever file is named "surface.dat" once the write is done.
  void writeByte(std::int32_t position, std::uint8_t value);
  void close();

  bool isOpen() const { return handle_ >= 0; }
  // How often the table has followed the name to another file since it was made.
  int reopenings() const { return reopenings_; }
  AccessLevel accessLevel() const { return access_; }

 private:
  SystemResult openOrCreate(FileIdentity& opened);
  bool reopenWhenRenamed();
  void writeIntoHandle(std::int32_t position, std::uint8_t value);

  FileSystem& files_;
  TableUse use_;
  int handle_ = -1;
  FileIdentity identity_{};  // of the open file, taken when it was opened
  AccessLevel access_ = AccessLevel::ReadWrite;
  int readRefusal_ = 0;   // why the system refused the table for reading, when it did
  int writeRefusal_ = 0;  // why the system refused the table for writing, when it did
  int reopenings_ = 0;
};
