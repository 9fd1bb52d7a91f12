#include "media/asset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fifo_guard.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

namespace fs = std::filesystem;
using Outcome = AssetFile::Outcome;

TEST(AssetFileTest, ReadsARegularFileWhole) {
  TempDir dir;
  const std::string path = dir / "title.bmp";
  const std::string bytes = std::string("BM") + std::string(70000, '\x5a') + "end";
  WriteBytes(path, bytes);
  const AssetFile file = ReadAssetFile(path);
  ASSERT_EQ(file.outcome, Outcome::Read);
  EXPECT_EQ(file.bytes, bytes);

  struct stat s {};
  ASSERT_EQ(stat(path.c_str(), &s), 0);
  EXPECT_EQ(file.stamp.inode, s.st_ino);
  EXPECT_EQ(file.stamp.device, s.st_dev);
  EXPECT_EQ(file.stamp.size, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(StampOf(path), file.stamp);
  EXPECT_LE(file.stamp.changedSeconds * 1'000'000'000 + file.stamp.changedNanoseconds,
            file.openedAt + 1'000'000'000);  // the clock read before the open

  WriteBytes(dir / "empty.bmp", "");
  const AssetFile empty = ReadAssetFile(dir / "empty.bmp");
  EXPECT_EQ(empty.outcome, Outcome::Read);
  EXPECT_TRUE(empty.bytes.empty());
}

TEST(AssetFileTest, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir / "pipe.bmp";
  ASSERT_TRUE(orbalon::testing::MakeFifo(fifo));
  fs::create_directory(dir / "folder.bmp");
  fs::create_symlink(fifo, dir / "link-to-pipe.bmp");
  const struct {
    std::string path;
    Outcome outcome;
  } cases[] = {
      {fifo, Outcome::NotRegular},
      {dir / "link-to-pipe.bmp", Outcome::NotRegular},
      {dir / "folder.bmp", Outcome::NotRegular},
      {"/dev/zero", Outcome::NotRegular},
      {dir / "missing.bmp", Outcome::Missing},
      {dir / "missing/title.bmp", Outcome::Missing},
  };
  for (const auto& c : cases) {
    AssetFile file;
    // Nothing writes to the pipe: an open that waits for a writer never
    // returns by itself.
    EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(fifo, [&] { file = ReadAssetFile(c.path); }))
        << c.path;
    EXPECT_EQ(file.outcome, c.outcome) << c.path;
    EXPECT_TRUE(file.bytes.empty()) << c.path;
  }
  EXPECT_FALSE(StampOf(dir / "missing.bmp"));
}

TEST(AssetFileTest, AFileInTheWayOfAFolderIsMissing) {
  TempDir dir;
  WriteBytes(dir / "data", "not a folder");
  EXPECT_EQ(ReadAssetFile(dir / "data/title.bmp").outcome, Outcome::Missing);
}

TEST(AssetFileTest, ReplacingAFileChangesItsStamp) {
  TempDir dir;
  const std::string path = dir / "playred000.bmp";
  WriteBytes(path, "BM first");
  const std::optional<FileStamp> before = StampOf(path);
  ASSERT_TRUE(before);
  EXPECT_EQ(StampOf(path), before);  // nothing changed

  // Replaced by another file of the same size: another inode.
  WriteBytes(dir / "new.bmp", "BM other");
  fs::rename(dir / "new.bmp", path);
  const std::optional<FileStamp> replaced = StampOf(path);
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced, before);
  EXPECT_EQ(replaced->size, before->size);

  // Its mode changed: the status change time moves on.
  const FileStamp old = *replaced;
  fs::permissions(path, fs::perms::owner_read);
  struct stat s {};
  ASSERT_EQ(stat(path.c_str(), &s), 0);
  EXPECT_EQ(StampOf(path)->changedNanoseconds, s.st_ctim.tv_nsec);
  EXPECT_EQ(StampOf(path)->changedSeconds, s.st_ctim.tv_sec);
  EXPECT_EQ(StampOf(path)->modifiedSeconds, old.modifiedSeconds);
}

}  // namespace
}  // namespace orbalon::media::testing
