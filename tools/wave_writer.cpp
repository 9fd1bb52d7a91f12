/*
 * Writes a sound as a mono 16-bit WAV file through libsndfile, reporting failures on stderr and by
 * returning false.
 */
#include "wave_writer.h"

#include <cstdio>

#include <sndfile.h>

namespace orbalon::assets {

bool WriteWave(const std::string& path, const Sound& sound) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  // Samples beyond full scale are clipped instead of wrapping round in the conversion to 16 bits.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto frames = static_cast<sf_count_t>(sound.samples.size());
  const bool ok = sf_writef_float(file, sound.samples.data(), frames) == frames;
  if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(file));
  // Closing comes first, so it happens even after a failed write.
  return sf_close(file) == 0 && ok;
}

}  // namespace orbalon::assets
