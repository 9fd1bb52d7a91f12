// A reader of standard MIDI files for the tests, written apart from the
// generator's writer: it walks the chunks and every event (running
// status, meta and system-exclusive events included) and reports what
// it finds.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbalon::test {

struct MidiEvent {
  std::uint32_t tick;  // absolute, from the start of its track
  std::uint8_t status;  // 0x80..0xEF channel events, 0xFF meta, 0xF0/0xF7 system exclusive
  std::uint8_t metaType = 0;
  std::vector<std::uint8_t> data;  // channel event data bytes, or the meta/sysex payload

  int Channel() const { return (status & 0x0F) + 1; }  // 1..16
  int Kind() const { return status & 0xF0; }
  bool IsNoteOn() const { return Kind() == 0x90 && data.size() == 2 && data[1] > 0; }
  bool IsNoteOff() const { return Kind() == 0x80 || (Kind() == 0x90 && data.size() == 2 && data[1] == 0); }
};

struct MidiSong {
  int format = -1;
  int ticksPerQuarter = 0;
  std::vector<std::vector<MidiEvent>> tracks;

  // Seconds from the start to `tick`, following the tempo changes of all
  // tracks (120 beats a minute until the first).
  double SecondsAt(std::uint32_t tick) const;
  // The tick of the last event of any track, end markers included.
  std::uint32_t EndTick() const;
};

struct MidiError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws MidiError on anything that is not a well-formed file.
MidiSong ReadMidi(const std::string& path);

}  // namespace orbalon::test
