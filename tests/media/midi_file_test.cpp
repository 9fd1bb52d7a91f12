/*
 * Checks two readers of MIDI data against tables of byte strings. The first test writes each
 * string to a file, since IsStandardMidiFile takes a path, and also tries paths that are no
 * regular file. The second hands the bytes straight to MidiPresets and compares the result with a
 * set of bank and program pairs, or with nullopt where no set can be given. The rows go on after a
 * mismatch, and the row's name in the message tells which one failed.
 */
#include "media/midi_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "fifo_guard.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

TEST(MidiFileTest, TellsStandardMidiFilesFromOthers) {
  TempDir dir;
  WriteMidi(dir / "good.mid", {{69, 0, 0.5}});
  const std::string good = ReadBytes(dir / "good.mid");
  std::string twoTracks = good;
  // The track count is the big-endian number in bytes 10 and 11, after the chunk's name (4), its
  // length (4) and the format (2).
  twoTracks[11] = 2;  // the header announces a second track that is not there
  // The explicit size of 6 keeps the zero bytes, at which a plain literal would end: four bytes of
  // length, value 2, then "ab".
  std::string extraChunk = good + "XTRA" + std::string("\0\0\0\2ab", 6);
  std::string longHeader = good;
  // The length grows from 6 to 8, and the extra bytes go in at 14, where the usual header ends (8
  // + 6). A reader that assumed 14 bytes would look for the track two bytes too early.
  longHeader.replace(4, 4, std::string("\0\0\0\x08", 4));  // two more bytes...
  longHeader.insert(14, std::string(2, '\0'));  // ...that are there

  const struct {
    const char* name;
    std::string bytes;
    bool midi;
  } cases[] = {
      {"good", good, true},
      {"foreign chunk after the track", extraChunk, true},
      {"longer header", longHeader, true},
      {"empty", "", false},
      {"text", "MThd is how it starts, but this is text", false},
      {"header only", good.substr(0, 14), false},
      {"track cut short", good.substr(0, good.size() - 1), false},
      {"track header cut", good.substr(0, 18), false},
      {"missing track", twoTracks, false},
      {"RIFF wave", "RIFF\x24\0\0\0WAVEfmt ", false},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "file.mid";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(IsStandardMidiFile(path), c.midi) << c.name;
  }
  EXPECT_FALSE(IsStandardMidiFile(dir / "missing.mid"));
  EXPECT_FALSE(IsStandardMidiFile(dir.Path()));
  ASSERT_TRUE(orbalon::testing::MakeFifo(dir / "pipe.mid"));
  // Starts as true so that the last check fails if the call never delivers a result.
  bool midi = true;
  EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(dir / "pipe.mid", [&] {
    midi = IsStandardMidiFile(dir / "pipe.mid");
  })) << "waited on a named pipe";
  EXPECT_FALSE(midi);
}

// Taking int lets the tables write bytes such as 0xFF, which a braced list of signed char would
// reject as narrowing. Zero bytes are kept.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

TEST(MidiFileTest, PresetsThatAPieceSelects) {
  const std::string end = Bytes({0, 0xFF, 0x2F, 0});
  const std::string tempo = Bytes({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20});
  // Each event begins with its delta time: note 60 goes on at 0 and off 10 ticks later.
  const std::string note = Bytes({0, 0x90, 60, 100, 10, 0x80, 60, 0});
  using Presets = std::set<PresetNumber>;
  const Presets start = {{0, 0}, {128, 0}};  // what every channel starts with
  // Adds to a copy of the starting presets, so these are expected even where a program change
  // comes before the first note.
  auto with = [&](std::initializer_list<PresetNumber> more) {
    Presets presets = start;
    presets.insert(more);
    return presets;
  };
  const std::string xtra = "XTRA" + Bytes({0, 0, 0, 2, 1, 2});
  // A program change is 0xC0 plus the channel counted from zero, so 0xC3, 38 selects {0, 38},
  // while 0xC9, 25 is channel 10 and selects {128, 25}. Under running status, 0, 0xC0, 5, 10, 7 is
  // program 5 and, 10 ticks later, program 7 with the status byte left out. A meta event ends
  // running status, so the 61 after the tempo has no status to go with. Controllers 0 and 32 are
  // the two halves of the bank number; a value other than 0 in either gives nullopt.
  const struct {
    const char* name;
    std::string file;
    std::optional<Presets> presets;
  } cases[] = {
      {"notes only", StandardMidi({tempo + note + end}), start},
      {"a program on each of two channels",
       StandardMidi({tempo + Bytes({0, 0xC0, 80, 0, 0xC3, 38}) + note + end}), with({{0, 80}, {0, 38}})},
      {"channel 10 plays drum kits", StandardMidi({Bytes({0, 0xC9, 25}) + note + end}), with({{128, 25}})},
      {"programs in several tracks",
       StandardMidi({tempo + end, Bytes({0, 0xC1, 50}) + end, Bytes({0, 0xC2, 81}) + end}),
       with({{0, 50}, {0, 81}})},
      {"running status", StandardMidi({Bytes({0, 0xC0, 5, 10, 7}) + note + end}), with({{0, 5}, {0, 7}})},
      {"a change of program during the piece",
       StandardMidi({note + Bytes({0, 0xC0, 40}) + note + end}), with({{0, 40}})},
      {"bank 0 selected", StandardMidi({Bytes({0, 0xB0, 0, 0, 0, 0xB0, 32, 0, 0, 0xC0, 9}) + end}),
       with({{0, 9}})},
      {"other controllers", StandardMidi({Bytes({0, 0xB0, 7, 100, 0, 0xB0, 91, 40}) + end}), start},
      {"nothing read past the end of a track",
       StandardMidi({note + end + Bytes({0, 0xC0, 30})}), start},
      {"foreign chunk between the tracks",
       StandardMidi({Bytes({0, 0xC0, 1}) + end}).substr(0, 14) + xtra +
           StandardMidi({Bytes({0, 0xC0, 1}) + end}).substr(14),
       with({{0, 1}})},
      {"format 0", StandardMidi({Bytes({0, 0xC4, 60}) + note + end}, 0), with({{0, 60}})},
      {"another bank", StandardMidi({Bytes({0, 0xB0, 0, 1, 0, 0xC0, 9}) + end}), std::nullopt},
      {"another bank by its low byte", StandardMidi({Bytes({0, 0xB0, 32, 2}) + end}), std::nullopt},
      {"system exclusive", StandardMidi({Bytes({0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}) + end}),
       std::nullopt},
      {"system exclusive, continued", StandardMidi({Bytes({0, 0xF7, 1, 0xF7}) + end}), std::nullopt},
      {"data byte with no status before it", StandardMidi({Bytes({0, 60, 100}) + end}), std::nullopt},
      {"data byte right after a meta event", StandardMidi({note + tempo + Bytes({0, 61, 100}) + end}),
       std::nullopt},
      {"program number out of range", StandardMidi({Bytes({0, 0xC0, 0x85}) + end}), std::nullopt},
      {"event cut by the end of its track", StandardMidi({Bytes({0, 0xC0})}), std::nullopt},
      {"meta event longer than its track", StandardMidi({Bytes({0, 0xFF, 1, 9, 'a'})}), std::nullopt},
      {"delta time of five bytes", StandardMidi({Bytes({0x81, 0x81, 0x81, 0x81, 1, 0xC0, 3}) + end}),
       std::nullopt},
      {"not MIDI", "RIFF\x24\0\0\0WAVEfmt ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MidiPresets(c.file), c.presets) << c.name;
  }
}

}  // namespace
}  // namespace orbalon::media::testing
