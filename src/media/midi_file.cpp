#include "media/midi_file.h"

#include <cstdint>
#include <cstring>

#include "media/asset_file.h"

namespace orbalon::media {

namespace {

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

bool IsStandardMidi(const std::string& bytes) {
  const std::uintmax_t size = bytes.size();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = BigEndian(data + 4, 4);
  const std::uint32_t format = BigEndian(data + 8, 2);
  const std::uint32_t tracks = BigEndian(data + 10, 2);
  if (headerLength < 6 || format > 2 || tracks == 0) return false;

  std::uintmax_t position = 8 + std::uintmax_t{headerLength};
  std::uint32_t completeTracks = 0;
  while (completeTracks < tracks) {
    if (position + 8 > size) return false;
    const unsigned char* chunk = data + position;
    const std::uintmax_t length = BigEndian(chunk + 4, 4);
    position += 8 + length;
    if (position > size) return false;
    if (std::memcmp(chunk, "MTrk", 4) == 0) ++completeTracks;
  }
  return true;
}

bool IsStandardMidiFile(const std::filesystem::path& path) {
  const AssetFile file = ReadAssetFile(path);
  return file.outcome == AssetFile::Outcome::Read && IsStandardMidi(file.bytes);
}

}  // namespace orbalon::media
