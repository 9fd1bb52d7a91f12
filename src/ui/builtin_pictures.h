// The pictures that belong to the window itself and need no asset file: the
// window icon, the hand pointer over the label buttons, the shot's glow and
// the placeholders the sprites show before a round gives them their own.
#pragma once

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QStringView>

namespace orbalon::ui {

// 32 x 32, 256 colours: a small space vessel in pale lilac, pink and khaki
// on a transparent background.
QImage WindowIconImage();
QIcon WindowIcon();

// 32 x 32 monochrome hand: white with a black outline, index finger up.
// The hot spot is the fingertip.
inline constexpr int kHandHotX = 6;
inline constexpr int kHandHotY = 0;
QImage HandPointerImage();  // white, black and transparent pixels

// How the hand goes to the window system. X11 draws a pointer made of a
// bitmap and a mask on every server, in exactly two colours. Qt's Wayland
// plugin turns that pair into an empty image (the hand would not show), so
// there, and on every other platform, the hand goes as a picture with an
// alpha channel, which every platform plugin can draw.
enum class HandForm { Bitmaps, Picture };
HandForm HandFormFor(QStringView platformName);  // QGuiApplication::platformName()
QCursor HandPointer(HandForm form);
// The hand for the platform in use, drawn once.
QCursor HandPointer();

// The shot's 9 x 9 glow with a 256-entry palette: black corners, dark amber
// at the rim rising through orange to pale yellow in the centre pixel.
QImage ShotPicture();

// A 20 x 20 red sphere on black.
QImage SpherePlaceholder();
// A 40 x 40 standing figure in dark grey with markings in `marking`, on black.
QImage FigurePlaceholder(QColor marking);

}  // namespace orbalon::ui
