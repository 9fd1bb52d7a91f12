// The pictures for the screen over the field (title and the three game
// results, 420 x 325) and the window's background (520 x 456), drawn with
// `scale` pixels a unit (twice the size at scale 2).
#pragma once

#include <QImage>

namespace orbalon::assets {

QImage TitlePicture(int scale = 1);
// winner: 1 the computer won, 2 the user won, 0 a drawn game.
QImage ResultPicture(int winner, int scale = 1);
QImage PlayfieldPicture(int scale = 1);

}  // namespace orbalon::assets
