/*
 * Paints the title screen and the three game results in a fixed 420 x 325 coordinate space, which
 * the painter's first scale stretches to the size asked for. Each picture is built from back to
 * front on one painter: sky and stars first, then floor, light, figures, sphere and lettering, so
 * the order of calls decides what covers what. The small helpers place drawings made elsewhere by
 * changing the painter's transform and restoring it afterwards. The result pictures share one
 * layout, with the horizon at 200.
 */
#include "scene_pictures.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "player_drawing.h"
#include "scene_effects.h"
#include "sphere_drawing.h"

namespace orbalon::assets {
namespace {

// Size of the scene in drawing units; only the image itself is measured in pixels, so positions
// below never need multiplying by the scale.
constexpr int kSceneWidth = 420;
constexpr int kSceneHeight = 325;

QImage BlankScene(int scale) {
  QImage image(kSceneWidth * scale, kSceneHeight * scale, QImage::Format_RGB32);
  // A new QImage holds uninitialised memory, so it is filled before anything is painted on it.
  image.fill(Qt::black);
  return image;
}

void DrawSky(QPainter& p, const QColor& top, const QColor& bottom, unsigned seed) {
  QLinearGradient sky(QPointF(0, 0), QPointF(0, kSceneHeight));
  sky.setColorAt(0.0, top);
  sky.setColorAt(1.0, bottom);
  p.fillRect(QRectF(0, 0, kSceneWidth, kSceneHeight), sky);
  // The stars stop at 325 * 0.62 = 201.5, about where the floor grids of the result pictures
  // begin.
  DrawStars(p, QRectF(0, 0, kSceneWidth, kSceneHeight * 0.62), 110, seed);
}

void DrawTopDownFigure(QPainter& p, Side side, Pose pose, QPointF centre, double facing,
                       double scale) {
  p.save();
  // Qt applies the last transform to the points first: the figure turns about its own origin,
  // grows, and only then moves to `centre`. Another order would swing or shift it away from that
  // point.
  p.translate(centre);
  p.scale(scale, scale);
  p.rotate(facing);
  DrawPlayerTopDown(p, side, pose);
  p.restore();
}

void DrawFrontFigure(QPainter& p, Side side, QPointF centre, double scale) {
  p.save();
  p.translate(centre);
  p.scale(scale, scale);
  // Comes after the scaling, so it counts in the figure's own units: its point (20, 20) lands on
  // `centre`. At scale 4.6 the shift is 92 scene units.
  p.translate(-20, -20);
  DrawPlayerFront(p, side);
  p.restore();
}

// A soft light on the floor under a figure.
void DrawPedestal(QPainter& p, QPointF centre, double width, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QRadialGradient light(centre, width / 2);
  QColor c = colour;
  c.setAlphaF(0.55f);
  light.setColorAt(0.0, c);
  // The same colour at zero alpha lets the light run out exactly at the ellipse's rim, without an
  // edge.
  c.setAlphaF(0.0f);
  light.setColorAt(1.0, c);
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  // Flattens the circle about its own centre, and the gradient with it: a width of 150 gives a
  // pool of light 150 x 42. Without the move to the origin and back, the scaling would also pull
  // the centre upward.
  p.translate(centre);
  p.scale(1.0, 0.28);
  p.translate(-centre);
  p.drawEllipse(centre, width / 2, width / 2);
  p.restore();
}

// The amber shot, as the game flies it across the field.
void DrawShot(QPainter& p, QPointF at, double radius) {
  QRadialGradient glow(at, radius);
  glow.setColorAt(0.0, QColor(0xff, 0xff, 0x73));
  glow.setColorAt(0.5, QColor(0xd7, 0x9e, 0x3b));
  glow.setColorAt(1.0, QColor(0x6c, 0x49, 0x1b, 0));
  // Pen and brush stay changed after the call, so a caller sets its own before drawing further
  // shapes.
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, radius, radius);
}

}  // namespace

