// Tells a standard MIDI file from anything else before the mixer sees it:
// SDL2_mixer takes any file named ".mid" and then plays silence.
#pragma once

#include <filesystem>
#include <string>

namespace orbalon::media {

// True when the bytes start with a well-formed "MThd" header chunk and hold
// at least as many complete "MTrk" chunks as the header announces.
bool IsStandardMidi(const std::string& bytes);

// The same for the regular file at `path`; false for anything else (a
// named pipe or a directory is not waited on or read).
bool IsStandardMidiFile(const std::filesystem::path& path);

}  // namespace orbalon::media
