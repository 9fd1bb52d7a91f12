/*
 * Makes the sound files for the media tests from plain numbers. Waves are computed sample by
 * sample and handed to libsndfile, while MIDI files are assembled as bytes in a string. WriteMidi
 * turns notes into events, sorts them, encodes the gaps between them and adds the chunk headers;
 * StandardMidi adds headers only, around events already encoded by the caller. Both state the same
 * tick resolution in the header, so delta times mean the same in either.
 */
#include "sound_files.h"

#include <fcntl.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace orbalon::media::testing {

void WriteSineWave(const std::string& path, double hertz, double seconds,
                   double amplitude, int sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  // The fraction of a frame is dropped: 0.05 s at 22050 Hz is 1102.5, so 1102 frames. With one
  // channel a frame is one sample.
  const auto frames = static_cast<sf_count_t>(seconds * sampleRate);
  std::vector<short> samples(static_cast<std::size_t>(frames));
  for (sf_count_t i = 0; i < frames; ++i) {
    samples[static_cast<std::size_t>(i)] = static_cast<short>(
        32767 * amplitude * std::sin(2 * M_PI * hertz * static_cast<double>(i) / sampleRate));
  }
  sf_write_short(file, samples.data(), frames);
  sf_close(file);
}

namespace {

constexpr int kTicksPerBeat = 480;
// The track carries no tempo event, so the MIDI default applies: 960 ticks a second.
constexpr double kTicksPerSecond = kTicksPerBeat * 2.0;  // 120 beats a minute

// Seven bits go into each byte, lowest group first, and the bytes are then emitted backwards; the
// high bit marks all but the last. 480 becomes 83 60. Five bytes suffice for 32 bits.
void PutVariableLength(std::string& out, std::uint32_t value) {
  char bytes[5];
  int count = 0;
  bytes[count++] = static_cast<char>(value & 0x7F);
  while ((value >>= 7) != 0) {
    bytes[count++] = static_cast<char>((value & 0x7F) | 0x80);
  }
  while (count > 0) out += bytes[--count];
}

void PutBigEndian(std::string& out, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

void WriteMidi(const std::string& path, const std::vector<MidiNote>& notes,
               double endSeconds) {
  struct Event {
    std::uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::string bytes;
  };
  std::vector<Event> events;
  auto tickOf = [](double seconds) {
    return static_cast<std::uint32_t>(std::lround(seconds * kTicksPerSecond));
  };
  std::uint32_t endTick = tickOf(endSeconds);
  for (const MidiNote& note : notes) {
    const char key = static_cast<char>(note.key);
    events.push_back({tickOf(note.startSeconds), 1, {'\x90', key, '\x64'}});
    // Rounding the sum, not the length alone, puts the end of a note on the same tick as a next
    // note that starts there.
    const std::uint32_t off = tickOf(note.startSeconds + note.seconds);
    events.push_back({off, 0, {'\x80', key, '\x40'}});
    endTick = std::max(endTick, off);
  }
  // Deltas are unsigned, so ticks must not go backwards. When a key ends and restarts at 0.5 s,
  // both events fall on tick 480, and a note-off placed second would cut the new note.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  std::string track;
  PutVariableLength(track, 0);
  track += "\xC0\x49";  // program 74 (0-based 73): flute
  std::uint32_t now = 0;
  for (const Event& event : events) {
    PutVariableLength(track, event.tick - now);
    track += event.bytes;
    now = event.tick;
  }
  PutVariableLength(track, endTick - now);
  // The length is explicit because the literal's zero byte would otherwise end the string early.
  track += std::string("\xFF\x2F\x00", 3);  // end of track

  std::string file = "MThd";
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);  // format 0
  PutBigEndian(file, 1, 2);  // one track
  PutBigEndian(file, kTicksPerBeat, 2);
  file += "MTrk";
  PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  file += track;
  WriteBytes(path, file);
}

std::string StandardMidi(const std::vector<std::string>& tracks, int format) {
  std::string file = "MThd";
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, static_cast<std::uint32_t>(format), 2);
  PutBigEndian(file, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBigEndian(file, kTicksPerBeat, 2);
  for (const std::string& track : tracks) {
    file += "MTrk";
    PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file += track;
  }
  return file;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed through the write, so one check covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TempDir::TempDir(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's, so the pattern must be writable and afterwards
  // holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory like " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace orbalon::media::testing
