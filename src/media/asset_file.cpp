#include "media/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orbalon::media {

namespace {

FileStamp StampFrom(const struct stat& s) {
  FileStamp stamp;
  stamp.device = s.st_dev;
  stamp.inode = s.st_ino;
  stamp.size = s.st_size;
  stamp.modifiedSeconds = s.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = s.st_mtim.tv_nsec;
  stamp.changedSeconds = s.st_ctim.tv_sec;
  stamp.changedNanoseconds = s.st_ctim.tv_nsec;
  return stamp;
}

// Closes the descriptor when the read ends, however it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::int64_t RealTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

bool SettledBefore(const FileStamp& stamp, std::int64_t moment, std::int64_t settle) {
  const std::int64_t changed = stamp.changedSeconds * 1'000'000'000 + stamp.changedNanoseconds;
  const std::int64_t modified = stamp.modifiedSeconds * 1'000'000'000 + stamp.modifiedNanoseconds;
  return std::max(changed, modified) + settle < moment;
}

std::optional<FileStamp> StampOf(const char* path) {
  struct stat s {};
  if (stat(path, &s) != 0) return std::nullopt;
  return StampFrom(s);
}

AssetFile ReadAssetFile(const std::string& path, std::size_t most) {
  AssetFile file;
  file.openedAt = RealTimeNow();
  // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    file.error = errno;
    file.outcome = (file.error == ENOENT || file.error == ENOTDIR)
                       ? AssetFile::Outcome::Missing
                       : AssetFile::Outcome::CannotOpen;
    return file;
  }
  struct stat s {};
  if (fstat(fd.get(), &s) != 0) {
    file.error = errno;
    file.outcome = AssetFile::Outcome::CannotRead;
    return file;
  }
  if (!S_ISREG(s.st_mode)) {
    file.outcome = AssetFile::Outcome::NotRegular;
    return file;
  }
  file.stamp = StampFrom(s);
  if (std::min<std::uint64_t>(s.st_size, most) > std::uint64_t{kLargestAssetFile}) {
    file.outcome = AssetFile::Outcome::TooLarge;
    return file;
  }
  // Read to the end (or to `most` bytes), whatever the size said: the file
  // may change while it is read, and the stamp then tells the next use to
  // read it again. One byte more than the size shows a file that grew.
  const std::size_t size = static_cast<std::size_t>(s.st_size);
  std::string bytes(size < most ? size + 1 : most, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      file.error = errno;
      file.outcome = AssetFile::Outcome::CannotRead;
      return file;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled == bytes.size() && bytes.size() < most) {
      if (static_cast<std::int64_t>(bytes.size()) > kLargestAssetFile) {
        file.outcome = AssetFile::Outcome::TooLarge;
        return file;
      }
      bytes.resize(std::min(bytes.size() * 2, most));
    }
  }
  bytes.resize(filled);
  file.bytes = std::move(bytes);
  file.outcome = AssetFile::Outcome::Read;
  return file;
}

}  // namespace orbalon::media
