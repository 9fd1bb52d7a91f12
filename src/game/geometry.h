// Field geometry: directions are compass degrees (0 up, 90 right,
// clockwise), never normalised; field units grow right and down.
#pragma once

#include <optional>

namespace orbalon {

struct Point {
  double x = 0;
  double y = 0;
};

// The angle in degrees (0 up to below 90) whose tangent is a / b; 0 when
// b is 0. Not quantised.
double RatioAngle(double a, double b);

// The compass direction from `from` to `to`, its base angle quantised to
// multiples of 1/pi degree. When the points lie on one horizontal line the
// plain compass direction is returned (90 to the right, 270 to the left);
// when they coincide there is no direction and the result is empty, so the
// caller keeps the direction it had.
std::optional<double> Bearing(Point from, Point to);

// Moves a point `d` units along direction `dir`. PolarX ignores y and
// PolarY ignores x.
double PolarX(double x, double y, double dir, double d);
double PolarY(double x, double y, double dir, double d);

// The game's distance: sqrt((|dx|+1)^2 + (|dy|+1)^2) - sqrt(2). Equals the
// Euclidean distance along a diagonal, a little less along an axis.
double Distance(double x1, double y1, double x2, double y2);

// True when both points lie in the same 30 x 30 cell of the field.
bool SameCell(Point p, Point q);

}  // namespace orbalon
