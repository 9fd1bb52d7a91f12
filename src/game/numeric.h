// The game's whole-number helpers.
#pragma once

#include <cmath>

namespace orbalon {

// Truncates toward zero.
inline double Fix(double x) { return std::trunc(x); }

// Rounds toward minus infinity.
inline double Int(double x) { return std::floor(x); }

// Rounds to the nearest whole number, halves to the even neighbour,
// whatever the floating-point environment says.
inline double RoundHalfEven(double x) {
  const double lower = std::floor(x);
  const double fraction = x - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Integer division: both operands are rounded to the nearest whole number
// (halves to even) and the quotient is truncated toward zero.
inline long long IntDivide(double a, double b) {
  const long long n = static_cast<long long>(RoundHalfEven(a));
  const long long d = static_cast<long long>(RoundHalfEven(b));
  return n / d;
}

// pi as the game computes it.
inline const double Pi = 4 * std::atan(1.0);

}  // namespace orbalon
