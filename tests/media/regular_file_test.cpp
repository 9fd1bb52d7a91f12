// Reading sound files: only regular files, and no open that waits.
#include "media/regular_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

TEST(RegularFileTest, OnlyRegularFilesAreRead) {
  TempDir dir;
  WriteBytes(dir / "sound.wav", "RIFF and the rest");
  WriteBytes(dir / "empty.wav", "");
  MakeFifo(dir / "pipe.wav");
  // Links are followed, so it is the target's kind that decides: one link is refused, the other
  // read.
  std::filesystem::create_symlink(dir / "pipe.wav", dir / "link-to-pipe.wav");
  std::filesystem::create_symlink(dir / "sound.wav", dir / "link-to-sound.wav");
  std::filesystem::create_directory(dir / "folder.wav");

  // No value means the path is refused, while an empty string is a file read successfully.
  // /dev/zero opens at once but has no end, so reading it through would never finish.
  const struct {
    std::string path;
    std::optional<std::string> bytes;
  } cases[] = {
      {dir / "sound.wav", "RIFF and the rest"},
      {dir / "link-to-sound.wav", "RIFF and the rest"},
      {dir / "empty.wav", ""},
      {dir / "missing.wav", std::nullopt},
      {dir / "pipe.wav", std::nullopt},
      {dir / "link-to-pipe.wav", std::nullopt},
      {dir / "folder.wav", std::nullopt},
      {"/dev/zero", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<FileContents> read;
    EXPECT_TRUE(ReturnsWithoutWaitingOnFifo(dir / "pipe.wav", [&] { read = ReadRegularFile(c.path); }));
    // Stops the test on a mismatch, so that *c.bytes below is sure to hold a value.
    ASSERT_EQ(read.has_value(), c.bytes.has_value());
    if (read) {
      EXPECT_EQ(read->bytes, *c.bytes);
    }
    // Both functions must accept the same paths.
    EXPECT_EQ(StatRegularFile(c.path).has_value(), c.bytes.has_value());
  }
  // The second argument limits the bytes read: 4 of the 17 here, and a limit beyond the end gives
  // the whole file.
  EXPECT_EQ(ReadRegularFile(dir / "sound.wav", 4)->bytes, "RIFF");
  EXPECT_EQ(ReadRegularFile(dir / "sound.wav", 1000)->bytes, "RIFF and the rest");
}

TEST(RegularFileTest, IdentityTellsTheStatesOfAFileApart) {
  TempDir dir;
  const std::string path = dir / "phaser.wav";
  WriteBytes(path, "first");
  const FileIdentity first = *StatRegularFile(path);
  // Reading and asking yield equal identities, so contents read earlier can be checked against the
  // file's present state.
  EXPECT_EQ(ReadRegularFile(path)->identity, first);
  EXPECT_EQ(*StatRegularFile(path), first) << "nothing changed";

  // Each of these changes the file as a later read would find it.
  WriteBytes(path, "second, longer");
  // 14 bytes instead of 5: the size tells them apart even if both writes got the same time stamp.
  const FileIdentity longer = *StatRegularFile(path);
  EXPECT_FALSE(longer == first) << "a new size";

  // Leaves the access time alone and sets only the modification time; the size stays 14.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const FileIdentity touched = *StatRegularFile(path);
  EXPECT_FALSE(touched == longer) << "a new modification time";
  EXPECT_EQ(touched.modified.tv_nsec, 123);

  WriteBytes(dir / "new.wav", "second, longer");
  // Taken before the rename, which keeps the inode. Both files exist at this point, so their
  // inodes differ although the contents are equal.
  const FileIdentity other = *StatRegularFile(dir / "new.wav");
  std::filesystem::rename(dir / "new.wav", path);
  const FileIdentity replaced = *StatRegularFile(path);
  EXPECT_EQ(replaced.inode, other.inode);
  EXPECT_FALSE(replaced == touched) << "another file in its place";
}

}  // namespace
}  // namespace orbalon::media::testing
