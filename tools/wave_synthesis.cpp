#include "wave_synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "det_random.h"

namespace orbalon::assets {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

Sound Silence(double seconds) {
  return Sound{std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f)};
}

// Adds a voice from `start` for `length` seconds. `frequency(t)` and
// `level(t)` are given the time since the voice began; `wave(phase, f)`
// the phase in cycles and the frequency, so that it can leave out
// overtones above what the sample rate can carry. The voice is faded out
// over its last few milliseconds, so it never stops with a click.
template <typename Frequency, typename Level, typename Wave>
void AddVoice(Sound& sound, double start, double length, Frequency frequency, Level level, Wave wave) {
  const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
  const auto count = static_cast<std::size_t>(std::lround(length * kSampleRate));
  const std::size_t release = std::min<std::size_t>(kSampleRate * 8 / 1000, count / 4);
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) * kDt;
    const double f = frequency(t);
    double v = level(t) * wave(phase, f);
    const std::size_t left = count - 1 - i;
    if (left < release) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left) / release);
    sound.samples[first + i] += static_cast<float>(v);
    phase += f * kDt;
    phase -= std::floor(phase);
  }
}

constexpr double kHighestOvertone = 9000.0;  // Hz, safely below half the sample rate

double Sine(double phase) { return std::sin(kTwoPi * phase); }
double PureTone(double phase, double) { return Sine(phase); }

// Overtone n at 1/n^rolloff, up to the highest the sample rate carries;
// overtones fade out as they near that limit instead of dropping out at
// once, which a sweep would hear as ticks.
double Harmonics(double phase, double f, int step, double rolloff) {
  double sum = 0;
  for (int n = 1; n * f < kHighestOvertone && n <= 15; n += step) {
    const double taper = std::min(1.0, (kHighestOvertone - n * f) / 2000.0);
    sum += taper * Sine(n * phase) / std::pow(n, rolloff);
  }
  return sum;
}

// A soft square: odd harmonics, gently rolled off, so it stays clean.
double SoftSquare(double phase, double f) { return Harmonics(phase, f, 2, 1.4); }

// Attack, then exponential decay.
auto Pluck(double attack, double decayPerSecond) {
  return [=](double t) { return std::min(1.0, t / attack) * std::exp(-decayPerSecond * t); };
}

// Short raised-cosine fades at both ends, then scales the loudest sample
// to `peak`.
void Finish(Sound& sound, double peak) {
  auto& s = sound.samples;
  const std::size_t in = kSampleRate * 4 / 1000, out = kSampleRate * 20 / 1000;
  for (std::size_t i = 0; i < in && i < s.size(); ++i)
    s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
  for (std::size_t i = 0; i < out && i < s.size(); ++i)
    s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
  float loudest = 0;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  if (loudest > 0)
    for (float& v : s) v = static_cast<float>(v * peak / loudest);
}

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace

Sound InputOkSound() {
  Sound s = Silence(0.14);
  // Two quick rising pings, a fifth apart.
  AddVoice(s, 0.0, 0.06, [](double) { return Note(84); }, Pluck(0.003, 30),
           [](double ph, double) { return Sine(ph) + 0.25 * Sine(2 * ph); });
  AddVoice(s, 0.05, 0.09, [](double) { return Note(91); }, Pluck(0.003, 28),
           [](double ph, double) { return Sine(ph) + 0.25 * Sine(2 * ph); });
  Finish(s, 0.7);
  return s;
}

