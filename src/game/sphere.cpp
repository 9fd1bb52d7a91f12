// The sphere: its target, its aim, its flight step and the knock of a shot.
#include <cmath>

#include "numeric.h"
#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

void Orbalon::SetSphere(int Num) {
  s_.SphereTarget = Num;
  SphereDirect();
  p_.SetPicture(Element::Sphere, SpherePicture(s_.SphereTarget));
  p_.SetVisible(Element::Sphere, true);
}

void Orbalon::ChangeSphere() {
  s_.SphereTarget = s_.SphereTarget == 1 ? 2 : 1;
  SphereDirect();
  p_.SetPicture(Element::Sphere, SpherePicture(s_.SphereTarget));
}

namespace {
// Points the sphere at a player standing at (px, py). The base angle is not
// quantised; a target on the sphere's own horizontal line gives 0 to the
// left and 180 to the right, as the quadrant rule falls.
double AimAt(double sphereX, double sphereY, double px, double py) {
  const double a = RatioAngle(std::fabs(sphereX - px), std::fabs(sphereY - py));
  if (px < sphereX && py < sphereY) return 360 - a;
  if (px < sphereX && py > sphereY) return 180 + a;
  if (px >= sphereX && py >= sphereY) return 180 - a;
  return a;
}
}  // namespace

void Orbalon::SphereDirect() {
  if (s_.SphereTarget == 1) {
    s_.SphereDir = AimAt(s_.SphereX, s_.SphereY, s_.Player1X, s_.Player1Y);
  }
  if (s_.SphereTarget == 2) {
    s_.SphereDir = AimAt(s_.SphereX, s_.SphereY, s_.Player2X, s_.Player2Y);
  }
}

void Orbalon::MoveSphere(double Speed) {
  s_.SphereX = Fix(PolarX(s_.SphereX, s_.SphereY, s_.SphereDir, Speed));
  s_.SphereY = Fix(PolarY(s_.SphereX, s_.SphereY, s_.SphereDir, Speed));
  // A wobble from the horizontal distance to the chased player, taken as an
  // angle in radians.
  const double p = s_.SphereTarget == 1 ? s_.Player1X : s_.Player2X;
  s_.SphereX = s_.SphereX + 3 * std::sin(std::fabs(s_.SphereX - p));
  s_.SphereY = s_.SphereY + 3 * std::cos(std::fabs(s_.SphereX - p));
  if (s_.SphereX > 400) s_.SphereX = 400 - 10;
  if (s_.SphereY > 300) s_.SphereY = 300 - 10;
  if (s_.SphereX < 10) s_.SphereX = 10;
  if (s_.SphereY < 10) s_.SphereY = 10;
  p_.Move(Element::Sphere, s_.SphereX, s_.SphereY);
}

void Orbalon::PushSphere(double Direction) {
  s_.SphereX = Fix(PolarX(s_.SphereX, s_.SphereY, Direction, 10));
  s_.SphereY = Fix(PolarY(s_.SphereX, s_.SphereY, Direction, 10));
  if (s_.SphereX + 10 > 410) s_.SphereX = 390;
  if (s_.SphereY + 10 > 310) s_.SphereY = 290;
  if (s_.SphereX < 10) s_.SphereX = 10;
  if (s_.SphereY < 10) s_.SphereY = 10;
  p_.Move(Element::Sphere, s_.SphereX, s_.SphereY);
}

}  // namespace orbalon
