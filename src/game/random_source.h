// The game's random numbers: never seeded, so every run of the program
// draws the same sequence of sphere targets and fire decisions.
#pragma once

#include <random>

namespace orbalon {

class DefaultRandom {
 public:
  // A uniform number in [0, 1) with 53 random bits.
  double Next();

 private:
  std::mt19937 engine_;  // default-constructed: the fixed standard seed
};

}  // namespace orbalon
