#include "media/midi_file.h"

#include <gtest/gtest.h>

#include "fifo_guard.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

TEST(MidiFileTest, TellsStandardMidiFilesFromOthers) {
  TempDir dir;
  WriteMidi(dir / "good.mid", {{69, 0, 0.5}});
  const std::string good = ReadBytes(dir / "good.mid");
  std::string twoTracks = good;
  twoTracks[11] = 2;  // the header announces a second track that is not there
  std::string extraChunk = good + "XTRA" + std::string("\0\0\0\2ab", 6);
  std::string longHeader = good;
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
  bool midi = true;
  EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(dir / "pipe.mid", [&] {
    midi = IsStandardMidiFile(dir / "pipe.mid");
  })) << "waited on a named pipe";
  EXPECT_FALSE(midi);
}

}  // namespace
}  // namespace orbalon::media::testing
