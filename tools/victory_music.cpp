// The victory fanfare: trumpets over a brass choir, strings and timpani,
// C major, rising through A flat and B flat back home to a last chord
// with a drum roll and a final button.
#include <array>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "music_score.h"
#include "note_text.h"

namespace orbalon::assets {
namespace {

// One step is a sixteenth note; melody lengths and rhythms below count in steps.
constexpr std::uint32_t kStep = kTicksPerQuarter / 4;
constexpr std::uint32_t kBar = 16 * kStep;

enum Channel { kTrumpet = 1, kBrass = 2, kTimpani = 3, kStrings = 4 };
// Key numbers of the General MIDI percussion set.
enum Drum { kKick = 36, kSnare = 38, kCrash = 49, kCrash2 = 57 };

// One bar of the score. The lengths in `melody` add up to 16 steps, as in 2+2+2+6+2+2; a different
// sum would leave a gap or run into the next bar. `chord` and `root` are MIDI keys, and `roll`
// swaps the plain drum beats for rolls.
struct Bar {
  std::string melody;
  std::array<int, 3> chord;
  int root;
  bool roll;
};

// The arrangement below picks out bars by their index here, so adding or moving one means
// adjusting those tests too.
const std::vector<Bar> kBars = {
    {"G4:2 C5:2 E5:2 G5:6 E5:2 G5:2", {60, 64, 67}, 48, false},
    {"A5:6 F5:2 A5:2 C6:6", {60, 65, 69}, 41, false},
    {"B5:3 A5:1 G5:2 D5:2 G5:4 B5:4", {59, 62, 67}, 43, false},
    {"C6:12 r:4", {60, 64, 67}, 48, true},
    {"C6:2 C6:1 C6:1 Eb6:6 C6:2 Ab5:4", {60, 63, 68}, 44, false},
    {"D6:2 D6:1 D6:1 F6:6 D6:2 Bb5:4", {62, 65, 70}, 46, false},
    {"C6:2 D6:1 E6:1 G6:8 E6:4", {60, 64, 67}, 48, false},
    {"C6:16", {60, 64, 67}, 48, true},
};

// Repeats one key on every step, growing from `from` to just short of `to`: 14 steps from 60 to
// 118 end at 113. Each note stops 20 ticks early, so the key is released before it is struck
// again.
void Roll(MidiTrack& track, std::uint32_t at, std::uint32_t steps, int channel, int key, int from, int to) {
  for (std::uint32_t i = 0; i < steps; ++i) {
    const int velocity = from + static_cast<int>((to - from) * static_cast<double>(i) / steps);
    track.Note(at + i * kStep, kStep - 20, channel, key, velocity);
  }
}

}  // namespace

MidiFile VictoryFanfare() {
  MidiFile file(kTicksPerQuarter);
  MidiTrack& conductor = file.AddTrack("Victory");
  conductor.Tempo(0, 120);
  conductor.TimeSignature(0, 4, 4);
  // These references stay in use while further tracks are added, so the code relies on AddTrack
  // leaving earlier tracks in place.
  MidiTrack& trumpet = file.AddTrack("Trumpets");
  MidiTrack& brass = file.AddTrack("Brass");
  MidiTrack& timpani = file.AddTrack("Timpani");
  MidiTrack& strings = file.AddTrack("Strings");
  MidiTrack& drums = file.AddTrack("Drums");
  trumpet.Program(0, kTrumpet, 56);   // Trumpet
  brass.Program(0, kBrass, 61);       // Brass Section
  timpani.Program(0, kTimpani, 47);   // Timpani
  strings.Program(0, kStrings, 48);   // String Ensemble 1
  // The enumerators are turned into int so that all the tuples have one type, which the braced
  // list needs.
  for (auto [track, channel, volume] : {std::tuple{&trumpet, int{kTrumpet}, 110},
                                        std::tuple{&brass, int{kBrass}, 92},
                                        std::tuple{&timpani, int{kTimpani}, 100},
                                        std::tuple{&strings, int{kStrings}, 80},
                                        std::tuple{&drums, kDrumChannel, 104}}) {
    // Controller 7 is the channel's volume, 91 its reverb send.
    track->Controller(0, channel, 7, volume);
    track->Controller(0, channel, 91, 60);
  }

  std::uint32_t at = 0;
  // `at` outlives the loop and ends eight bars in, where the closing chord falls.
  for (std::size_t b = 0; b < kBars.size(); ++b, at += kBar) {
    const Bar& bar = kBars[b];
    // Notes end a quarter step early, so repeated ones such as C6 C6 sound apart.
    for (const WrittenNote& n : ParseNotes(bar.melody, kStep))
      trumpet.Note(at + n.start, n.length - kStep / 4, kTrumpet, n.key, 112);

    // Brass: held chords in the first phrase, the trumpets' rhythm in the second.
    if (b < 4 || b == 7) {
      // Bars 3 and 7 hold the chord throughout; the others strike it again at mid-bar.
      const std::uint32_t half = b == 3 || b == 7 ? kBar : kBar / 2;
      for (std::uint32_t t = 0; t < kBar; t += half)
        for (int key : bar.chord) brass.Note(at + t, half - kStep / 2, kBrass, key, 92);
    } else {
      // Steps 2+1+1+12 fill the bar and match the melody's opening in bars 4 to 6.
      for (auto [step, length] : {std::pair{0u, 2u}, std::pair{2u, 1u}, std::pair{3u, 1u}, std::pair{4u, 12u}})
        for (int key : bar.chord) brass.Note(at + step * kStep, length * kStep - 30, kBrass, key, 96);
    }
    // The strings play the chord an octave lower, with the root added.
    for (int key : bar.chord) strings.Note(at, kBar - kStep / 2, kStrings, key - 12, 70);
    strings.Note(at, kBar - kStep / 2, kStrings, bar.root, 70);

    // Timpani on the roots, rolling into the phrase ends.
    if (bar.roll) {
      // The timpani roll leaves the last two steps free, while the snare fills the second half up
      // to the bar line.
      Roll(timpani, at, 14, kTimpani, bar.root, 60, 118);
      Roll(drums, at + 8 * kStep, 8, kDrumChannel, kSnare, 50, 112);
    } else {
      // Two strokes a bar in the first phrase, four in the second.
      for (std::uint32_t beat = 0; beat < 4; beat += (b < 4 ? 2 : 1))
        timpani.Note(at + beat * 4 * kStep, 3 * kStep, kTimpani, bar.root, beat == 0 ? 110 : 90);
      for (std::uint32_t beat = 0; beat < 4; beat += 2) drums.Note(at + beat * 4 * kStep, kStep, kDrumChannel, kKick, 96);
    }
    if (b == 0 || b == 4 || b == 6 || b == 7) drums.Note(at, 2 * kStep, kDrumChannel, kCrash, 110);
  }

  // The button: one short full chord on the downbeat after the roll.
  for (int key : {60, 64, 67, 72}) trumpet.Note(at, 3 * kStep, kTrumpet, key, 118);
  for (int key : {48, 55, 60, 64}) brass.Note(at, 3 * kStep, kBrass, key, 110);
  for (int key : {36, 48}) strings.Note(at, 3 * kStep, kStrings, key, 90);
  timpani.Note(at, 3 * kStep, kTimpani, 48, 122);
  drums.Note(at, 2 * kStep, kDrumChannel, kCrash, 124);
  drums.Note(at, 2 * kStep, kDrumChannel, kCrash2, 118);
  drums.Note(at, kStep, kDrumChannel, kKick, 124);
  return file;
}

}  // namespace orbalon::assets
