// The computer's player: inside each game tick it may fire at random, steps
// away from the sphere, and faces its way of travel or the sphere.
#include <cmath>

#include "numeric.h"
#include "orbalon.h"

namespace orbalon {

namespace {
// The direction of a vertical step joined to the horizontal one already
// taken in this tick (none, left or right). Any other value arises only
// when a negative speed let the other vertical test pass first; it stays.
double Combine(double stepDir, double alone, double withLeft, double withRight) {
  if (stepDir == -1) return alone;
  if (stepDir == 270) return withLeft;
  if (stepDir == 90) return withRight;
  return stepDir;
}
}  // namespace

void Orbalon::Player1React() {
  const double d = Distance(s_.SphereX, s_.SphereY, s_.Player1X, s_.Player1Y);

  if (d > 100) {
    const double k = 10 + d / 100;
    const double r1 = p_.Random();
    const double r2 = p_.Random();
    // With a fire frequency of 0 the chance has no value: the computer
    // holds its fire (both numbers are still drawn, so the sequence of
    // sphere targets does not depend on the setting).
    if (s_.FireFrequency != 0) {
      const double a = Int((r1 * k) / s_.FireFrequency);
      const double b = Int((r2 * k) / s_.FireFrequency);
      if (a == b) Player1Shoot();
    }
  }

  const double step = 15 * s_.OpponentSpeed;
  if (s_.SphereX > s_.Player1X && s_.Player1X - 5 >= 20) {
    s_.Player1X = s_.Player1X - step;
    stepDir_ = 270;
  }
  if (s_.SphereX <= s_.Player1X && s_.Player1X + 5 <= 380) {
    s_.Player1X = s_.Player1X + step;
    stepDir_ = 90;
  }
  if (s_.SphereY > s_.Player1Y && s_.Player1Y - 5 >= 20) {
    s_.Player1Y = s_.Player1Y - step;
    stepDir_ = Combine(stepDir_, 0, 315, 45);
  }
  if (s_.SphereY <= s_.Player1Y && s_.Player1Y + 5 <= 280) {
    s_.Player1Y = s_.Player1Y + step;
    stepDir_ = Combine(stepDir_, 180, 225, 135);
  }

  if (s_.Player1X < 10) s_.Player1X = 10;
  if (s_.Player1Y < 10) s_.Player1Y = 10;
  if (s_.Player1X + 20 > 405) s_.Player1X = 405 - 20;
  if (s_.Player1Y + 20 > 305) s_.Player1Y = 305 - 20;

  if (stepDir_ != -1) s_.Player1Dir = stepDir_;

  p_.Move(Element::Player1, (10 + s_.Player1X) - 15, (10 + s_.Player1Y) - 15);
}

void Orbalon::Player1Face() {
  s_.Player1Dir =
      360 - RatioAngle(std::fabs(s_.SphereX - s_.Player1X), std::fabs(s_.SphereY - s_.Player1Y));
}

}  // namespace orbalon
