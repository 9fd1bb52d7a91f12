// Reading the game's sound files without ever blocking: only regular files
// are read, and opening one never waits (a named pipe, a device or a
// directory in place of a file is "no file").
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace orbalon::media {

// What tells one state of a file from another: the file itself (device and
// inode), its size, and the times of its last change of content (mtime) and
// of its last change of any kind (ctime, which no program can set back),
// both to the nanosecond. Equal identities mean equal contents.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

// The identity of the regular file at `path` (symbolic links followed);
// nothing when there is no such file or it is not a regular file.
std::optional<FileIdentity> StatRegularFile(const std::filesystem::path& path);

struct FileContents {
  FileIdentity identity;  // of the file as it was opened
  std::string bytes;
};

// Reads the regular file at `path` whole, or its first `most` bytes. The
// open does not wait (a pipe with no writer, a device), anything but a
// regular file gives nothing, and no more is read than the file's size when
// it was opened: a file that grows meanwhile is cut there, one that shrinks
// gives what it still holds.
std::optional<FileContents> ReadRegularFile(const std::filesystem::path& path,
                                            std::size_t most = SIZE_MAX);

}  // namespace orbalon::media
