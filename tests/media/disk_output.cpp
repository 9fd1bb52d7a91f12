/*
 * Reduces raw interleaved frames, once in the constructor, to two values per frame: the average of
 * the channels and the largest magnitude among them. Rms, Tone and FirstLoud work on the average,
 * where opposite channels cancel; Peak works on the magnitudes, where they do not. Ranges are
 * half-open, with their end clipped to the recorded length.
 */
#include "disk_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "sound_files.h"

namespace orbalon::media::testing {

DiskOutput::DiskOutput(const std::string& path, int rate, int channels, SDL_AudioFormat format)
    : rate_(rate) {
  const std::string bytes = ReadBytes(path);
  const std::size_t sampleBytes = BytesPerSample(format);
  const std::size_t frameBytes = sampleBytes * channels;
  // Integer division drops a partial last frame: 4003 bytes of 16-bit stereo give 1000 frames.
  const std::size_t frames = bytes.size() / frameBytes;
  // Full scale in 16 bits is the largest value; in floating point, 1.
  const auto sampleAt = [&](std::size_t at, bool& full) {
    if (SDL_AUDIO_ISFLOAT(format)) {
      float sample;
      std::memcpy(&sample, bytes.data() + at, sizeof sample);
      full = std::abs(sample) >= 1.0f;
      return sample;
    }
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + at, sizeof sample);
    full = sample >= 32767 || sample <= -32768;
    // -32768 becomes exactly -1 but 32767 stays just under 1, so full scale is judged on the
    // integer.
    return sample / 32768.0f;
  };
  mono_.resize(frames);
  loudest_.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    float loudest = 0;
    for (int c = 0; c < channels; ++c) {
      bool full = false;
      const float sample = sampleAt(i * frameBytes + c * sampleBytes, full);
      fullScale_ += full;
      sum += sample;
      loudest = std::max(loudest, std::abs(sample));
    }
    mono_[i] = sum / channels;
    loudest_[i] = loudest;
  }
}

double DiskOutput::Peak(std::size_t from, std::size_t to) const {
  to = std::min(to, Frames());
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, loudest_[i]);
  return peak;
}

std::size_t DiskOutput::FrameAt(double seconds) const {
  // Negative times are raised to zero before the cast, as converting them to an unsigned type is
  // undefined.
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
  // A sine of amplitude A over N frames leaves a magnitude near A * N / 2, hence the factor 2 / N.
  // Rounding can push the power just below zero, which would make the root NaN.
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(to - from);
}

std::size_t DiskOutput::FirstLoud(std::size_t from, double level) const {
  // At 44100 Hz this is 441 frames; windows lie end to end, and a shorter remainder is not
  // examined.
  const std::size_t window = static_cast<std::size_t>(rate_ / 100);
  for (std::size_t start = from; start + window <= Frames(); start += window) {
    if (Rms(start, start + window) > level) return start;
  }
  return Frames();
}

}  // namespace orbalon::media::testing
