// The pictures for the screen over the field (title and the three game
// results, 420 x 325) and the window's background (520 x 456).
#pragma once

#include <QImage>

namespace orbalon::assets {

QImage TitlePicture();
// winner: 1 the computer won, 2 the user won, 0 a drawn game.
QImage ResultPicture(int winner);
QImage PlayfieldPicture();

}  // namespace orbalon::assets
