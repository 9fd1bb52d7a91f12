// Writes a synthesised sound as a 16-bit PCM wave file.
#pragma once

#include <string>

#include "wave_synthesis.h"

namespace orbalon::assets {

// Returns false (with a message on stderr) when the file cannot be written.
bool WriteWave(const std::string& path, const Sound& sound);

}  // namespace orbalon::assets
