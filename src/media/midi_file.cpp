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

namespace {

// Reads the events of one track, data[from, to), adding the presets its
// program changes select; false when it holds anything not followed.
bool AddTrackPresets(const unsigned char* data, std::size_t from, std::size_t to,
                     std::set<PresetNumber>& presets) {
  constexpr int kDrumChannel = 9;
  constexpr int kDrumBank = 128;
  std::size_t at = from;
  auto variableLength = [&](std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at >= to) return false;
      const unsigned char byte = data[at++];
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    return false;  // longer than MIDI allows
  };
  // The status that a data byte in its place repeats; only a channel
  // message's within this track is followed.
  unsigned char running = 0;
  while (at < to) {
    std::uint32_t delta = 0;
    if (!variableLength(delta) || at >= to) return false;
    unsigned char status = data[at];
    if (status < 0x80) {
      if (running == 0) return false;
      status = running;
    } else {
      ++at;
    }
    if (status == 0xFF) {  // meta event: type, length, data
      if (at >= to) return false;
      const unsigned char type = data[at++];
      std::uint32_t length = 0;
      if (!variableLength(length) || length > to - at) return false;
      at += length;
      if (type == 0x2F) return true;  // end of track: the rest is not read
      running = 0;
      continue;
    }
    if (status >= 0xF0) return false;  // system exclusive, or no event of a file
    running = status;
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    const std::size_t count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (to - at < count) return false;
    const unsigned char first = data[at];
    const unsigned char second = count == 2 ? data[at + 1] : 0;
    if (first >= 0x80 || second >= 0x80) return false;
    at += count;
    if (kind == 0xC0) {
      presets.insert({channel == kDrumChannel ? kDrumBank : 0, first});
    } else if (kind == 0xB0 && (first == 0 || first == 32) && second != 0) {
      return false;  // a bank other than 0
    }
  }
  return true;
}

}  // namespace

std::optional<std::set<PresetNumber>> MidiPresets(const std::string& bytes) {
  if (!IsStandardMidi(bytes)) return std::nullopt;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::set<PresetNumber> presets = {{0, 0}, {128, 0}};
  const std::uint32_t tracks = BigEndian(data + 10, 2);
  std::size_t position = 8 + std::size_t{BigEndian(data + 4, 4)};
  // The tracks the header announces, past any other chunk (IsStandardMidi
  // made sure that they are all there).
  for (std::uint32_t track = 0; track < tracks;) {
    const unsigned char* chunk = data + position;
    const std::size_t length = BigEndian(chunk + 4, 4);
    if (std::memcmp(chunk, "MTrk", 4) == 0) {
      if (!AddTrackPresets(data, position + 8, position + 8 + length, presets)) return std::nullopt;
      ++track;
    }
    position += 8 + length;
  }
  return presets;
}

bool IsStandardMidiFile(const std::filesystem::path& path) {
  const AssetFile file = ReadAssetFile(path);
  return file.outcome == AssetFile::Outcome::Read && IsStandardMidi(file.bytes);
}

}  // namespace orbalon::media
