// A piece of music plays a handful of a General MIDI soundfont's
// instruments, yet FluidSynth keeps every sample and every zone of the
// soundfont it is given in memory. So the music is given a soundfont of its
// own: the presets the piece can select, with their instruments and samples
// exactly as in the full soundfont, which FluidSynth renders sample for
// sample as it renders them from the full one.
#pragma once

#include <compare>
#include <set>
#include <string>

namespace orbalon::media {

// A preset of a soundfont: its bank (128 is the drum kits) and program.
struct PresetNumber {
  int bank = 0;
  int program = 0;
  friend auto operator<=>(const PresetNumber&, const PresetNumber&) = default;
};

// Writes to the file descriptor `out` a SoundFont 2 file that holds of the
// SF2 file `font` the presets that FluidSynth selects for `wanted`: each
// one itself, or when the font lacks it, the preset FluidSynth takes in its
// place (program 0 of the drum bank for a drum kit; the same program of
// bank 0, or else program 0 of bank 0, for any other). They keep their
// order, zones, generators and modulators; their instruments and samples
// come along with the sample data that each sample can reach, and with the
// font's INFO chunk. False when the font is not one this can cut down
// exactly (not SF2 of version 2, 24-bit samples, a broken reference, a
// sample outside the sample data): the full font is then the one to use.
bool WriteSoundFontSubset(const std::string& font, const std::set<PresetNumber>& wanted, int out);

// The soundfont for one piece of music: a file in memory (memfd), in no
// folder, holding of `font` the presets that the standard MIDI file `midi`
// can select (MidiPresets), gone when the object goes. Path() names it to
// FluidSynth as /proc/self/fd/N; that name is the piece's own for as long
// as the object lives, so FluidSynth's sample cache, which knows a file by
// its name, never takes one piece's samples for another's: keep the object
// as long as the music loaded from it. Path() is empty when there is none
// to be had (no font, a piece that selects presets in ways not followed
// here, a font that cannot be cut down, no memory for it): the piece then
// plays from the full font.
class PieceSoundFont {
 public:
  PieceSoundFont(const std::string& font, const std::string& midi);
  ~PieceSoundFont();
  PieceSoundFont(const PieceSoundFont&) = delete;
  PieceSoundFont& operator=(const PieceSoundFont&) = delete;

  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace orbalon::media
