// The armoured figures of the two players: seen from above for the
// standing, walking and firing pictures, and from the front for the
// neutral picture shown at the start of a round.
#pragma once

#include <QImage>
#include <QPainter>

#include "team_colors.h"

namespace orbalon::assets {

enum class Pose { Standing, Walking1, Walking2, Firing };

// Draws the figure seen from above, centred on the painter's origin and
// facing up (toward negative y); the caller rotates the painter to turn
// it. The figure fits a circle of radius 17 around the origin; the 40 x 40
// pictures show it 1.18 times as large, which still fits every facing.
void DrawPlayerTopDown(QPainter& painter, Side side, Pose pose);

// Draws the figure upright, facing the viewer, inside the 40 x 40 box
// whose top-left corner is the painter's origin.
void DrawPlayerFront(QPainter& painter, Side side);

// 40 x 40 opaque pictures on black, drawn with `scale` pixels a unit
// (80 x 80 at scale 2, for screens with more pixels than the game's units).
QImage PlayerPicture(Side side, Pose pose, double facingDegrees, int scale = 1);
QImage NeutralPlayerPicture(Side side, int scale = 1);

}  // namespace orbalon::assets
