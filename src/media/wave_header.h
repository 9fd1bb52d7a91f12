// Wave files whose chunk headers claim more bytes than the file holds.
#pragma once

#include <string>

namespace orbalon::media {

// For a RIFF file in memory: a chunk whose length runs past the end of the
// bytes is cut to the bytes that are there. SDL's wave loader reserves
// memory for the length a chunk claims before it reads what there is (a
// header claiming 2 GB over 2 KB of sound would cost 2 GB); what it reads,
// decodes and plays is the same either way. Bytes that are not a RIFF file
// are left alone.
void CutChunksToTheirBytes(std::string& bytes);

}  // namespace orbalon::media
