// The sound that SDL's "disk" audio driver wrote: raw 16-bit frames at the
// rate and channel count the mixer opened with.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orbalon::media::testing {

class DiskOutput {
 public:
  DiskOutput(const std::string& path, int rate, int channels);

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

 private:
  int rate_;
  std::vector<float> mono_;  // channels averaged, full scale 1
};

// Bytes of one frame of the disk output.
constexpr std::size_t kBytesPerSample = 2;

}  // namespace orbalon::media::testing
