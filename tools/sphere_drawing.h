// The glowing sphere. Its hue tells whom it hunts: warm red while it
// chases the computer's red player, icy cyan while it chases the user's
// blue player.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>

namespace orbalon::assets {

// Hue in degrees of the sphere chasing player 1 (the computer) or 2 (the
// user).
double SphereHue(int target);

// Draws the orb with its glow inside the circle of `radius` around `centre`.
void DrawSphere(QPainter& painter, QPointF centre, double radius, int target);

// The 20 x 20 opaque picture on black, drawn with `scale` pixels a unit.
QImage SpherePicture(int target, int scale = 1);

}  // namespace orbalon::assets
