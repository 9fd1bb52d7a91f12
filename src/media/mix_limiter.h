// A peak limiter for the mixed sound. The mixer adds the waves and the music
// in floating point, where their sum may go past full scale; the limiter
// brings it back under a ceiling just below full scale before it leaves the
// game, so that no overlap of sounds ever clips. A sound that stays under the
// ceiling passes unchanged, only later by the look-ahead.
#pragma once

#include <cstddef>
#include <vector>

namespace orbalon::media {

class MixLimiter {
 public:
  // The loudest the output ever is, as a fraction of full scale (-1 dBFS):
  // room for a sound server's resampling, which can overshoot a little.
  static constexpr float kCeiling = 0.891f;

  // For interleaved frames of `channels` samples at `rate` frames a second.
  MixLimiter(int channels, int rate);

  // Limits `frames` frames in place. The output lags the input by
  // LookAhead() frames, which begin as silence.
  void Process(float* samples, std::size_t frames);

  std::size_t LookAhead() const { return lookAhead_; }
  std::size_t Channels() const { return static_cast<std::size_t>(channels_); }

 private:
  int channels_;
  std::size_t lookAhead_;
  std::size_t window_;   // lookAhead_ + 1 frames: the frame that leaves and those to come
  double release_;       // the share of the way back to full gain taken each frame

  std::vector<float> delayed_;   // the last lookAhead_ frames, a ring
  // The sliding minimum of the gain each frame needs for the ceiling: a
  // ring of window_ frames and their needs, rising from the oldest.
  std::vector<std::size_t> lowestFrame_;
  std::vector<double> lowestNeed_;
  std::size_t lowestFirst_ = 0;
  std::size_t lowestSize_ = 0;
  std::vector<double> smoothed_;     // the last window_ gains averaged, a ring
  double smoothedSum_ = 0;
  std::size_t belowFull_ = 0;        // how many of those are below 1
  double held_ = 1;                  // the gain after the release
  std::size_t frame_ = 0;            // frames taken in so far
};

}  // namespace orbalon::media
