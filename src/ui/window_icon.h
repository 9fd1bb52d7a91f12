// The game's icon, a small space vessel in pale lilac, pink and khaki, drawn
// at any size from one set of shapes: the window shows the 32 x 32 picture,
// the desktop's icon theme gets the other sizes and a scalable SVG drawing.
#pragma once

#include <QImage>
#include <QString>

namespace orbalon::ui {

// The icon as a square picture of `size` pixels on a transparent background.
// At 32 pixels it is drawn pixel for pixel as the window's own icon, without
// antialiasing; every other size is the same drawing scaled, antialiased.
QImage DrawWindowIcon(int size);

// The same drawing as an SVG document (32 x 32 user units).
QString WindowIconSvg();

}  // namespace orbalon::ui
