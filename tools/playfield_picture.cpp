// The window's background: a dark console around the play field with a
// quiet strip at the bottom for the buttons, the status lines and the
// score, which the window writes over it in light colours.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "scene_effects.h"
#include "scene_pictures.h"

namespace orbalon::assets {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 456;
// The field's picture areas cover this rectangle.
const QRectF kField(49, 31, 420, 325);
// The row of labels starts here.
constexpr double kLabelStrip = 392;

void DrawRivet(QPainter& p, QPointF at) {
  QRadialGradient head(at + QPointF(-0.6, -0.6), 2.2);
  head.setColorAt(0.0, QColor(0x70, 0x78, 0x86));
  head.setColorAt(1.0, QColor(0x1a, 0x1e, 0x26));
  p.setPen(QPen(QColor(0x0a, 0x0c, 0x10), 0.6));
  p.setBrush(head);
  p.drawEllipse(at, 1.8, 1.8);
}

// A bevelled metal plate.
void DrawPlate(QPainter& p, const QRectF& r, const QColor& face) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0.0, face.lighter(125));
  g.setColorAt(1.0, face.darker(120));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(r);
  p.setPen(QPen(QColor(0x5a, 0x64, 0x74, 140), 1.0));
  p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.topRight() + QPointF(-0.5, 0.5));
  p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.bottomLeft() + QPointF(0.5, -0.5));
  p.setPen(QPen(QColor(0x04, 0x05, 0x08, 200), 1.0));
  p.drawLine(r.bottomLeft() + QPointF(0.5, -0.5), r.bottomRight() + QPointF(-0.5, -0.5));
  p.drawLine(r.topRight() + QPointF(-0.5, 0.5), r.bottomRight() + QPointF(-0.5, -0.5));
}

// Cooling slots on the side consoles.
void DrawVents(QPainter& p, double x, double top, int count) {
  for (int i = 0; i < count; ++i) {
    const QRectF slot(x, top + i * 9.0, 22, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x05, 0x06, 0x09));
    p.drawRoundedRect(slot, 2, 2);
    p.setPen(QPen(QColor(0x4a, 0x54, 0x62, 150), 1.0));
    p.drawLine(slot.bottomLeft() + QPointF(2, 0.5), slot.bottomRight() + QPointF(-2, 0.5));
  }
}

void DrawLamp(QPainter& p, QPointF at, const QColor& colour) {
  QRadialGradient glow(at, 6);
  QColor c = colour;
  glow.setColorAt(0.0, QColor(255, 255, 255));
  glow.setColorAt(0.3, c);
  c.setAlpha(0);
  glow.setColorAt(1.0, c);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, 6, 6);
}

}  // namespace

QImage PlayfieldPicture(int scale) {
  QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing, true);

  // Hull: dark blue-grey plates.
  const QColor hull(0x1c, 0x21, 0x2a);
  DrawPlate(p, QRectF(0, 0, kWidth, kField.top() - 4), hull);                        // top
  const double sideTop = kField.top() - 4;
  DrawPlate(p, QRectF(0, sideTop, kField.left() - 4, kLabelStrip - sideTop), hull);  // left
  DrawPlate(p, QRectF(kField.right() + 4, sideTop, kWidth - kField.right() - 4, kLabelStrip - sideTop),
            hull);                                                                 // right
  DrawPlate(p, QRectF(0, kField.bottom() + 4, kWidth, kLabelStrip - kField.bottom() - 4), hull);  // below

  // Seams between the plates.
  p.setPen(QPen(QColor(0x08, 0x0a, 0x0e), 1.0));
  for (double x : {130.5, 260.5, 390.5}) p.drawLine(QPointF(x, 0), QPointF(x, kField.top() - 4));

  for (QPointF at : {QPointF(8, 8), QPointF(kWidth - 8, 8), QPointF(8, kLabelStrip - 10),
                     QPointF(kWidth - 8, kLabelStrip - 10), QPointF(122, 8), QPointF(138, 8),
                     QPointF(252, 8), QPointF(268, 8), QPointF(382, 8), QPointF(398, 8)})
    DrawRivet(p, at);

  DrawVents(p, 13, 70, 9);
  DrawVents(p, kWidth - 35, 70, 9);
  // Side lamps: red above (the computer's side), blue below (the user's).
  DrawLamp(p, QPointF(24, 200), QColor(0xff, 0x40, 0x30));
  DrawLamp(p, QPointF(kWidth - 24, 200), QColor(0xff, 0x40, 0x30));
  DrawLamp(p, QPointF(24, 300), QColor(0x40, 0x90, 0xff));
  DrawLamp(p, QPointF(kWidth - 24, 300), QColor(0x40, 0x90, 0xff));

  // A dim nameplate in the top plate.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x0b, 0x0e, 0x14));
  p.drawRoundedRect(QRectF(196, 6, 128, 17), 4, 4);
  p.restore();
  DrawCaption(p, "O R B A L O N", SansFont(11, true), 260, 19, QColor(0x58, 0x88, 0xb0));

  // Frame around the field: a bevelled bezel with a cyan light line.
  const QRectF bezel = kField.adjusted(-4, -4, 4, 4);
  QLinearGradient rim(bezel.topLeft(), bezel.bottomLeft());
  rim.setColorAt(0.0, QColor(0x50, 0x5a, 0x6a));
  rim.setColorAt(1.0, QColor(0x22, 0x28, 0x32));
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawRect(bezel);
  p.setBrush(Qt::black);
  p.drawRect(kField);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x30, 0xa8, 0xe0, 200), 1.0));
  p.drawRect(kField.adjusted(-1.5, -1.5, 1.5, 1.5));
  // Corner brackets.
  p.setPen(QPen(QColor(0x80, 0xd8, 0xff), 2.0));
  const double arm = 16;
  const QRectF c = kField.adjusted(-6, -6, 6, 6);
  for (QPointF corner : {c.topLeft(), c.topRight(), c.bottomLeft(), c.bottomRight()}) {
    const double sx = corner.x() < kField.center().x() ? 1 : -1;
    const double sy = corner.y() < kField.center().y() ? 1 : -1;
    p.drawLine(corner, corner + QPointF(sx * arm, 0));
    p.drawLine(corner, corner + QPointF(0, sy * arm));
  }

  // The bottom strip: near black, with faint recesses behind the label
  // groups, so that the light captions read clearly.
  p.fillRect(QRectF(0, kLabelStrip, kWidth, kHeight - kLabelStrip), QColor(0x06, 0x08, 0x0b));
  QLinearGradient lip(QPointF(0, kLabelStrip - 4), QPointF(0, kLabelStrip + 2));
  lip.setColorAt(0.0, QColor(0x30, 0x38, 0x46));
  lip.setColorAt(1.0, QColor(0x06, 0x08, 0x0b));
  p.fillRect(QRectF(0, kLabelStrip - 4, kWidth, 6), lip);
  p.setPen(QPen(QColor(0x16, 0x1c, 0x26), 1.0));
  p.setBrush(QColor(0x09, 0x0c, 0x11));
  for (QRectF recess : {QRectF(8.5, 398.5, 135, 54), QRectF(146.5, 398.5, 250, 54),
                        QRectF(405.5, 398.5, 106, 54)})
    p.drawRoundedRect(recess, 5, 5);
  p.end();
  return image;
}

}  // namespace orbalon::assets
