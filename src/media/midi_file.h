// Tells a standard MIDI file from anything else before the mixer sees it:
// SDL2_mixer takes any file named ".mid" and then plays silence.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "media/soundfont_subset.h"

namespace orbalon::media {

// True when the bytes start with a well-formed "MThd" header chunk and hold
// at least as many complete "MTrk" chunks as the header announces.
bool IsStandardMidi(const std::string& bytes);

// The same for the regular file at `path`; false for anything else (a
// named pipe or a directory is not waited on or read).
bool IsStandardMidiFile(const std::filesystem::path& path);

// The soundfont presets that FluidSynth can select while it plays the
// standard MIDI file `bytes` on its 16 channels, channel 10 (index 9) being
// the drums: program 0 of bank 0 and of the drum bank 128, which every
// channel starts with, and the program of each program change, in bank 128
// on channel 10 and in bank 0 on any other. Empty when the piece can select
// presets in ways not followed here (a bank select to a bank other than 0,
// any system-exclusive message, which may reset the channels or make
// another one a drum channel) or when its tracks cannot be read to their
// end the way FluidSynth reads them.
std::optional<std::set<PresetNumber>> MidiPresets(const std::string& bytes);

}  // namespace orbalon::media
