/*
 * Identifies regular files and reads them. Both public calls turn a stat result into a
 * FileIdentity through one helper, so an identity from StatRegularFile can be compared with the
 * one stored beside the bytes by ReadRegularFile. The read opens first and examines the open
 * descriptor, which ties identity and bytes to the same file even if the path is replaced
 * meanwhile.
 */
#include "media/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace orbalon::media {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modified = status.st_mtim;
  identity.changed = status.st_ctim;
  return identity;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  // Takes ownership of the descriptor; a negative one, from a failed open, is never closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same number twice, and by then it could belong to another open file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

std::optional<FileIdentity> StatRegularFile(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return IdentityOf(status);
}

std::optional<FileContents> ReadRegularFile(const std::filesystem::path& path,
                                            std::size_t most) {
  // O_NONBLOCK makes the open of a pipe or a device return at once; for a
  // regular file it changes nothing.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  struct stat status {};
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
    return std::nullopt;
  }

  FileContents contents;
  contents.identity = IdentityOf(status);
  // A 5000-byte file with `most` at 12 gets 12 bytes; an empty file skips the loop and gives an
  // empty string, not nullopt.
  contents.bytes.resize(std::min(static_cast<std::size_t>(status.st_size), most));
  std::size_t done = 0;
  while (done < contents.bytes.size()) {
    const ssize_t got = read(file.Get(), contents.bytes.data() + done,
                             contents.bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;  // the file has shrunk since it was opened
    done += static_cast<std::size_t>(got);
  }
  // Drops the unfilled tail if the loop ended early, while the identity keeps the size seen at the
  // open.
  contents.bytes.resize(done);
  return contents;
}

}  // namespace orbalon::media
