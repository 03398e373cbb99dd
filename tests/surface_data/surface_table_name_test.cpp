// The table follows the name "surface.dat" when another file takes it or the file goes away.
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "surface_data/file_system.h"
#include "surface_data/raised_code.h"
#include "surface_data/surface_table.h"

namespace {

// One directory in memory: files by inode number, the one name standing for one of them or for
// none, and open handles onto files, which keep a file whose name went elsewhere.
class FakeDirectory final : public FileSystem {
 public:
  std::vector<std::string> files;
  std::vector<bool> regular;  // by inode, as `files`
  std::optional<std::size_t> named;
  std::map<int, std::size_t> handles;
  int lookUps = 0;
  int opens = 0;
  std::function<void()> duringNextWrite;  // runs inside that write, before its byte lands

  // What `mv other surface.dat` does: the name stands for another file from now on.
  void renameOver(std::string bytes, bool regularFile = true) {
    files.push_back(std::move(bytes));
    regular.push_back(regularFile);
    named = files.size() - 1;
  }
  void remove() { named.reset(); }
  const std::string& namedFile() const { return files.at(named.value()); }

  SystemResult open(const char*, AccessLevel, FileIdentity& opened) override {
    ++opens;
    if (!named) return {-1, ENOENT};
    opened = identityOf(*named);
    return handleOnto(*named);
  }
  SystemResult create(const char*) override {
    if (!named) renameOver("");
    return handleOnto(*named);
  }
  SystemResult identify(const char*, FileIdentity& identity) override {
    ++lookUps;
    if (!named) return {-1, ENOENT};
    identity = identityOf(*named);
    return {};
  }
  SystemResult readAt(int handle, std::int64_t offset, std::uint8_t& byte) override {
    const std::string& file = files.at(handles.at(handle));
    if (offset >= static_cast<std::int64_t>(file.size())) return {0, 0};
    byte = static_cast<std::uint8_t>(file[static_cast<std::size_t>(offset)]);
    return {1, 0};
  }
  SystemResult writeAt(int handle, std::int64_t offset, std::uint8_t byte) override {
    if (duringNextWrite) std::exchange(duringNextWrite, nullptr)();
    std::string& file = files.at(handles.at(handle));
    const auto at = static_cast<std::size_t>(offset);
    if (file.size() <= at) file.resize(at + 1, '\0');
    file[at] = static_cast<char>(byte);
    return {1, 0};
  }
  SystemResult close(int handle) override {
    handles.erase(handle);
    return {};
  }

 private:
  FileIdentity identityOf(std::size_t inode) const { return {1, inode, regular[inode]}; }
  SystemResult handleOnto(std::size_t inode) {
    handles[nextHandle_] = inode;
    return {nextHandle_++, 0};
  }
  int nextHandle_ = 3;
};

struct NamedTable : ::testing::Test {
  FakeDirectory directory;
  SurfaceTable table{directory};
  void SetUp() override {
    directory.renameOver({1, 2, 3});
    table.open();
  }
};

TEST_F(NamedTable, AnUnchangedNameCostsOneLookUpAPageOrAWriteAndKeepsTheHandle) {
  table.followName();
  EXPECT_EQ(table.readByte(2), 2);
  table.writeByte(2, 9);
  EXPECT_EQ(directory.lookUps, 2);
  EXPECT_EQ(directory.opens, 1);
  EXPECT_EQ(directory.namedFile(), std::string({1, 9, 3}));
}

TEST_F(NamedTable, AFileRenamedOverTheNameIsReadAtTheNextPageAndWrittenAtTheNextWrite) {
  const std::string replacement = {7, 8};
  directory.renameOver(replacement);
  table.followName();
  EXPECT_EQ(table.readByte(1), 7);
  EXPECT_EQ(table.readByte(3), 0) << "past the end of the new file";

  directory.renameOver(replacement);
  table.writeByte(2, 5);  // with no page drawn since the rename
  EXPECT_EQ(directory.namedFile(), std::string({7, 5}));
  EXPECT_EQ(directory.files[0], std::string({1, 2, 3})) << "the first file was left";
  EXPECT_EQ(directory.handles.size(), 1u) << "the replaced file was given back";
  EXPECT_TRUE(table.isOpen());
}

TEST_F(NamedTable, ARemovedFileIsCreatedAgainByTheNextPageOrWrite) {
  directory.remove();
  table.followName();
  ASSERT_TRUE(directory.named);
  EXPECT_EQ(directory.namedFile(), "");
  EXPECT_EQ(table.readByte(1), 0);

  directory.remove();
  table.writeByte(3, 4);
  ASSERT_TRUE(directory.named);
  EXPECT_EQ(directory.namedFile(), std::string({0, 0, 4}));
  EXPECT_EQ(directory.handles.size(), 1u);
}

TEST_F(NamedTable, AWriteThatARenameOvertakesIsWrittenAgainIntoTheNewFile) {
  table.followName();  // the page drawing's look: still the first file
  directory.duringNextWrite = [&] { directory.renameOver({6, 6, 6}); };
  table.writeByte(2, 11);
  EXPECT_EQ(directory.namedFile(), std::string({6, 11, 6}));
  EXPECT_EQ(directory.handles.size(), 1u);
}

TEST_F(NamedTable, ANameThatNowStandsForNoRegularFileIsRefusedAtTheNextPage) {
  directory.renameOver("", false);  // a FIFO, say
  EXPECT_EQ(codeRaisedBy([&] { table.followName(); }), codeOf(ErrorCode::PathFileAccessError));
  EXPECT_FALSE(table.isOpen());
  EXPECT_TRUE(directory.handles.empty());
}

}  // namespace
