#include "media/picture_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/bitmap_header.h"

namespace orbalon::media {

namespace {

std::string Message(const std::string& path, const std::string& reason) {
  return "Orbalon cannot read the picture \"" + path + "\": " + reason;
}

}  // namespace

PictureError::PictureError(std::string path, std::string reason)
    : std::runtime_error(Message(path, reason)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string DescribeUnreadablePicture(const std::string& resolved) {
  return DescribeUnreadablePicture(resolved, ReadAssetFile(resolved));
}

std::string DescribeUnreadablePicture(const std::string& resolved, const AssetFile& file) {
  switch (file.outcome) {
    case AssetFile::Outcome::Missing:
      return "the file " + resolved + " does not exist";
    case AssetFile::Outcome::NotRegular:
      return resolved + " is not a regular file";
    case AssetFile::Outcome::CannotOpen:
      return "the file " + resolved + " cannot be opened (" + std::strerror(file.error) + ")";
    case AssetFile::Outcome::CannotRead:
      return "the file " + resolved + " cannot be read (" + std::strerror(file.error) + ")";
    case AssetFile::Outcome::TooLarge:
      return "the file " + resolved + " is too large for a picture";
    case AssetFile::Outcome::Read:
      break;
  }
  const std::string& bytes = file.bytes;
  if (bytes.empty()) return "the file " + resolved + " is empty";
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    return "the file " + resolved + " is not a bitmap";
  }
  if (IsTruncatedBitmap(bytes)) return "the bitmap " + resolved + " is truncated";
  return "the bitmap " + resolved + " is damaged or of a kind that cannot be loaded";
}

void StopOnPictureError(
    const PictureError& error,
    const std::function<void(const std::string&)>& showDialog) {
  // Only the first failure is shown: one that is reported while its box is
  // up (the box runs events of its own) ends the program at once.
  static bool stopping = false;
  const bool first = !stopping;
  stopping = true;
  const std::string text = error.what();
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  if (first && showDialog) {
    try {
      showDialog(text);
    } catch (...) {
      // The program ends either way.
    }
  }
  std::fflush(nullptr);
  // The window is in the middle of an event; running the static destructors
  // from here could touch objects that are half in use.
  std::_Exit(1);
}

}  // namespace orbalon::media
