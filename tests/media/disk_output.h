// The sound that SDL's "disk" audio driver wrote: raw frames in the format,
// at the rate and with the channel count the mixer opened with.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbalon::media::testing {

class DiskOutput {
 public:
  DiskOutput(const std::string& path, int rate, int channels, SDL_AudioFormat format);

  int Rate() const { return rate_; }
  std::size_t Frames() const { return mono_.size(); }
  double Seconds() const { return static_cast<double>(Frames()) / rate_; }
  std::size_t FrameAt(double seconds) const;

  // Root mean square of the frames [from, to), as a fraction of full scale.
  double Rms(std::size_t from, std::size_t to) const;
  // Amplitude of the `hertz` component of the frames [from, to), as a
  // fraction of full scale (Goertzel).
  double Tone(std::size_t from, std::size_t to, double hertz) const;
  // The first frame at or after `from` of a 10 ms window louder than
  // `level`; Frames() when there is none.
  std::size_t FirstLoud(std::size_t from, double level) const;
  // The largest magnitude of any sample of any channel in [from, to), and
  // how many samples there are at full scale, as a fraction of it.
  double Peak(std::size_t from = 0, std::size_t to = SIZE_MAX) const;
  std::size_t FullScaleSamples() const { return fullScale_; }

 private:
  int rate_;
  std::vector<float> mono_;  // channels averaged, full scale 1
  std::vector<float> loudest_;  // the larger magnitude of the channels
  std::size_t fullScale_ = 0;
};

// Bytes of one sample of the disk output in `format`.
inline std::size_t BytesPerSample(SDL_AudioFormat format) { return SDL_AUDIO_BITSIZE(format) / 8; }

}  // namespace orbalon::media::testing
