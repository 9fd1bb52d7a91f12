#include "media/midi_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace orbalon::media {

namespace {

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

bool IsStandardMidiFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  std::ifstream in(path, std::ios::binary);
  unsigned char header[14];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (std::memcmp(header, "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = BigEndian(header + 4, 4);
  const std::uint32_t format = BigEndian(header + 8, 2);
  const std::uint32_t tracks = BigEndian(header + 10, 2);
  if (headerLength < 6 || format > 2 || tracks == 0) return false;

  std::uintmax_t position = 8 + std::uintmax_t{headerLength};
  std::uint32_t completeTracks = 0;
  while (completeTracks < tracks) {
    if (position + 8 > size) return false;
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(position));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
    const std::uintmax_t length = BigEndian(chunk + 4, 4);
    position += 8 + length;
    if (position > size) return false;
    if (std::memcmp(chunk, "MTrk", 4) == 0) ++completeTracks;
  }
  return true;
}

}  // namespace orbalon::media