Sound StartSound() {
  Sound s = Silence(1.5);
  // A run up the A major chord ...
  const int run[] = {57, 61, 64, 69, 73, 76};
  for (int i = 0; i < 6; ++i) {
    const double at = 0.1 * i;
    AddVoice(s, at, 0.35, [n = run[i]](double) { return Note(n); }, Pluck(0.004, 7.0), SoftSquare);
  }
  // ... a rising whoosh under it ...
  AddVoice(s, 0.0, 0.7, [](double t) { return 110.0 * std::pow(2.0, t * 4.0); },
           [](double t) { return 0.35 * std::sin(std::numbers::pi * t / 0.7); },
           [](double ph, double) { return Sine(ph) + 0.4 * Sine(2 * ph); });
  // ... and the held chord that says: go.
  for (int n : {69, 73, 76, 81}) {
    AddVoice(s, 0.62, 0.88, [n](double t) { return Note(n) * (1.0 + 0.004 * std::sin(kTwoPi * 6 * t)); },
             [](double t) { return 0.55 * std::min(1.0, t / 0.01) * std::exp(-2.2 * t); }, SoftSquare);
  }
  Finish(s, 0.8);
  return s;
}

Sound PhaserSound() {
  Sound s = Silence(0.34);
  // A bright buzzing tone diving from high to low, with a fast wobble.
  auto sweep = [](double t) {
    return (180.0 + 2700.0 * std::exp(-9.0 * t)) * (1.0 + 0.05 * std::sin(kTwoPi * 38 * t));
  };
  AddVoice(s, 0.0, 0.34, sweep, Pluck(0.002, 6.0),
           [](double ph, double f) { return Harmonics(ph, f, 1, 1.2); });
  Finish(s, 0.75);
  return s;
}

Sound HoloTurnToComputer() {
  Sound s = Silence(0.55);
  // Shimmering up-chirp with a chorus voice a fifth above.
  auto rise = [](double t) { return 320.0 * std::pow(2.0, t * 4.2); };
  auto shimmer = [](double t) {
    return (0.6 + 0.4 * std::sin(kTwoPi * 26 * t)) * std::min(1.0, t / 0.02) * std::exp(-2.0 * t);
  };
  AddVoice(s, 0.0, 0.55, rise, shimmer, PureTone);
  AddVoice(s, 0.0, 0.55, [&](double t) { return rise(t) * 1.503; },
           [&](double t) { return 0.45 * shimmer(t); }, PureTone);
  Finish(s, 0.7);
  return s;
}

Sound HoloTurnToHuman() {
  Sound s = Silence(0.55);
  // Warbling down-chirp with a ring of a fourth below: the sphere swings
  // round toward you.
  auto fall = [](double t) { return 1900.0 * std::pow(2.0, -t * 4.0); };
  auto warble = [](double t) {
    return (0.55 + 0.45 * std::sin(kTwoPi * 17 * t)) * std::min(1.0, t / 0.02) * std::exp(-1.8 * t);
  };
  AddVoice(s, 0.0, 0.55, [&](double t) { return fall(t) * (1.0 + 0.02 * std::sin(kTwoPi * 9 * t)); },
           warble, [](double ph, double) { return Sine(ph) + 0.2 * Sine(3 * ph); });
  AddVoice(s, 0.0, 0.55, [&](double t) { return fall(t) * 0.749; },
           [&](double t) { return 0.4 * warble(t); }, PureTone);
  Finish(s, 0.7);
  return s;
}

Sound ImpactSound() {
  Sound s = Silence(0.75);
  // A deep thump ...
  AddVoice(s, 0.0, 0.75, [](double t) { return 38.0 + 90.0 * std::exp(-12.0 * t); },
           Pluck(0.003, 5.0), [](double ph, double) { return std::tanh(1.8 * Sine(ph)); });
  // ... a burst of rumbling noise ...
  DetRandom random(3);
  double low = 0;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = static_cast<double>(i) * kDt;
    low += 0.12 * (random.Range(-1.0, 1.0) - low);
    s.samples[i] += static_cast<float>(1.2 * low * std::min(1.0, t / 0.002) * std::exp(-9.0 * t));
  }
  // ... and the armour ringing.
  for (double f : {523.0, 1231.0, 1873.0}) {
    AddVoice(s, 0.0, 0.75, [f](double) { return f; }, [f](double t) { return 0.12 * 600 / f * std::exp(-6.0 * t); },
             PureTone);
  }
  Finish(s, 0.85);
  return s;
}

}  // namespace orbalon::assets
