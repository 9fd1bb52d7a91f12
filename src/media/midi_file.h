// Tells a standard MIDI file from anything else before the mixer sees it:
// SDL2_mixer takes any file named ".mid" and then plays silence.
#pragma once

#include <filesystem>

namespace orbalon::media {

// True when the file starts with a well-formed "MThd" header chunk and holds
// at least as many complete "MTrk" chunks as the header announces.
bool IsStandardMidiFile(const std::filesystem::path& path);

}  // namespace orbalon::media
