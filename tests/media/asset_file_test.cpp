/*
 * Checks on real files in temporary folders what ReadAssetFile reports and returns, and when the
 * stamp of a file changes. A read yields an outcome, the bytes and a stamp together, while StampOf
 * yields the stamp alone, so the two can be compared. The stamp tests alter or replace a file
 * between StampOf calls and look for the difference, in places with stat as an independent
 * witness. The reads that could meet a named pipe run under a guard, since opening a pipe can
 * block.
 */
#include "media/asset_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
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
  // 70005 bytes in all; the closing "end" would be lacking if the read stopped early.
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
  // Both sides are in nanoseconds. The file was last changed before it was opened, and the extra
  // second leaves room for two clocks that do not agree exactly.
  EXPECT_LE(file.stamp.changedSeconds * 1'000'000'000 + file.stamp.changedNanoseconds,
            file.openedAt + 1'000'000'000);  // the clock read before the open

  // An empty file counts as read, so having no bytes does not by itself mean failure.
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
    // New for each case, so that an outcome or bytes from the case before cannot pass for this
    // one's.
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
  // The path fails because a part of it is no directory (ENOTDIR), not because a name is absent
  // (ENOENT).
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
  // Both files exist until the rename, so they cannot share an inode number.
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
  // Compared with stat rather than with the old stamp: a coarse clock can give two quick changes
  // the same time.
  EXPECT_EQ(StampOf(path)->changedNanoseconds, s.st_ctim.tv_nsec);
  EXPECT_EQ(StampOf(path)->changedSeconds, s.st_ctim.tv_sec);
  EXPECT_EQ(StampOf(path)->modifiedSeconds, old.modifiedSeconds);
}


TEST(AssetFileTest, ReadsNoMoreThanAsked) {
  TempDir dir;
  const std::string path = dir / "sound.wav";
  WriteBytes(path, "RIFF and the rest");
  const struct {
    std::size_t most;
    std::string bytes;
  } cases[] = {{0, ""}, {4, "RIFF"}, {17, "RIFF and the rest"}, {1000, "RIFF and the rest"}};
  // 17 is the exact length of the file. A limit below it cuts the bytes and still reports Read;
  // one above it adds nothing.
  for (const auto& c : cases) {
    const AssetFile file = ReadAssetFile(path, c.most);
    EXPECT_EQ(file.outcome, Outcome::Read) << c.most;
    EXPECT_EQ(file.bytes, c.bytes) << c.most;
  }
  fs::create_symlink(path, dir / "link.wav");
  EXPECT_EQ(ReadAssetFile(dir / "link.wav").bytes, "RIFF and the rest");
}

TEST(AssetFileTest, ATouchOrAnotherFileInItsPlaceChangesTheStamp) {
  TempDir dir;
  const std::string path = dir / "phaser.wav";
  WriteBytes(path, "first");
  const FileStamp first = *StampOf(path);
  EXPECT_EQ(ReadAssetFile(path).stamp, first);

  // From 5 bytes to 14, so the stamps differ even within one clock tick.
  WriteBytes(path, "second, longer");
  const FileStamp longer = *StampOf(path);
  EXPECT_NE(longer, first) << "a new size";

  // The modification time set back to a moment long ago, to the nanosecond.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const FileStamp touched = *StampOf(path);
  EXPECT_NE(touched, longer) << "a new modification time";
  EXPECT_EQ(touched.modifiedNanoseconds, 123);

  // The same text and so the same 14 bytes: the size cannot tell the two files apart.
  WriteBytes(dir / "new.wav", "second, longer");
  const FileStamp other = *StampOf(dir / "new.wav");
  fs::rename(dir / "new.wav", path);
  const FileStamp replaced = *StampOf(path);
  EXPECT_EQ(replaced.inode, other.inode);
  EXPECT_NE(replaced, touched) << "another file in its place";
}

}  // namespace
}  // namespace orbalon::media::testing
