#include "media/picture_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orbalon::media {

namespace {

std::string Message(const std::string& path, const std::string& reason) {
  return "Orbalon cannot read the picture \"" + path + "\": " + reason;
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
         (std::uint32_t{bytes[3]} << 24);
}

}  // namespace

PictureError::PictureError(std::string path, std::string reason)
    : std::runtime_error(Message(path, reason)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string DescribeUnreadablePicture(const std::string& resolved) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(resolved, error);
  if (status.type() == fs::file_type::not_found) {
    return "the file " + resolved + " does not exist";
  }
  if (error) return resolved + ": " + error.message();
  if (status.type() != fs::file_type::regular) {
    return resolved + " is not a regular file";
  }
  std::ifstream in(resolved, std::ios::binary);
  if (!in) {
    const int cause = errno;
    return "the file " + resolved + " cannot be opened (" +
           std::strerror(cause) + ")";
  }
  const std::uintmax_t size = fs::file_size(resolved, error);
  if (!error && size == 0) return "the file " + resolved + " is empty";

  unsigned char header[14] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() < 2 || header[0] != 'B' || header[1] != 'M') {
    return "the file " + resolved + " is not a bitmap";
  }
  if (in.gcount() < static_cast<std::streamsize>(sizeof header) || error ||
      LittleEndian(header + 10) >= size) {
    return "the bitmap " + resolved + " is truncated";
  }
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
