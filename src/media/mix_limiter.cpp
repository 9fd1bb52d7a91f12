#include "media/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace orbalon::media {

namespace {

// Long enough that the gain comes down over a couple of milliseconds rather
// than at one sample, which would be heard as a click; short enough that
// the delay is not.
constexpr double kLookAheadSeconds = 0.002;
// How fast the gain comes back after a peak: slow enough not to flutter
// with the waves' own cycles.
constexpr double kReleaseSeconds = 0.06;

}  // namespace

MixLimiter::MixLimiter(int channels, int rate)
    : channels_(std::max(1, channels)),
      lookAhead_(std::max<std::size_t>(
          1, static_cast<std::size_t>(std::lround(kLookAheadSeconds * std::max(1, rate))))),
      window_(lookAhead_ + 1),
      release_(1 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate)))),
      delayed_(lookAhead_ * static_cast<std::size_t>(channels_), 0.0f),
      lowestFrame_(window_, 0),
      lowestNeed_(window_, 1.0),
      smoothed_(window_, 1.0),
      smoothedSum_(static_cast<double>(window_)) {}

// The gain for the frame that leaves is the average, over the window, of
// the lowest gain that any frame of the window needs (after the release):
// each term of the average is at most what the leaving frame needs, so the
// frame is never above the ceiling, and the gain moves down over the whole
// look-ahead instead of at once.
void MixLimiter::Process(float* samples, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    float peak = 0;
    for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
    const double need = peak > kCeiling ? kCeiling / peak : 1.0;

    // The sliding minimum of `need` over the window: a ring of the frames
    // whose need no later frame undercuts, oldest first.
    if (lowestSize_ > 0 && lowestFrame_[lowestFirst_] + window_ <= frame_) {
      lowestFirst_ = (lowestFirst_ + 1) % window_;
      --lowestSize_;
    }
    while (lowestSize_ > 0 && lowestNeed_[(lowestFirst_ + lowestSize_ - 1) % window_] >= need)
      --lowestSize_;
    const std::size_t back = (lowestFirst_ + lowestSize_) % window_;
    lowestFrame_[back] = frame_;
    lowestNeed_[back] = need;
    ++lowestSize_;
    const double lowest = lowestNeed_[lowestFirst_];
    const std::size_t slot = frame_ % window_;

    held_ = std::min(lowest, held_ + (1 - held_) * release_);
    // The last ten-thousandth of the way back is a step no one hears.
    if (lowest >= 1 && held_ > 1 - 1e-4) held_ = 1;

    const double old = smoothed_[slot];
    if (old < 1) --belowFull_;
    if (held_ < 1) ++belowFull_;
    smoothed_[slot] = held_;
    smoothedSum_ += held_ - old;
    if (belowFull_ == 0) smoothedSum_ = static_cast<double>(window_);  // no drift
    const float gain =
        belowFull_ == 0 ? 1.0f : static_cast<float>(smoothedSum_ / static_cast<double>(window_));

    float* out = delayed_.data() + (frame_ % lookAhead_) * channels;
    for (std::size_t c = 0; c < channels; ++c) {
      const float in = frame[c];
      frame[c] = out[c] * gain;
      out[c] = in;
    }
    ++frame_;
  }
}

}  // namespace orbalon::media
