/*
 * Collects timed MIDI events per track and turns them into the bytes of a standard MIDI file. The
 * adding calls encode their message at once and store it through Add under an absolute tick; Chunk
 * later sorts the events and converts ticks to the gaps between them. Bytes first finds the last
 * tick over the whole file, so that the chunks can share one end, and Write puts the result on
 * disk. Channels and data bytes out of range throw while the event is being added, not at writing.
 */
#include "midi_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace orbalon::assets {
namespace {

// Seven bits go into each byte, lowest group first, and the buffer is emitted backwards, so the
// last byte alone lacks the top bit: 480 becomes 83 60. Five bytes are enough for 32 bits.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t buffer[5];
  int n = 0;
  buffer[n++] = value & 0x7F;
  while ((value >>= 7) != 0) buffer[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
  while (n > 0) out.push_back(buffer[--n]);
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t Status(int kind, int channel) {
  if (channel < 1 || channel > 16) throw std::invalid_argument("MIDI channel out of range");
  return static_cast<std::uint8_t>(kind | (channel - 1));
}

// The top bit marks status bytes, so a larger value would be read as a new message.
std::uint8_t Data(int value) {
  if (value < 0 || value > 127) throw std::invalid_argument("MIDI data byte out of range");
  return static_cast<std::uint8_t>(value);
}

std::vector<std::uint8_t> Meta(int type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes{0xFF, static_cast<std::uint8_t>(type)};
  PutVariable(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Releasing first lets a key be struck again at the tick where it ends; settings come before
// note-ons so that a program change already applies to a note at its tick.
enum Order { kOff = 0, kSetting = 1, kOn = 2 };

}  // namespace

MidiTrack::MidiTrack(std::string name) {
  Add(0, kSetting, Meta(0x03, std::vector<std::uint8_t>(name.begin(), name.end())));
}

void MidiTrack::Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
  // The running count breaks ties in Chunk, since std::sort does not keep equal events in order.
  events_.push_back({tick, order, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrack::Tempo(std::uint32_t tick, double beatsPerMinute) {
  // Microseconds per quarter note: 144 beats a minute gives 416667, stored as 06 5B 9B.
  const auto micros = static_cast<std::uint32_t>(std::lround(60'000'000.0 / beatsPerMinute));
  std::vector<std::uint8_t> data;
  PutBigEndian(data, micros, 3);
  Add(tick, kSetting, Meta(0x51, data));
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominator) {
  // The file stores the denominator as a power of two: 8 gives 3.
  int power = 0;
  while ((1 << power) < denominator) ++power;
  Add(tick, kSetting,
      Meta(0x58, {Data(numerator), static_cast<std::uint8_t>(power), 24, 8}));
}

void MidiTrack::Program(std::uint32_t tick, int channel, int program) {
  Add(tick, kSetting, {Status(0xC0, channel), Data(program)});
}

void MidiTrack::Controller(std::uint32_t tick, int channel, int controller, int value) {
  Add(tick, kSetting, {Status(0xB0, channel), Data(controller), Data(value)});
}

void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
  // MIDI reads a note-on with velocity 0 as a note-off.
  if (velocity < 1) throw std::invalid_argument("a sounding note needs a velocity of 1 or more");
  Add(tick, kOn, {Status(0x90, channel), Data(key), Data(velocity)});
  // With length 0 the note-off would share the tick of its note-on, sort ahead of it and leave the
  // note sounding.
  Add(tick + std::max<std::uint32_t>(length, 1), kOff, {Status(0x80, channel), Data(key), 64});
}

std::uint32_t MidiTrack::LastTick() const {
  std::uint32_t last = 0;
  for (const Event& e : events_) last = std::max(last, e.tick);
  return last;
}

std::vector<std::uint8_t> MidiTrack::Chunk(std::uint32_t endTick) const {
  std::vector<const Event*> sorted;
  for (const Event& e : events_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
    if (a->tick != b->tick) return a->tick < b->tick;
    if (a->order != b->order) return a->order < b->order;
    return a->sequence < b->sequence;
  });
  std::vector<std::uint8_t> body;
  std::uint32_t now = 0;
  for (const Event* e : sorted) {
    // Sorting keeps this difference from wrapping; ticks 0, 480, 480 give 0, 480, 0.
    PutVariable(body, e->tick - now);
    now = e->tick;
    body.insert(body.end(), e->bytes.begin(), e->bytes.end());
  }
  PutVariable(body, std::max(endTick, now) - now);
  const auto end = Meta(0x2F, {});
  body.insert(body.end(), end.begin(), end.end());

  std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
  // The length counts the body alone, without these eight header bytes, so the body is built
  // first.
  PutBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

MidiTrack& MidiFile::AddTrack(const std::string& name) {
  tracks_.emplace_back(name);
  return tracks_.back();
}

std::vector<std::uint8_t> MidiFile::Bytes(std::uint32_t tailTicks) const {
  std::uint32_t last = 0;
  for (const MidiTrack& t : tracks_) last = std::max(last, t.LastTick());
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
  PutBigEndian(out, 6, 4);
  PutBigEndian(out, 1, 2);  // format 1: simultaneous tracks
  PutBigEndian(out, static_cast<std::uint32_t>(tracks_.size()), 2);
  PutBigEndian(out, static_cast<std::uint32_t>(ticksPerQuarter_), 2);
  for (const MidiTrack& t : tracks_) {
    const auto chunk = t.Chunk(last + tailTicks);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

bool MidiFile::Write(const std::string& path, std::uint32_t tailTicks) const {
  const auto bytes = Bytes(tailTicks);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also sees late write errors.
  file.close();
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace orbalon::assets