QImage TitlePicture(int scale) {
  QImage image = BlankScene(scale);
  QPainter p(&image);
  // From here on all coordinates are scene units, whatever the scale.
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing, true);
  DrawSky(p, QColor(0x03, 0x05, 0x0c), QColor(0x0a, 0x12, 0x24), 11);

  // Logo with an orbit swinging around it.
  p.save();
  QPen orbit(QColor(0x60, 0xc8, 0xff, 90), 1.6);
  p.setPen(orbit);
  p.setBrush(Qt::NoBrush);
  // Spans x 18 to 402 and y 32 to 92. It is drawn before the lettering, so the letters pass in
  // front of it, and the small sphere at (399, 67) sits on its right-hand end.
  p.drawEllipse(QPointF(210, 62), 192, 30);
  p.restore();
  const GlowStyle logo{QColor(0xf2, 0xfa, 0xff), QColor(0x38, 0x78, 0xc0), QColor(0x30, 0xb0, 0xff),
                       QColor(0x08, 0x14, 0x28)};
  DrawGlowText(p, "ORBALON", SansFont(60, true), 210, 84, logo, 4);
  DrawSphere(p, QPointF(399, 67), 9, 1);
  DrawCaption(p, "A duel of beams and a hunting sphere", SansFont(12, false), 210, 112,
              QColor(0xa8, 0xc8, 0xe8));

  // The duel, seen from above as in the game: the computer on the left,
  // the user firing at the sphere that hunts him.
  const QRectF arena(28, 126, 364, 118);
  p.fillRect(arena, QColor(0x04, 0x08, 0x10));
  p.save();
  // Keeps the grid lines, whose ends reach slightly past their end points, from spilling over the
  // arena's edge.
  p.setClipRect(arena);
  p.setPen(QPen(QColor(0x10, 0x2c, 0x44), 1.0));
  // The first line falls at 34.5; the half unit makes a line one unit wide fill one whole pixel
  // column at scale 1 instead of blurring over two. The rows start at 129.5 for the same reason.
  for (double x = arena.left() + 6.5; x < arena.right(); x += 16) p.drawLine(QPointF(x, arena.top()), QPointF(x, arena.bottom()));
  for (double y = arena.top() + 3.5; y < arena.bottom(); y += 16) p.drawLine(QPointF(arena.left(), y), QPointF(arena.right(), y));
  p.restore();
  p.setPen(QPen(QColor(0x30, 0xa8, 0xe0, 200), 1.0));
  p.setBrush(Qt::NoBrush);
  // Moved out by half a unit, the one-unit border lies just outside the arena and covers none of
  // it.
  p.drawRect(arena.adjusted(-0.5, -0.5, 0.5, 0.5));
  // The two facings are 180 degrees apart, so the players look in opposite directions.
  DrawTopDownFigure(p, Side::Computer, Pose::Standing, QPointF(92, 185), 90, 2.6);
  DrawTopDownFigure(p, Side::Human, Pose::Firing, QPointF(328, 185), 270, 2.6);
  // Four shots at x 270, 255, 240 and 225 with radii 4.6, 3.8, 3.0 and 2.2, shrinking toward the
  // sphere. The sphere reaches to x 230 and is painted afterwards, so its halo lies over the last
  // shot.
  for (int i = 0; i < 4; ++i) DrawShot(p, QPointF(270 - i * 15.0, 190), 4.6 - i * 0.8);
  DrawSphere(p, QPointF(206, 185), 24, 2);

  // How to play.
  QLinearGradient panel(QPointF(0, 250), QPointF(0, 325));
  // The panel fades in over its first quarter, to y 268.75, where the dividing line hides the end
  // of the fade.
  panel.setColorAt(0.0, QColor(0x04, 0x08, 0x12, 0));
  panel.setColorAt(0.25, QColor(0x04, 0x08, 0x12, 235));
  panel.setColorAt(1.0, QColor(0x02, 0x04, 0x08, 255));
  p.fillRect(QRectF(0, 250, kSceneWidth, 75), panel);
  p.setPen(QPen(QColor(0x2a, 0x6a, 0x9a), 1.0));
  p.drawLine(QPointF(40, 268.5), QPointF(380, 268.5));
  const QFont help = SansFont(12, false);
  const QColor ink(0xd8, 0xe4, 0xf4);
  DrawCaption(p, "Move the pointer to walk \u00b7 Left button fires", help, 210, 290, ink);
  DrawCaption(p, "New Game starts \u00b7 Double-click the frame for settings", help, 210, 310, ink);
  // The painter refers to the image, so it is closed before the image is handed over.
  p.end();
  return image;
}

