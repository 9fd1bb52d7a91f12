/*
 * Loads raw interleaved 16-bit sound, averages its channels into one and measures loudness and
 * pitch on the result. Positions are frame indexes, which FrameAt derives from seconds. Rms and
 * Tone clip their range to the end of the sound and give 0 for an empty one.
 */
#include "disk_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "sound_files.h"

namespace orbalon::media::testing {

DiskOutput::DiskOutput(const std::string& path, int rate, int channels)
    : rate_(rate) {
  const std::string bytes = ReadBytes(path);
  const std::size_t frameBytes = kBytesPerSample * channels;
  // Rounds down, so an incomplete last frame is dropped: 4098 bytes in stereo give 1024 frames.
  const std::size_t frames = bytes.size() / frameBytes;
  mono_.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      std::int16_t sample;
      std::memcpy(&sample, bytes.data() + i * frameBytes + c * kBytesPerSample,
                  sizeof sample);
      sum += sample / 32768.0f;
    }
    mono_[i] = sum / channels;
  }
}

std::size_t DiskOutput::FrameAt(double seconds) const {
  return std::min(Frames(), static_cast<std::size_t>(std::max(0.0, seconds) * rate_));
}

double DiskOutput::Rms(std::size_t from, std::size_t to) const {
  to = std::min(to, Frames());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double{mono_[i]} * mono_[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

double DiskOutput::Tone(std::size_t from, std::size_t to, double hertz) const {
  to = std::min(to, Frames());
  if (from >= to) return 0;
  const double coefficient = 2 * std::cos(2 * M_PI * hertz / rate_);
  double previous = 0;
  double beforePrevious = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double current = mono_[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  const double power = previous * previous + beforePrevious * beforePrevious -
                       coefficient * previous * beforePrevious;
  // A sine of amplitude A over N frames yields a magnitude near A * N / 2, so 2 / N brings back A.
  // Rounding can push the power just below zero, where the root would be NaN.
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(to - from);
}

std::size_t DiskOutput::FirstLoud(std::size_t from, double level) const {
  // At 44100 Hz this is 441 frames. Windows do not overlap, and a shorter rest at the end is not
  // examined.
  const std::size_t window = static_cast<std::size_t>(rate_ / 100);
  for (std::size_t start = from; start + window <= Frames(); start += window) {
    if (Rms(start, start + window) > level) return start;
  }
  return Frames();
}

}  // namespace orbalon::media::testing
