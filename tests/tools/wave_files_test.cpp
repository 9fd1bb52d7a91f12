// Every sound is audible, unclipped, of a fitting length, and starts and
// ends without a click; the sweeps go the way they should.
#include <algorithm>
#include <cmath>
#include <string>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <sndfile.h>

#include "data_dir.h"

namespace orbalon::test {
namespace {

// A rate of 0 with no samples means the file could not be read; callers check the rate before
// using Seconds(), which divides by it.
struct Wave {
  int rate = 0;
  std::vector<float> mono;  // channels averaged
  double Seconds() const { return static_cast<double>(mono.size()) / rate; }
};

Wave ReadWave(const std::string& name) {
  // libsndfile wants the format field zeroed before it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(DataFile(name).c_str(), SFM_READ, &info);
  Wave wave;
  if (!file) return wave;
  std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
  // The count is in frames, one sample per channel, and the samples arrive interleaved, so channel
  // c of frame i lies at i * channels + c. Integer formats are scaled to the range -1 to 1, which
  // the level limits below rely on.
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  wave.rate = info.samplerate;
  for (sf_count_t i = 0; i < info.frames; ++i) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += frames[static_cast<std::size_t>(i * info.channels + c)];
    wave.mono.push_back(sum / static_cast<float>(info.channels));
  }
  return wave;
}

// The fundamental frequency around `seconds`, from the autocorrelation of
// a 20 ms window: the shortest period that repeats nearly as well as the
// best one, so that an octave below is not taken for the pitch.
double PitchAt(const Wave& wave, double seconds) {
  // The window is centred on `seconds`, but the lagged copy reads up to a further 1/80 s. The
  // caller must therefore leave 10 ms before the point and 22.5 ms after it, as nothing here
  // checks the bounds.
  const int window = wave.rate / 50;
  const int start = static_cast<int>(seconds * wave.rate) - window / 2;
  // Lags in samples for 4000 Hz down to 80 Hz: 11 to 551 at a rate of 44100.
  const int shortest = wave.rate / 4000, longest = wave.rate / 80;
  std::vector<double> score(static_cast<std::size_t>(longest + 1), 0.0);
  double best = 0;
  for (int lag = shortest; lag <= longest; ++lag) {
    double sum = 0, e1 = 0, e2 = 0;
    for (int i = 0; i < window; ++i) {
      const double a = wave.mono[static_cast<std::size_t>(start + i)];
      const double b = wave.mono[static_cast<std::size_t>(start + i + lag)];
      sum += a * b;
      e1 += a * a;
      e2 += b * b;
    }
    // Dividing by both energies makes the score independent of loudness, so a decaying sound still
    // scores near 1 at its period. The small term avoids dividing by zero in silence.
    score[static_cast<std::size_t>(lag)] = sum / std::sqrt(e1 * e2 + 1e-12);
    best = std::max(best, score[static_cast<std::size_t>(lag)]);
  }
  // A 441 Hz tone at 44100 scores high at lags 100, 200 and 300; taking the first gives 441 Hz,
  // not 220.5. The score must also be a local peak, because a low tone scores high at very short
  // lags too. The end lags are left out, lacking a neighbour on one side.
  for (int lag = shortest + 1; lag < longest; ++lag) {
    const double s = score[static_cast<std::size_t>(lag)];
    if (s >= 0.9 * best && s >= score[static_cast<std::size_t>(lag - 1)] && s >= score[static_cast<std::size_t>(lag + 1)])
      return static_cast<double>(wave.rate) / lag;
  }
  // No inner lag was a peak close enough to the best score.
  return 0;
}

struct SoundCase {
  const char* name;
  double shortest, longest;  // seconds
};
// GoogleTest finds this by argument-dependent lookup when it prints the parameter.
void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.name << " (" << c.shortest << " to " << c.longest << " s)";
}

class SoundFiles : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFiles, AudibleUnclippedCleanAndOfItsLength) {
  const SoundCase& c = GetParam();
  const Wave wave = ReadWave(c.name);
  // Fatal, since the checks below divide by the rate and the sample count.
  ASSERT_GT(wave.rate, 0) << "cannot read " << c.name;
  EXPECT_GE(wave.Seconds(), c.shortest);
  EXPECT_LE(wave.Seconds(), c.longest);

  double peak = 0, energy = 0;
  for (float v : wave.mono) {
    peak = std::max(peak, static_cast<double>(std::abs(v)));
    energy += static_cast<double>(v) * v;
  }
  const double rms = std::sqrt(energy / static_cast<double>(wave.mono.size()));
  EXPECT_LT(peak, 0.98) << "clipped or at the edge of clipping";
  EXPECT_GT(peak, 0.3) << "too quiet";
  EXPECT_GT(rms, 0.05) << "nearly silent";

  // No click: the sound rises from silence over its first half
  // millisecond and falls back to it over its last two.
  const auto rise = static_cast<std::size_t>(wave.rate / 2000);
  // At 44100 the rise is 22 samples and the fall 88.
  const auto fall = static_cast<std::size_t>(wave.rate / 500);
  for (std::size_t i = 0; i < rise; ++i) EXPECT_LT(std::abs(wave.mono[i]), 0.05) << "sample " << i;
  for (std::size_t i = 0; i < fall; ++i)
    EXPECT_LT(std::abs(wave.mono[wave.mono.size() - 1 - i]), 0.05) << "sample " << i << " from the end";
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SoundFiles,
    ::testing::Values(SoundCase{"inputok.wav", 0.05, 0.2}, SoundCase{"start.wav", 1.2, 1.8},
                      SoundCase{"phaser.wav", 0.15, 0.4}, SoundCase{"holoorbalon1.wav", 0.2, 0.8},
                      SoundCase{"holoorbalon2.wav", 0.2, 0.8}, SoundCase{"holoorbalon3.wav", 0.3, 0.8}),
    [](const ::testing::TestParamInfo<SoundCase>& info) {
      // Test names may not contain a dot, so "phaser.wav" becomes "phaser".
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

TEST(SoundSweeps, PhaserFallsAndTheHologramChirpsGoOppositeWays) {
  const Wave phaser = ReadWave("phaser.wav");
  const Wave toComputer = ReadWave("holoorbalon1.wav");
  const Wave toHuman = ReadWave("holoorbalon2.wav");
  ASSERT_GT(phaser.rate, 0);
  ASSERT_GT(toComputer.rate, 0);
  ASSERT_GT(toHuman.rate, 0);
  // The late point lies 60 ms before the end, leaving room for the window and its longest lag.
  const double phaserEarly = PitchAt(phaser, 0.03), phaserLate = PitchAt(phaser, phaser.Seconds() - 0.06);
  EXPECT_GT(phaserEarly, 2.0 * phaserLate) << phaserEarly << " Hz then " << phaserLate << " Hz";
  const double c0 = PitchAt(toComputer, 0.08), c1 = PitchAt(toComputer, toComputer.Seconds() - 0.1);
  const double h0 = PitchAt(toHuman, 0.08), h1 = PitchAt(toHuman, toHuman.Seconds() - 0.1);
  // Both chirps must change by more than a factor of 1.5: one starting at 400 Hz has to end above
  // 600, and one falling from 600 has to end below 400.
  EXPECT_GT(c1, 1.5 * c0) << "toward the computer: " << c0 << " Hz then " << c1 << " Hz";
  EXPECT_LT(h1 * 1.5, h0) << "toward the user: " << h0 << " Hz then " << h1 << " Hz";
}

}  // namespace
}  // namespace orbalon::test
