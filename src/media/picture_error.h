// A picture that cannot be read stops the game. The window throws
// PictureError from its picture operation and hands it to
// StopOnPictureError at the edge of its event handling.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "media/asset_file.h"

namespace orbalon::media {

class PictureError : public std::runtime_error {
 public:
  // `path` is the path as the game formed it; `reason` says what failed.
  PictureError(std::string path, std::string reason);
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// Says why the file at `resolved` cannot be read as a picture: missing, not
// a regular file, unreadable, empty, not a bitmap, truncated, or not a
// loadable bitmap. Reads the file (never blocking on it) to find out.
std::string DescribeUnreadablePicture(const std::string& resolved);
// The same for a file already read from `resolved`.
std::string DescribeUnreadablePicture(const std::string& resolved, const AssetFile& file);

// Writes the error to standard error, passes the same text to `showDialog`
// (when given) and ends the program with exit status 1.
[[noreturn]] void StopOnPictureError(
    const PictureError& error,
    const std::function<void(const std::string&)>& showDialog);

}  // namespace orbalon::media
