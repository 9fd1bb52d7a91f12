#include "media/wave_header.h"

#include <cstdint>
#include <cstring>

namespace orbalon::media {

namespace {

constexpr std::size_t kRiffHeader = 12;  // "RIFF", the length, the form type
constexpr std::size_t kChunkHeader = 8;  // the chunk's name and length

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

void CutChunksToTheirBytes(std::string& bytes) {
  if (bytes.size() < kRiffHeader || bytes.compare(0, 4, "RIFF") != 0) return;
  // The chunks follow one another, each padded to an even length, as the
  // loader walks them.
  std::size_t position = kRiffHeader;
  while (position + kChunkHeader <= bytes.size()) {
    const std::size_t data = position + kChunkHeader;
    const std::uint32_t length = LittleEndian(bytes, position + 4);
    const std::size_t there = bytes.size() - data;
    if (length > there) {
      PutLittleEndian(bytes, position + 4, static_cast<std::uint32_t>(there));
      return;  // it now ends with the bytes
    }
    position = data + length + (length & 1);
  }
}

}  // namespace orbalon::media
