/*
 * Reads a whole MIDI file into memory and turns it into a list of tracks with absolute ticks,
 * throwing MidiError as soon as the bytes break a rule. ReadMidi checks the header and the chunk
 * bounds, then hands each track's byte range to ReadTrack, which decodes it through a Cursor of
 * its own. SecondsAt and EndTick work afterwards on the finished song, using the ticks that
 * ReadTrack added up.
 */
#include "midi_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace orbalon::test {
namespace {

// Reads forward through [begin, end) and throws rather than pass the end, so at_ never exceeds
// end_. It holds a reference to the bytes, which must outlive it.
class Cursor {
 public:
  Cursor(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), at_(begin), end_(end) {}
  bool AtEnd() const { return at_ >= end_; }
  std::uint8_t Peek() const {
    if (AtEnd()) throw MidiError("unexpected end of chunk");
    return bytes_[at_];
  }
  std::uint8_t Byte() {
    const std::uint8_t b = Peek();
    ++at_;
    return b;
  }
  // Big-endian, for n up to 4: the bytes 01 E0 give 480.
  std::uint32_t Fixed(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Each byte carries seven bits, high part first, and a set top bit means another follows: 81 48
  // gives 1 * 128 + 72 = 200.
  std::uint32_t Variable() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    throw MidiError("variable-length number longer than four bytes");
  }
  std::vector<std::uint8_t> Bytes(std::uint32_t n) {
    // Subtracting keeps a huge n from overflowing a sum, and cannot go below zero because at_
    // stays within end_.
    if (end_ - at_ < n) throw MidiError("event runs past its chunk");
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
    at_ += n;
    return out;
  }
  std::size_t Position() const { return at_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_, end_;
};

std::vector<MidiEvent> ReadTrack(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end) {
  Cursor in(bytes, begin, end);
  std::vector<MidiEvent> events;
  std::uint32_t tick = 0;
  // Zero means no channel status has been seen yet; a real one has its top bit set.
  std::uint8_t running = 0;
  bool ended = false;
  while (!in.AtEnd()) {
    // Tested before each further event, so the marker has to be the last thing in the chunk.
    if (ended) throw MidiError("events after the end-of-track marker");
    tick += in.Variable();
    MidiEvent e{tick, 0, 0, {}};
    // Only peeked at: under running status this is already the first data byte and must stay for
    // the loop below.
    std::uint8_t first = in.Peek();
    if (first & 0x80) {
      in.Byte();
      e.status = first;
    } else {
      if (!running) throw MidiError("data byte without a status");
      e.status = running;
    }
    if (e.status == 0xFF) {
      e.metaType = in.Byte();
      e.data = in.Bytes(in.Variable());
      if (e.metaType == 0x2F) ended = true;
    } else if (e.status == 0xF0 || e.status == 0xF7) {
      e.data = in.Bytes(in.Variable());
    } else if (e.status >= 0x80 && e.status < 0xF0) {
      running = e.status;
      // Program change and channel pressure carry one data byte, the other channel events two.
      const int count = (e.Kind() == 0xC0 || e.Kind() == 0xD0) ? 1 : 2;
      for (int i = 0; i < count; ++i) {
        const std::uint8_t d = in.Byte();
        if (d & 0x80) throw MidiError("status byte where a data byte belongs");
        e.data.push_back(d);
      }
    } else {
      throw MidiError("system message inside a track");
    }
    events.push_back(std::move(e));
  }
  if (!ended) throw MidiError("track without an end-of-track marker");
  return events;
}

}  // namespace

MidiSong ReadMidi(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw MidiError("cannot open " + path);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Cursor in(bytes, 0, bytes.size());
  if (in.Fixed(4) != 0x4D546864) throw MidiError("no MThd chunk");
  if (in.Fixed(4) != 6) throw MidiError("header chunk of unexpected length");
  MidiSong song;
  song.format = static_cast<int>(in.Fixed(2));
  const std::uint32_t trackCount = in.Fixed(2);
  const std::uint32_t division = in.Fixed(2);
  if (division & 0x8000) throw MidiError("SMPTE time division");
  song.ticksPerQuarter = static_cast<int>(division);
  for (std::uint32_t t = 0; t < trackCount; ++t) {
    if (in.Fixed(4) != 0x4D54726B) throw MidiError("expected an MTrk chunk");
    const std::uint32_t length = in.Fixed(4);
    const std::size_t begin = in.Position();
    // Must come before ReadTrack, whose cursor trusts the end it is given.
    if (bytes.size() - begin < length) throw MidiError("track chunk runs past the file");
    song.tracks.push_back(ReadTrack(bytes, begin, begin + length));
    // ReadTrack moved its own cursor, so this one still has to step over the track.
    in.Bytes(length);
  }
  if (!in.AtEnd()) throw MidiError("bytes after the last track");
  return song;
}

// The map merges the tempo changes of all tracks in tick order; at equal ticks the one read last
// wins. With 480 ticks per quarter and a change to 250000 at tick 960, tick 1440 lies at 1.0 +
// 0.25 = 1.25 seconds.
double MidiSong::SecondsAt(std::uint32_t tick) const {
  std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter
  for (const auto& track : tracks)
    for (const MidiEvent& e : track)
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
        tempo[e.tick] = (std::uint32_t{e.data[0]} << 16) | (std::uint32_t{e.data[1]} << 8) | e.data[2];
  double seconds = 0;
  std::uint32_t at = 0, micros = 500000;
  for (auto [change, value] : tempo) {
    if (change >= tick) break;
    seconds += static_cast<double>(change - at) * micros / 1e6 / ticksPerQuarter;
    at = change;
    micros = value;
  }
  return seconds + static_cast<double>(tick - at) * micros / 1e6 / ticksPerQuarter;
}

std::uint32_t MidiSong::EndTick() const {
  std::uint32_t end = 0;
  for (const auto& track : tracks)
    if (!track.empty()) end = std::max(end, track.back().tick);
  return end;
}

}  // namespace orbalon::test
