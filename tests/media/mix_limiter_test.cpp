// The limiter on its own, on signals made here: what stays under its
// ceiling passes sample for sample, what goes over never leaves it above,
// and the gain comes back once the loud part has passed.
#include "media/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orbalon::media {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Interleaved stereo frames of `seconds`; `left` and `right` give a sample
// for a time in seconds.
std::vector<float> Signal(double seconds, const std::function<double(double)>& left,
                          const std::function<double(double)>& right) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> samples(frames * kChannels);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples[2 * i] = static_cast<float>(left(t));
    samples[2 * i + 1] = static_cast<float>(right(t));
  }
  return samples;
}

std::function<double(double)> Sine(double level, double hertz) {
  return [=](double t) { return level * std::sin(2 * M_PI * hertz * t); };
}

// Runs `samples` through a fresh limiter in blocks of `block` frames, as
// the mixer hands them over.
std::vector<float> Limited(std::vector<float> samples, std::size_t block, MixLimiter& limiter) {
  const std::size_t frames = samples.size() / kChannels;
  for (std::size_t at = 0; at < frames; at += block)
    limiter.Process(samples.data() + at * kChannels, std::min(block, frames - at));
  return samples;
}

struct QuietCase {
  std::string name;
  std::vector<float> samples;
};

TEST(MixLimiterTest, SoundUnderTheCeilingPassesSampleForSample) {
  const float c = MixLimiter::kCeiling;
  const std::vector<QuietCase> cases = {
      {"silence", Signal(0.2, [](double) { return 0.0; }, [](double) { return 0.0; })},
      {"a wave at half scale", Signal(0.5, Sine(0.5, 440), Sine(0.4, 660))},
      {"at the ceiling itself", Signal(0.5, Sine(c, 220), Sine(-c, 330))},
      {"one channel at the ceiling", Signal(0.5, [c](double) { return c; }, Sine(0.1, 50))},
  };
  for (const QuietCase& q : cases) {
    SCOPED_TRACE(q.name);
    MixLimiter limiter(kChannels, kRate);
    const std::vector<float> out = Limited(q.samples, 1024, limiter);
    const std::size_t lag = limiter.LookAhead() * kChannels;
    ASSERT_GT(limiter.LookAhead(), 0u);
    for (std::size_t i = 0; i < lag; ++i) ASSERT_EQ(out[i], 0.0f) << "sample " << i;
    for (std::size_t i = lag; i < out.size(); ++i)
      ASSERT_EQ(out[i], q.samples[i - lag]) << "sample " << i;
  }
}

struct LoudCase {
  std::string name;
  std::vector<float> samples;
  std::size_t block;
};

TEST(MixLimiterTest, LoudSoundNeverLeavesAboveTheCeiling) {
  // Noise of its own, so that every run sees the same samples.
  unsigned state = 12345;
  const auto noise = [&state](double) {
    state = state * 1103515245u + 12345u;
    return 2.5 * (static_cast<double>(state >> 8) / (1u << 24) - 0.5) * 2;
  };
  const std::vector<LoudCase> cases = {
      {"a sustained overload", Signal(1.0, Sine(1.6, 440), Sine(1.6, 445)), 1024},
      {"a step from quiet to four times full scale",
       Signal(1.0, [](double t) { return t < 0.5 ? 0.3 : 4.0; }, [](double) { return 0.0; }), 1024},
      {"one sample far over",
       Signal(0.2, [](double t) { return static_cast<int>(t * kRate) == kRate / 10 ? 10.0 : 0.2; },
                                     Sine(0.2, 100)), 7},
      {"loud noise in blocks of one frame", Signal(0.3, noise, noise), 1},
      {"a low loud tone", Signal(1.0, Sine(3.0, 40), Sine(-3.0, 40)), 333},
      {"loud on the right only", Signal(0.5, Sine(0.2, 300), Sine(2.0, 3000)), 1024},
  };
  for (const LoudCase& l : cases) {
    SCOPED_TRACE(l.name);
    MixLimiter limiter(kChannels, kRate);
    const std::vector<float> out = Limited(l.samples, l.block, limiter);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, MixLimiter::kCeiling * 1.0001f);
    // It limits, it does not silence: the loudest part still comes near
    // the ceiling.
    EXPECT_GT(peak, 0.8f * MixLimiter::kCeiling);
  }
}

TEST(MixLimiterTest, GainComesDownAheadOfAPeakAndBackAfterIt) {
  // A steady half-scale tone with a short loud burst in its middle.
  const auto burst = [](double t) { return t >= 0.5 && t < 0.51 ? 2.0 : 0.0; };
  const std::vector<float> in =
      Signal(1.5, [&](double t) { return 0.5 + burst(t); }, [&](double t) { return 0.5 + burst(t); });
  MixLimiter limiter(kChannels, kRate);
  const std::vector<float> out = Limited(in, 1024, limiter);
  const std::size_t lag = limiter.LookAhead();
  const auto outAt = [&](double t) {
    return out[(static_cast<std::size_t>(t * kRate) + lag) * kChannels];
  };
  // Well before the burst, nothing is touched.
  EXPECT_EQ(outAt(0.4), 0.5f);
  // Just before it, the gain is already on its way down: no sudden drop.
  EXPECT_LT(outAt(0.5 - 0.5 * lag / kRate), 0.5f);
  EXPECT_GT(outAt(0.5 - 0.5 * lag / kRate), 0.2f);
  // In it, the sum is held at the ceiling; right after, the tone comes
  // back up gradually, and is whole again well after.
  EXPECT_NEAR(outAt(0.505), MixLimiter::kCeiling, 1e-3);
  EXPECT_LT(outAt(0.52), 0.5f);
  EXPECT_GT(outAt(0.6), outAt(0.52));
  for (double t = 1.2; t < 1.49; t += 0.01) ASSERT_EQ(outAt(t), 0.5f) << "at " << t << " s";
}

}  // namespace
}  // namespace orbalon::media
