// The game tune. Sections: intro, theme, theme varied, a second theme in
// D minor, the theme again, a break, a soaring middle part, the theme
// with the full kit, and a short ending on the home chord. Melody on a
// square lead, off-beat saw stabs or arpeggios, a string pad, a driving
// synth bass and the drum kit on channel 10 with fills into each section.
#include <array>
#include <string>
#include <vector>

#include "music_score.h"
#include "note_text.h"

namespace orbalon::assets {
namespace {

// Note lengths below take fixed gaps of 10 to 30 ticks off multiples of this. The arithmetic is
// unsigned, so a step has to stay longer than the gap taken from it, or the length would wrap to a
// huge value.
constexpr std::uint32_t kStep = kTicksPerQuarter / 4;  // a sixteenth
constexpr std::uint32_t kBar = 16 * kStep;

// Each part has a channel to itself, so its instrument, volume and pan leave the others alone.
enum Channel { kLead = 1, kPad = 2, kChords = 3, kBass = 4 };

// GM drum keys.
enum Drum {
  kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51,
  kLowTom = 45, kMidTom = 47, kHighMidTom = 48, kHighTom = 50,
};

// Both parts are MIDI key numbers. The voicings stay between 55 and 65, so chords change with
// small moves: Am to F raises just the top note, from 64 to 65.
struct Chord {
  int root;                 // bass note
  std::array<int, 3> pad;   // voicing around middle C
};

// Em is what remains when no name matches, so a misspelled chord also plays as Em.
Chord ChordOf(const std::string& name) {
  if (name == "Am") return {45, {57, 60, 64}};
  if (name == "F") return {41, {57, 60, 65}};
  if (name == "C") return {48, {55, 60, 64}};
  if (name == "G") return {43, {55, 59, 62}};
  if (name == "E") return {40, {56, 59, 64}};
  if (name == "Dm") return {38, {57, 62, 65}};
  return {40, {55, 59, 64}};  // Em
}

enum class Comp { Sustain, Stabs, Arpeggio, None };
enum class BassStyle { Held, Drive, Gallop, Pedal };
enum class Kit { Sparse, Beat, Half, Full, None };

// Chords and melody need the same number of entries, because GameMusic() counts bars by the chords
// and uses that index for the melody too. The lengths in a melody bar add up to 16, as in "B5:6
// A5:2 G5:4 D5:4".
struct Section {
  std::vector<std::string> chords;
  std::vector<std::string> melody;  // one bar each, sixteenths as the unit
  Comp comp;
  bool pad;
  BassStyle bass;
  Kit kit;
  // Chooses a drum fill over the last two beats of the section instead of the last beat.
  bool longFill;
};

const std::vector<std::string> kThemeA = {
    "A4:2 C5:2 E5:2 A5:4 G5:2 E5:2 C5:2", "F5:3 E5:3 C5:2 A4:4 C5:2 F5:2",
    "G5:3 E5:3 C5:2 E5:2 G5:2 C6:2 G5:2", "B5:6 A5:2 G5:4 D5:4",
    "A4:2 C5:2 E5:2 A5:4 B5:2 C6:2 B5:2", "A5:3 G5:3 F5:2 E5:4 F5:2 A5:2",
    "G5:3 F5:3 D5:2 B4:2 D5:2 G5:2 B5:2", "G#5:6 E5:2 B4:4 r:4"};
// Played over the same eight chords as the plain theme, so the two can trade places in the
// arrangement.
const std::vector<std::string> kThemeAVaried = {
    "A5:2 E5:1 A5:1 C6:2 B5:2 A5:4 E5:2 C5:2", "F5:2 A5:2 C6:2 A5:2 F5:4 E5:2 F5:2",
    "E5:2 G5:2 C6:2 G5:2 E6:4 D6:2 C6:2", "D6:6 B5:2 G5:4 B5:4",
    "C6:2 B5:2 A5:2 E5:2 A5:4 C6:2 E6:2", "F6:3 E6:3 C6:2 A5:4 C6:2 A5:2",
    "B5:3 A5:3 G5:2 D5:2 G5:2 B5:2 D6:2", "E6:4 D6:2 B5:2 G#5:4 E5:4"};
const std::vector<std::string> kThemeB = {
    "D5:4 F5:2 A5:2 D6:6 C6:2", "B5:4 G5:2 D5:2 B5:4 A5:2 G5:2",
    "C6:4 G5:2 E5:2 C6:2 D6:2 E6:4", "A5:8 E5:2 A5:2 C6:2 B5:2",
    "A5:4 F5:2 C5:2 A5:2 C6:2 F6:4", "E6:3 D6:3 A5:2 F5:4 D6:4",
    "B5:4 G#5:2 E5:2 B5:2 D6:2 E6:4", "G#5:2 A5:2 B5:2 D6:2 E6:8"};
const std::vector<std::string> kThemeC = {
    "C6:8 A5:4 C6:4", "D6:8 B5:4 D6:4", "E6:6 D6:2 B5:4 G5:4", "A5:12 C6:2 D6:2",
    "E6:6 F6:2 E6:4 C6:4", "D6:6 E6:2 D6:4 B5:4", "G#5:4 B5:4 E6:4 D6:4", "E6:8 B5:4 G#5:4"};
// One chord a bar. The closing E leads back to the opening Am, whether the theme repeats or moves
// on.
const std::vector<std::string> kTheme8 = {"Am", "F", "C", "G", "Am", "F", "G", "E"};

// The sections add up to 60 bars, which is 240 beats, or 100 seconds at the tempo of 144 set in
// GameMusic(). Values are given in the order of Section's fields.
std::vector<Section> Arrangement() {
  // GameMusic() compares bars with this exact text to skip silent ones. A bar that is partly
  // silent goes through the note parser.
  const std::string rest = "r:16";
  return {
      // Intro: the kit and the bass come in under the pad.
      {{"Am", "Am", "F", "G"}, {rest, rest, rest, "r:8 E4:2 G#4:2 B4:2 G#4:2"}, Comp::None, true,
       BassStyle::Held, Kit::Sparse, false},
      {kTheme8, kThemeA, Comp::Stabs, false, BassStyle::Drive, Kit::Beat, false},
      {kTheme8, kThemeAVaried, Comp::Stabs, true, BassStyle::Drive, Kit::Beat, true},
      {{"Dm", "G", "C", "Am", "F", "Dm", "E", "E"}, kThemeB, Comp::Sustain, true, BassStyle::Gallop,
       Kit::Beat, true},
      {kTheme8, kThemeA, Comp::Stabs, false, BassStyle::Drive, Kit::Full, false},
      // Break: half time, arpeggios, a call from the lead.
      {{"Am", "Am", "F", "G"},
       {rest, rest, "A5:2 r:2 A5:2 r:2 C6:4 r:4", "B5:2 r:2 B5:2 r:2 D6:4 B5:2 G5:2"},
       Comp::Arpeggio, true, BassStyle::Pedal, Kit::Half, true},
      {{"F", "G", "Em", "Am", "F", "G", "E", "E"}, kThemeC, Comp::Arpeggio, true, BassStyle::Gallop,
       Kit::Full, true},
      {kTheme8, kThemeAVaried, Comp::Stabs, true, BassStyle::Drive, Kit::Full, true},
      // Ending: the last bar is the home chord, held.
      {{"Am", "F", "G", "Am"}, {"A5:8 E5:8", "F5:8 A5:8", "G5:8 B5:4 G#5:4", "A5:16"}, Comp::Sustain,
       true, BassStyle::Drive, Kit::Beat, false},
  };
}

// Starts are counted from the beginning of the phrase and shifted by `at`. Only the sounding
// length is cut, so the rhythm stays put: an eighth sounds for 1.75 steps and a lone sixteenth for
// 0.875.
void PutPhrase(MidiTrack& track, std::uint32_t at, const std::string& text, int channel, int velocity) {
  for (const WrittenNote& n : ParseNotes(text, kStep)) {
    // Slightly detached, as a lead synth is played.
    const std::uint32_t length = n.length > kStep ? n.length - kStep / 4 : n.length - kStep / 8;
    track.Note(at + n.start, length, channel, n.key, velocity);
  }
}

void PutComp(MidiTrack& chords, MidiTrack& pad, std::uint32_t at, const Chord& chord, Comp comp,
             bool withPad, bool lastBar) {
  // The last bar gets the pad even in a section without one, and louder. The pad lets go half a
  // step before the bar ends, so a key shared with the next chord is released before it is struck
  // again.
  if (withPad || lastBar)
    for (int key : chord.pad) pad.Note(at, kBar - kStep / 2, kPad, key, lastBar ? 72 : 58);
  // The final chord rings by itself, without any comping pattern over it.
  if (lastBar) return;
  switch (comp) {
    // Steps 2, 6, 10 and 14 lie halfway between the beats. A stab lasts 1.5 steps, so the one at
    // step 2 ends at 3.5, just before the beat at 4.
    case Comp::Stabs:
      for (std::uint32_t step : {2u, 6u, 10u, 14u})
        for (int key : chord.pad) chords.Note(at + step * kStep, kStep + kStep / 2, kChords, key, 62);
      break;
    // Goes up and back down once a beat, an octave above the pad's voicing: Am gives 69, 72, 76,
    // 72. The first note of each beat is louder, to mark the pulse.
    case Comp::Arpeggio: {
      static constexpr int kOrder[] = {0, 1, 2, 1};
      for (std::uint32_t step = 0; step < 16; ++step) {
        const int key = chord.pad[kOrder[step % 4]] + 12;
        chords.Note(at + step * kStep, kStep - 10, kChords, key, step % 4 == 0 ? 66 : 52);
      }
      break;
    }
    // Two chords a bar, at steps 0 and 8, each held for 7 steps so that one step of air separates
    // them.
    case Comp::Sustain:
      for (std::uint32_t beat = 0; beat < 4; beat += 2)
        for (int key : chord.pad) chords.Note(at + beat * 4 * kStep, 7 * kStep, kChords, key + 12, 48);
      break;
    case Comp::None: break;
  }
}

// The next chord matters to the Drive style alone. In the last bar the style is ignored and the
// root is held for 15 of the 16 steps.
void PutBass(MidiTrack& bass, std::uint32_t at, const Chord& chord, const Chord& next, BassStyle style,
             bool lastBar) {
  const int root = chord.root;
  if (lastBar) {
    bass.Note(at, kBar - kStep, kBass, root, 110);
    return;
  }
  switch (style) {
    // Two half-bar notes, the second an octave up and softer.
    case BassStyle::Held:
      bass.Note(at, 8 * kStep - 20, kBass, root, 96);
      bass.Note(at + 8 * kStep, 8 * kStep - 20, kBass, root + 12, 84);
      break;
    // The last eighth is a semitone from the coming root, on the side the line comes from. Am to F
    // plays 45, 45, 57, 45, 45, 57, 52, 42 and lands on 41; F to C ends on 47 and lands on 48.
    // When the root stays the same, the step is a semitone above it.
    case BassStyle::Drive: {
      // Eighths on the root, octave jumps, and a step toward the next chord.
      const int line[8] = {root, root, root + 12, root, root, root + 12, root + 7,
                           next.root + (next.root > root ? -1 : 1)};
      for (int i = 0; i < 8; ++i)
        bass.Note(at + 2 * kStep * i, 2 * kStep - 30, kBass, line[i], i % 2 == 0 ? 108 : 88);
      break;
    }
    // A long note and two short ones on each beat. On Dm that is 38, 50, 38 for three beats, and
    // 38, 45, 38 on the fourth, where the fifth replaces the octave.
    case BassStyle::Gallop:
      for (std::uint32_t beat = 0; beat < 4; ++beat) {
        const int top = beat == 3 ? root + 7 : root + 12;
        bass.Note(at + beat * 4 * kStep, 2 * kStep - 20, kBass, root, 108);
        bass.Note(at + beat * 4 * kStep + 2 * kStep, kStep - 10, kBass, top, 84);
        bass.Note(at + beat * 4 * kStep + 3 * kStep, kStep - 10, kBass, root, 90);
      }
      break;
    // One note a beat, root and upper octave in turn, silent for the last quarter of the beat.
    case BassStyle::Pedal:
      for (std::uint32_t beat = 0; beat < 4; ++beat)
        bass.Note(at + beat * 4 * kStep, 3 * kStep, kBass, beat % 2 ? root + 12 : root, 100);
      break;
  }
}

// `step` counts sixteenths from the start of the bar at `at`.
void Hit(MidiTrack& drums, std::uint32_t at, std::uint32_t step, int key, int velocity) {
  drums.Note(at + step * kStep, kStep - 20, kDrumChannel, key, velocity);
}

// Plays the kit's pattern up to the point where a fill takes over. The bar's place in its section
// decides the rest: a crash opens the section, except with the sparse kit, and a fill closes it.
void PutDrums(MidiTrack& drums, std::uint32_t at, Kit kit, int barInSection, int barsInSection,
              bool longFill, bool lastBar) {
  if (lastBar) {
    Hit(drums, at, 0, kCrash, 120);
    Hit(drums, at, 0, kKick, 120);
    return;
  }
  const bool fillBar = barInSection == barsInSection - 1 && kit != Kit::None;
  // The step where the pattern stops: 8 for a long fill, 12 for a short one, 16 for none. Pattern
  // and fill thus never sound on the same step.
  const std::uint32_t fillFrom = fillBar ? (longFill ? 8 : 12) : 16;
  if (barInSection == 0 && kit != Kit::Sparse) Hit(drums, at, 0, kCrash, 110);

  for (std::uint32_t step = 0; step < fillFrom; ++step) {
    const bool beat = step % 4 == 0;
    switch (kit) {
      case Kit::Sparse:
        if (step % 8 == 0) Hit(drums, at, step, kKick, 100);
        if (step % 2 == 0) Hit(drums, at, step, kClosedHat, beat ? 80 : 60);
        // The snare waits for the third bar, so the intro builds up.
        if (barInSection >= 2 && (step == 4 || step == 12)) Hit(drums, at, step, kSnare, 96);
        break;
      case Kit::Beat:
      case Kit::Full:
        // Both kits kick on steps 0, 6 and 8; the full kit adds a push at 11, just before the
        // snare on 12.
        if (step == 0 || step == 6 || step == 8 || (kit == Kit::Full && step == 11))
          Hit(drums, at, step, kKick, step == 0 ? 118 : 104);
        if (step == 4 || step == 12) Hit(drums, at, step, kSnare, 112);
        // The full kit plays hats on sixteenths, the plain beat on eighths. At step 14 the open
        // hat takes the place of the closed one, since a real pair cannot be both.
        if (kit == Kit::Full) {
          if (step == 14) Hit(drums, at, step, kOpenHat, 84);
          else if (!(barInSection == 0 && step == 0)) Hit(drums, at, step, kClosedHat, step % 2 ? 54 : 82);
        } else if (step % 2 == 0) {
          Hit(drums, at, step, step == 14 ? kOpenHat : kClosedHat, beat ? 88 : 70);
        }
        break;
      // One snare a bar, on step 8, makes the pulse feel half as fast although the tempo is
      // unchanged.
      case Kit::Half:
        if (step == 0 || step == 10) Hit(drums, at, step, kKick, 108);
        if (step == 8) Hit(drums, at, step, kSnare, 110);
        if (step % 4 == 0 && !(barInSection == 0 && step == 0)) Hit(drums, at, step, kRide, 76);
        break;
      case Kit::None: break;
    }
  }
  if (!fillBar) return;
  // Fill: a snare run down the toms into the next section.
  static constexpr int kLong[8] = {kSnare, kSnare, kSnare, kSnare, kHighTom, kHighMidTom, kMidTom, kLowTom};
  static constexpr int kShort[4] = {kSnare, kSnare, kMidTom, kLowTom};
  // Subtracting the fill's first step keeps the index inside its table: 0 to 7 for the long one, 0
  // to 3 for the short. Each hit is 5 louder than the one before, from 84 up to 119 or 99, within
  // MIDI's limit of 127.
  for (std::uint32_t step = fillFrom; step < 16; ++step) {
    const int key = longFill ? kLong[step - 8] : kShort[step - 12];
    Hit(drums, at, step, key, 84 + static_cast<int>(step - fillFrom) * 5);
  }
  // A kick under the first hit keeps the low end going as the pattern drops out.
  Hit(drums, at, fillFrom, kKick, 100);
}

// Everything is set at tick 0, ahead of the music. A negative program sends no program change, as
// for the drums, whose channel picks sounds by key. Controllers 7 and 10 are volume and pan; a pan
// of 64 is the centre, and the pad at 36 and the chords at 92 sit equally far to either side.
void SetUpChannel(MidiTrack& track, int channel, int program, int volume, int pan) {
  if (program >= 0) track.Program(0, channel, program);
  track.Controller(0, channel, 7, volume);
  track.Controller(0, channel, 10, pan);
  track.Controller(0, channel, 91, 40);  // reverb
}

}  // namespace

MidiFile GameMusic() {
  MidiFile file(kTicksPerQuarter);
  MidiTrack& conductor = file.AddTrack("Orbalon");
  conductor.Tempo(0, 144);
  conductor.TimeSignature(0, 4, 4);
  // These references are used after further AddTrack() calls, so the file has to keep its tracks
  // in place as it grows.
  MidiTrack& lead = file.AddTrack("Lead");
  MidiTrack& pad = file.AddTrack("Pad");
  MidiTrack& chords = file.AddTrack("Chords");
  MidiTrack& bass = file.AddTrack("Bass");
  MidiTrack& drums = file.AddTrack("Drums");
  SetUpChannel(lead, kLead, 80, 100, 64);     // Lead 1 (square)
  SetUpChannel(pad, kPad, 50, 78, 36);        // Synth Strings 1
  SetUpChannel(chords, kChords, 81, 76, 92);  // Lead 2 (sawtooth)
  SetUpChannel(bass, kBass, 38, 110, 64);     // Synth Bass 1
  SetUpChannel(drums, kDrumChannel, -1, 112, 64);

  const std::vector<Section> sections = Arrangement();
  // Chords of all sections in one row, so that the bass can see past the end of a section: the
  // theme's closing E at 40 approaches the next section's Am at 45 through 44.
  std::vector<Chord> all;
  for (const Section& s : sections)
    for (const std::string& c : s.chords) all.push_back(ChordOf(c));

  std::uint32_t at = 0;
  std::size_t barNo = 0;
  for (std::size_t si = 0; si < sections.size(); ++si) {
    const Section& s = sections[si];
    const int bars = static_cast<int>(s.chords.size());
    // `b` counts within the section, while `barNo` and `at` run through the whole tune and must
    // advance together with it.
    for (int b = 0; b < bars; ++b, ++barNo, at += kBar) {
      const bool lastBar = barNo + 1 == all.size();
      const Chord& chord = all[barNo];
      // The last bar has no successor, so it stands in for its own next chord and the list isn't
      // read past its end.
      const Chord& next = lastBar ? chord : all[barNo + 1];
      if (s.melody[b] != "r:16") PutPhrase(lead, at, s.melody[b], kLead, 100);
      PutComp(chords, pad, at, chord, s.comp, s.pad, lastBar);
      PutBass(bass, at, chord, next, s.bass, lastBar);
      PutDrums(drums, at, s.kit, b, bars, s.longFill, lastBar);
    }
  }
  return file;
}

}  // namespace orbalon::assets
