// The two pieces of music are well-formed General MIDI files of the right
// length, with melody, bass, harmony and drums on channel 10, and every
// note that starts also stops.
#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "data_dir.h"
#include "midi_reader.h"

namespace orbalon::test {
namespace {

constexpr int kDrums = 10;

struct Note {
  int channel, key;
  std::uint32_t on, off;
};

// Pairs every note-on with the next note-off of its channel and key in
// the same track; reports unmatched offs and notes still sounding at the
// end of their track.
std::vector<Note> PairNotes(const MidiSong& song) {
  std::vector<Note> notes;
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> sounding;
    for (const MidiEvent& e : song.tracks[t]) {
      if (e.IsNoteOn()) {
        sounding[{e.Channel(), e.data[0]}].push_back(e.tick);
      } else if (e.IsNoteOff()) {
        auto& open = sounding[{e.Channel(), e.data[0]}];
        if (open.empty()) {
          ADD_FAILURE() << "track " << t << ": note-off without a note-on, channel " << e.Channel() << " key "
                        << int{e.data[0]} << " at tick " << e.tick;
          continue;
        }
        notes.push_back({e.Channel(), e.data[0], open.front(), e.tick});
        open.erase(open.begin());
      }
    }
    for (const auto& [where, open] : sounding)
      for (std::uint32_t tick : open)
        ADD_FAILURE() << "track " << t << ": hanging note, channel " << where.first << " key " << where.second
                      << " from tick " << tick;
  }
  return notes;
}

int MedianKey(std::vector<int> keys) {
  std::sort(keys.begin(), keys.end());
  return keys[keys.size() / 2];
}

struct PieceCase {
  const char* name;
  double shortest, longest;  // seconds
};
void PrintTo(const PieceCase& c, std::ostream* os) {
  *os << c.name << " (" << c.shortest << " to " << c.longest << " s)";
}

class MusicFiles : public ::testing::TestWithParam<PieceCase> {};

TEST_P(MusicFiles, WellFormedGeneralMidiOfItsLength) {
  const PieceCase& c = GetParam();
  MidiSong song;
  ASSERT_NO_THROW(song = ReadMidi(DataFile(c.name)));
  EXPECT_EQ(song.format, 1);
  EXPECT_GE(song.tracks.size(), 2u);
  EXPECT_GT(song.ticksPerQuarter, 0);

  bool tempo = false;
  for (const auto& track : song.tracks)
    for (const MidiEvent& e : track) tempo |= e.status == 0xFF && e.metaType == 0x51;
  EXPECT_TRUE(tempo) << "no tempo";

  const std::vector<Note> notes = PairNotes(song);
  ASSERT_FALSE(notes.empty());
  std::uint32_t lastOff = 0, firstOn = UINT32_MAX;
  for (const Note& n : notes) {
    lastOff = std::max(lastOff, n.off);
    firstOn = std::min(firstOn, n.on);
  }
  const double length = song.SecondsAt(song.EndTick());
  EXPECT_GE(length, c.shortest);
  EXPECT_LE(length, c.longest);
  EXPECT_LT(song.SecondsAt(firstOn), 1.0) << "starts late";
  // Ends cleanly: the last notes stop shortly before the end, not a long
  // silence later.
  EXPECT_LE(lastOff, song.EndTick());
  EXPECT_LT(length - song.SecondsAt(lastOff), 2.0);
}

// Melody, bass and harmony on their own channels, drums on channel 10
// playing General MIDI percussion keys.
TEST_P(MusicFiles, MelodyBassHarmonyAndDrums) {
  const MidiSong song = ReadMidi(DataFile(GetParam().name));
  std::map<int, std::vector<int>> keysByChannel;
  for (const Note& n : PairNotes(song)) keysByChannel[n.channel].push_back(n.key);

  ASSERT_TRUE(keysByChannel.count(kDrums)) << "no drums on channel 10";
  for (int key : keysByChannel[kDrums]) EXPECT_TRUE(key >= 35 && key <= 81) << "not a GM drum key: " << key;

  int melodic = 0, low = 0, high = 0;
  for (const auto& [channel, keys] : keysByChannel) {
    if (channel == kDrums) continue;
    ++melodic;
    const int median = MedianKey(keys);
    low += median < 55;
    high += median >= 67;
  }
  EXPECT_GE(melodic, 3) << "melody, bass and harmony need three channels";
  EXPECT_GE(low, 1) << "no bass line";
  EXPECT_GE(high, 1) << "no melody above the accompaniment";
}

INSTANTIATE_TEST_SUITE_P(Pieces, MusicFiles,
                         ::testing::Values(PieceCase{"music.mid", 90.0, 240.0}, PieceCase{"victory.mid", 10.0, 20.0}),
                         [](const ::testing::TestParamInfo<PieceCase>& info) {
                           return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });

// The game tune keeps driving from start to end: drums and bass play in
// every ten seconds of it.
TEST(GameMusic, DrumsAndBassRunThroughout) {
  const MidiSong song = ReadMidi(DataFile("music.mid"));
  const std::vector<Note> notes = PairNotes(song);
  std::map<int, std::vector<int>> keysByChannel;
  for (const Note& n : notes) keysByChannel[n.channel].push_back(n.key);
  int bass = -1;
  for (const auto& [channel, keys] : keysByChannel)
    if (channel != kDrums && MedianKey(keys) < 55) bass = channel;
  ASSERT_NE(bass, -1);

  const double length = song.SecondsAt(song.EndTick());
  for (double from = 0; from + 10.0 <= length; from += 10.0) {
    std::set<int> playing;
    for (const Note& n : notes) {
      const double at = song.SecondsAt(n.on);
      if (at >= from && at < from + 10.0) playing.insert(n.channel);
    }
    EXPECT_TRUE(playing.count(kDrums)) << "no drums from " << from << " s";
    EXPECT_TRUE(playing.count(bass)) << "no bass from " << from << " s";
  }
}

TEST(MidiReader, RejectsFilesThatAreNotMidi) {
  EXPECT_THROW(ReadMidi(DataFile("inputok.wav")), MidiError);
  EXPECT_THROW(ReadMidi(DataFile("no-such-file.mid")), MidiError);
}

}  // namespace
}  // namespace orbalon::test