// Any `winner` other than 1 or 2 gives the drawn game.
QImage ResultPicture(int winner, int scale) {
  QImage image = BlankScene(scale);
  QPainter p(&image);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing, true);

  const QFont big = SansFont(50, true);
  const QFont small = SansFont(14, false);
  if (winner == 1) {
    DrawSky(p, QColor(0x0c, 0x02, 0x02), QColor(0x24, 0x06, 0x05), 21);
    DrawFloorGrid(p, QRectF(0, 200, kSceneWidth, 125), 200, QColor(0x88, 0x22, 0x18));
    DrawRays(p, QPointF(110, 140), 190, 14, QColor(0xd8, 0x30, 0x26, 70));
    // Stands where the figure's drawing ends: its y of 40 lands at 160 + 20 * 4.6 = 252. Change
    // the figure's position or scale and this must follow.
    DrawPedestal(p, QPointF(110, 252), 150, QColor(0xff, 0x40, 0x30));
    DrawFrontFigure(p, Side::Computer, QPointF(110, 160), 4.6);
    const GlowStyle red{QColor(0xff, 0xe8, 0xe0), QColor(0xc0, 0x20, 0x18), QColor(0xff, 0x30, 0x20),
                        QColor(0x20, 0x04, 0x02)};
    DrawGlowText(p, "COMPUTER", SansFont(33, true), 298, 108, red);
    DrawGlowText(p, "WINS", big, 298, 168, red, 3);
    DrawCaption(p, "The sphere caught you this time", SansFont(13, false), 298, 200, QColor(0xf0, 0xc8, 0xc0));
  } else if (winner == 2) {
    DrawSky(p, QColor(0x02, 0x05, 0x10), QColor(0x06, 0x12, 0x2c), 22);
    DrawFloorGrid(p, QRectF(0, 200, kSceneWidth, 125), 200, QColor(0x20, 0x60, 0xb0));
    DrawRays(p, QPointF(110, 140), 220, 18, QColor(0xff, 0xd8, 0x60, 80));
    DrawPedestal(p, QPointF(110, 252), 150, QColor(0x40, 0x90, 0xff));
    DrawFrontFigure(p, Side::Human, QPointF(110, 160), 4.6);
    // A victory star over the helmet.
    QPainterPath star;
    // Ten corners 36 degrees apart, alternating between the outer radius 15 and the inner 6.5,
    // make five points. Since y grows downward, starting at minus a quarter turn puts the first
    // tip straight up, at (110, 25).
    for (int i = 0; i < 10; ++i) {
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const double r = (i % 2 == 0) ? 15.0 : 6.5;
      const QPointF pt(110 + r * std::cos(a), 40 + r * std::sin(a));
      if (i == 0) star.moveTo(pt); else star.lineTo(pt);
    }
    star.closeSubpath();
    // Centred two units above the star's middle, so the brightest spot sits high.
    QRadialGradient gold(QPointF(110, 38), 16);
    gold.setColorAt(0.0, QColor(0xff, 0xff, 0xe0));
    gold.setColorAt(1.0, QColor(0xff, 0xb0, 0x20));
    p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1.0));
    p.setBrush(gold);
    p.drawPath(star);
    const GlowStyle blue{QColor(0xff, 0xff, 0xff), QColor(0x30, 0x80, 0xf0), QColor(0xff, 0xc8, 0x40),
                         QColor(0x04, 0x10, 0x28)};
    DrawGlowText(p, "YOU", big, 300, 104, blue, 3);
    DrawGlowText(p, "WIN!", big, 300, 166, blue, 3);
    DrawCaption(p, "Victory! The field is yours", small, 300, 196, QColor(0xd0, 0xe8, 0xff));
  } else {
    DrawSky(p, QColor(0x04, 0x04, 0x08), QColor(0x12, 0x10, 0x18), 23);
    DrawFloorGrid(p, QRectF(0, 200, kSceneWidth, 125), 200, QColor(0x60, 0x58, 0x70));
    const GlowStyle silver{QColor(0xff, 0xff, 0xff), QColor(0x90, 0x90, 0xa8), QColor(0xc0, 0xb0, 0xff),
                           QColor(0x10, 0x10, 0x18)};
    DrawGlowText(p, "DRAWN GAME", big, 210, 78, silver);
    // Same rule as for a single winner: 196 + 20 * 3.3 = 262.
    DrawPedestal(p, QPointF(110, 262), 120, QColor(0xff, 0x40, 0x30));
    DrawPedestal(p, QPointF(310, 262), 120, QColor(0x40, 0x90, 0xff));
    DrawFrontFigure(p, Side::Computer, QPointF(110, 196), 3.3);
    DrawFrontFigure(p, Side::Human, QPointF(310, 196), 3.3);
    // The sphere between them, undecided: half of each hue.
    p.save();
    // Draws the same sphere twice, each time through one half of the scene. The second clip
    // replaces the first rather than narrowing it, so the right half is not lost.
    p.setClipRect(QRectF(0, 0, 210, kSceneHeight));
    DrawSphere(p, QPointF(210, 180), 26, 1);
    p.setClipRect(QRectF(210, 0, 210, kSceneHeight));
    DrawSphere(p, QPointF(210, 180), 26, 2);
    // Also lifts the clip, which would otherwise cut off the left half of the caption.
    p.restore();
    DrawCaption(p, "An even match \u2013 try another game", small, 210, 112,
                QColor(0xe0, 0xdc, 0xf0));
  }
  p.end();
  return image;
}

}  // namespace orbalon::assets
