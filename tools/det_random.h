// A small seeded generator for the few random-looking details of the art
// and the sounds (stars, noise bursts). It gives the same sequence on every
// machine, so the generated files are the same bytes on every build.
#pragma once

#include <cstdint>

namespace orbalon::assets {

class DetRandom {
 public:
  explicit DetRandom(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

  std::uint64_t Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace orbalon::assets
