// A small writer of standard MIDI files (format 1): tracks collect timed
// events in any order; writing sorts them, pairs every note-on with its
// note-off and closes each track with its end marker.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace orbalon::assets {

// Channels are numbered 1 to 16 as musicians count them; General MIDI
// drums are on channel 10.
inline constexpr int kDrumChannel = 10;

class MidiTrack {
 public:
  explicit MidiTrack(std::string name);

  void Tempo(std::uint32_t tick, double beatsPerMinute);
  void TimeSignature(std::uint32_t tick, int numerator, int denominator);
  void Program(std::uint32_t tick, int channel, int program);
  void Controller(std::uint32_t tick, int channel, int controller, int value);
  // A note sounding from `tick` for `length` ticks (at least 1).
  void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

  // The tick at which the last event of the track happens.
  std::uint32_t LastTick() const;
  // The track chunk, "MTrk" included; the end marker is placed at
  // `endTick` or after the last event, whichever is later.
  std::vector<std::uint8_t> Chunk(std::uint32_t endTick) const;

 private:
  struct Event {
    std::uint32_t tick;
    int order;  // at one tick: note-offs first, then settings, then note-ons
    std::uint32_t sequence;
    std::vector<std::uint8_t> bytes;
  };
  void Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);

  std::vector<Event> events_;
};

class MidiFile {
 public:
  explicit MidiFile(int ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}
  int TicksPerQuarter() const { return ticksPerQuarter_; }
  // The reference stays valid as further tracks are added.
  MidiTrack& AddTrack(const std::string& name);
  // Every track ends at the same tick: `tailTicks` after the last event.
  std::vector<std::uint8_t> Bytes(std::uint32_t tailTicks) const;
  bool Write(const std::string& path, std::uint32_t tailTicks) const;

 private:
  int ticksPerQuarter_;
  std::deque<MidiTrack> tracks_;  // a deque keeps handed-out references valid
};

}  // namespace orbalon::assets
