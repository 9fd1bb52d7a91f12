#include "geometry.h"

#include <cmath>

#include "numeric.h"

namespace orbalon {

double RatioAngle(double a, double b) {
  if (b == 0) return 0;
  return std::fabs(std::atan(a / b) * (180 / Pi));
}

std::optional<double> Bearing(Point from, Point to) {
  const double dx = std::fabs(from.x - to.x);
  const double dy = std::fabs(from.y - to.y);
  if (dy == 0) {
    if (to.x > from.x) return 90.0;
    if (to.x < from.x) return 270.0;
    return std::nullopt;
  }
  // The angle in radians is scaled by 180 and truncated before the division
  // by pi, so the base angle comes in steps of 1/pi degree.
  const double a = Fix(std::atan(dx / dy) * 180) / Pi;
  if (to.x < from.x && to.y < from.y) return 360 - a;
  if (to.x < from.x && to.y > from.y) return 180 + a;
  if (to.x >= from.x && to.y >= from.y) return 180 - a;
  return a;
}

double PolarX(double x, double /*y*/, double dir, double d) {
  return x + d * std::cos((90 - dir) * Pi / 180);
}

double PolarY(double /*x*/, double y, double dir, double d) {
  return y - d * std::sin((90 - dir) * Pi / 180);
}

namespace {
double Span(double a, double b) { return a > b ? a - b : b - a; }
}  // namespace

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = Span(x1, x2) + 1;
  const double dy = Span(y1, y2) + 1;
  return std::sqrt(dx * dx + dy * dy) - std::sqrt(2.0);
}

bool SameCell(Point p, Point q) {
  return Int(p.x / 30) == Int(q.x / 30) && Int(p.y / 30) == Int(q.y / 30);
}

}  // namespace orbalon
