#include "random_source.h"

namespace orbalon {

double DefaultRandom::Next() {
  // Built from the engine's raw output rather than a standard distribution,
  // whose results may differ between library versions.
  const std::uint32_t a = engine_() >> 5;  // 27 bits
  const std::uint32_t b = engine_() >> 6;  // 26 bits
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace orbalon
