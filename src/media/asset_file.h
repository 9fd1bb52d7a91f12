// Reading an asset file whole into memory, without ever blocking on a
// named pipe or a device: only regular files are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orbalon::media {

// One state of a file on disk. Writing to the file, replacing it, or
// changing its mode changes its stamp (within the granularity of the file
// system's clock, for a change in the same instant as the stamp was taken).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0;  // status change: content, mode, links
  std::int64_t changedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, links followed; none when it cannot be
// had (missing, no access).
std::optional<FileStamp> StampOf(const char* path);
inline std::optional<FileStamp> StampOf(const std::string& path) { return StampOf(path.c_str()); }

// The real-time clock, in nanoseconds.
std::int64_t RealTimeNow();

// A change made in the same tick of the file system's clock as the change
// before it can leave the stamp as it was. Far longer than any such tick
// (a jiffy, or a second or two on older file systems):
inline constexpr std::int64_t kSettleNanoseconds = 2'000'000'000;

// True when the last change in `stamp` lies more than `settle` before
// `moment`: what was read of the file after `moment` is what the stamp
// stands for, and any later change will change the stamp.
bool SettledBefore(const FileStamp& stamp, std::int64_t moment,
                   std::int64_t settle = kSettleNanoseconds);

// The largest file read as an asset: larger than any picture that can be
// decoded, and far larger than any the game has.
inline constexpr std::int64_t kLargestAssetFile = std::int64_t{256} << 20;

struct AssetFile {
  enum class Outcome { Read, Missing, NotRegular, CannotOpen, CannotRead, TooLarge };
  Outcome outcome = Outcome::Missing;
  int error = 0;       // errno of a failed open or read
  std::string bytes;   // the whole file, when read
  FileStamp stamp;     // of the file as it was opened, when it is regular
  // The real-time clock just before the file was opened, in nanoseconds.
  std::int64_t openedAt = 0;
};

// Opens the file at `path` without blocking (a named pipe or a device is
// never waited on), checks on the open file that it is a regular file, and
// reads it whole, or its first `most` bytes.
AssetFile ReadAssetFile(const std::string& path, std::size_t most = SIZE_MAX);

}  // namespace orbalon::media
