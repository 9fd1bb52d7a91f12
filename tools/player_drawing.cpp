#include "player_drawing.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace orbalon::assets {
namespace {

// The sprites show the figure a little larger than its drawing units.
constexpr double kSpriteScale = 1.18;

// Where the limbs of a pose are, in pixels along the facing (negative is
// forward). A stride puts one foot forward and swings the opposite arm.
struct Limbs {
  double leftFoot = 0, rightFoot = 0;
  double leftHand = 0, rightHand = 0;
  bool firing = false;
};

Limbs LimbsOf(Pose pose) {
  switch (pose) {
    case Pose::Walking1: return {-7.0, 9.5, 5.0, -5.0, false};
    case Pose::Walking2: return {9.5, -7.0, -5.0, 5.0, false};
    case Pose::Firing: return {-2.0, 1.5, 0, 0, true};
    case Pose::Standing: break;
  }
  return {};
}

QPen Rim(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

void DrawCapsule(QPainter& p, QPointF from, QPointF to, double width, const QColor& fill,
                 const QColor& rim) {
  p.setPen(Rim(rim, width + 1.0));
  p.drawLine(from, to);
  p.setPen(Rim(fill, width));
  p.drawLine(from, to);
}

void DrawBoot(QPainter& p, double x, double forward, const TeamColors& team) {
  const QRectF boot(x - 2.5, -6.4 + forward, 5.0, 7.0);
  QLinearGradient shade(boot.topLeft(), boot.bottomLeft());
  shade.setColorAt(0.0, kArmourMid);
  shade.setColorAt(1.0, kArmourDeep);
  p.setPen(Rim(kArmourDeep, 0.6));
  p.setBrush(shade);
  p.drawRoundedRect(boot, 2.5, 2.5);
  // Toe cap in the side's colour.
  p.setPen(Qt::NoPen);
  p.setBrush(team.marking);
  p.drawRoundedRect(QRectF(x - 1.8, -6.0 + forward, 3.6, 1.8), 0.9, 0.9);
}

void DrawEmitterGlow(QPainter& p, QPointF at, double radius) {
  QRadialGradient glow(at, radius);
  glow.setColorAt(0.0, kEmitterCore);
  glow.setColorAt(0.3, kEmitterGlow);
  glow.setColorAt(0.65, QColor(kEmitterOuter.red(), kEmitterOuter.green(), kEmitterOuter.blue(), 150));
  glow.setColorAt(1.0, QColor(kEmitterOuter.red(), kEmitterOuter.green(), kEmitterOuter.blue(), 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, radius, radius);
}

// An arm from the shoulder to the hand; the right arm carries the beam
// emitter on its forearm, pointing the way the hand points.
void DrawArm(QPainter& p, QPointF shoulder, QPointF hand, bool emitter, bool firing,
             const TeamColors& team) {
  DrawCapsule(p, shoulder, hand, 3.6, kArmourMid, kArmourDeep);
  // Gauntlet.
  QRadialGradient fist(hand + QPointF(-0.6, -0.6), 2.6);
  fist.setColorAt(0.0, kArmourLight);
  fist.setColorAt(1.0, kArmourDark);
  p.setPen(Rim(kArmourDeep, 0.5));
  p.setBrush(fist);
  p.drawEllipse(hand, 2.2, 2.2);
  if (!emitter) return;
  // The emitter barrel sticks out ahead of the hand along the forearm.
  const QPointF along = hand - shoulder;
  const double length = std::hypot(along.x(), along.y());
  const QPointF dir = along / length;
  const QPointF tip = hand + dir * 3.6;
  DrawCapsule(p, hand - dir * 1.0, tip, 1.8, kArmourDark, kArmourDeep);
  if (firing) {
    DrawEmitterGlow(p, tip + dir * 0.6, 2.6);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(team.marking);
    p.drawEllipse(tip, 0.9, 0.9);
  }
}

void DrawBackpack(QPainter& p, const TeamColors& team) {
  const QRectF pack(-4.0, 2.6, 8.0, 5.8);
  QLinearGradient shade(pack.topLeft(), pack.bottomLeft());
  shade.setColorAt(0.0, kArmourMid);
  shade.setColorAt(1.0, kArmourDark);
  p.setPen(Rim(kArmourDeep, 0.7));
  p.setBrush(shade);
  p.drawRoundedRect(pack, 2.2, 2.2);
  // Two lights on the power pack.
  p.setPen(Qt::NoPen);
  p.setBrush(team.markingLight);
  p.drawRoundedRect(QRectF(-3.0, 6.2, 2.2, 1.4), 0.6, 0.6);
  p.drawRoundedRect(QRectF(0.8, 6.2, 2.2, 1.4), 0.6, 0.6);
}

void DrawShoulders(QPainter& p, const TeamColors& team) {
  QRadialGradient shade(QPointF(0, -2.0), 12.0);
  shade.setColorAt(0.0, kArmourLight);
  shade.setColorAt(0.55, kArmourMid);
  shade.setColorAt(1.0, kArmourDark);
  p.setPen(Rim(kArmourDeep, 0.7));
  p.setBrush(shade);
  p.drawEllipse(QPointF(0, 0.6), 10.8, 6.2);
  // Shoulder pads: the side's colour, lit from the front.
  for (int s : {-1, 1}) {
    const QPointF centre(s * 8.8, 0.4);
    QRadialGradient pad(centre + QPointF(-s * 0.8, -1.6), 4.8);
    pad.setColorAt(0.0, team.markingLight);
    pad.setColorAt(0.55, team.marking);
    pad.setColorAt(1.0, team.markingDark);
    p.setPen(Rim(kArmourDeep, 0.6));
    p.setBrush(pad);
    p.drawEllipse(centre, 3.0, 4.1);
  }
}

void DrawHelmet(QPainter& p, const TeamColors& team) {
  const QPointF centre(0, -0.6);
  const double radius = 5.6;
  QRadialGradient shade(centre + QPointF(0, -1.6), radius * 1.4);
  shade.setColorAt(0.0, kArmourLight);
  shade.setColorAt(0.6, kArmourMid);
  shade.setColorAt(1.0, kArmourDark);
  p.setPen(Rim(kArmourDeep, 0.7));
  p.setBrush(shade);
  p.drawEllipse(centre, radius, radius);
  // A ridge from the visor over the crown to the neck.
  p.setPen(Rim(kArmourDark, 1.2));
  p.drawLine(QPointF(0, -1.0), QPointF(0, 4.2));

  // The visor: a bright lens across the front of the helmet, so the
  // facing reads at a glance.
  QPainterPath helmet;
  helmet.addEllipse(centre, radius - 0.2, radius - 0.2);
  QPainterPath lens;
  lens.addEllipse(QPointF(0, -4.6), 5.0, 3.4);
  const QPainterPath visor = helmet.intersected(lens);
  QRadialGradient glass(QPointF(0, -4.6), 5.0);
  glass.setColorAt(0.0, QColor(255, 255, 255));
  glass.setColorAt(0.45, team.visor);
  glass.setColorAt(1.0, team.marking);
  p.setPen(Rim(team.markingDark, 0.6));
  p.setBrush(glass);
  p.drawPath(visor);
}

}  // namespace

void DrawPlayerTopDown(QPainter& p, Side side, Pose pose) {
  const TeamColors team = ColorsOf(side);
  const Limbs limbs = LimbsOf(pose);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);

  DrawBoot(p, -4.6, limbs.leftFoot, team);
  DrawBoot(p, 4.6, limbs.rightFoot, team);
  DrawBackpack(p, team);

  // Arms. Left is negative x while the figure faces up.
  if (limbs.firing) {
    // Both hands forward on the emitter: the right arm stretched out, the
    // left one steadying it from below.
    DrawArm(p, QPointF(-9.4, -0.6), QPointF(0.6, -9.6), false, false, team);
    DrawArm(p, QPointF(9.4, -1.0), QPointF(3.8, -10.4), true, true, team);
  } else {
    DrawArm(p, QPointF(-10.2, 0.0), QPointF(-12.0, 2.6 + limbs.leftHand), false, false, team);
    DrawArm(p, QPointF(10.2, 0.0), QPointF(12.0, 2.6 + limbs.rightHand), true, false, team);
  }

  DrawShoulders(p, team);
  DrawHelmet(p, team);
  if (limbs.firing) {
    // The stretched arm lies over the shoulder pad.
    DrawArm(p, QPointF(8.0, -2.2), QPointF(3.8, -10.4), true, true, team);
  }
  p.restore();
}

void DrawPlayerFront(QPainter& p, Side side) {
  const TeamColors team = ColorsOf(side);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);

  auto grey = [](QRectF r) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0.0, kArmourLight);
    g.setColorAt(0.5, kArmourMid);
    g.setColorAt(1.0, kArmourDark);
    return g;
  };

  // Legs and boots, feet a little apart: ready to move.
  for (double x : {14.0, 22.6}) {
    const QRectF leg(x, 24.0, 4.4, 10.0);
    p.setPen(Rim(kArmourDeep, 0.7));
    p.setBrush(grey(leg));
    p.drawRoundedRect(leg, 1.6, 1.6);
    const QRectF boot(x - 0.9, 32.6, 6.2, 5.6);
    p.setBrush(grey(boot));
    p.drawRoundedRect(boot, 1.8, 1.8);
    // Knee guard.
    p.setPen(Qt::NoPen);
    p.setBrush(team.marking);
    p.drawRoundedRect(QRectF(x + 0.5, 27.2, 3.4, 2.6), 0.9, 0.9);
  }

  // Arms at the sides; the right one (on the viewer's left) carries the
  // emitter along its forearm.
  for (int s : {-1, 1}) {
    const double x = 20.0 + s * 10.6;
    DrawCapsule(p, QPointF(x, 14.0), QPointF(x + s * 0.8, 24.4), 3.8, kArmourMid, kArmourDeep);
    QRadialGradient fist(QPointF(x + s * 0.8 - 0.6, 25.4), 2.6);
    fist.setColorAt(0.0, kArmourLight);
    fist.setColorAt(1.0, kArmourDark);
    p.setPen(Rim(kArmourDeep, 0.5));
    p.setBrush(fist);
    p.drawEllipse(QPointF(x + s * 0.8, 26.0), 2.2, 2.2);
  }
  DrawCapsule(p, QPointF(8.2, 19.0), QPointF(8.6, 27.8), 1.8, kArmourDark, kArmourDeep);
  p.setPen(Qt::NoPen);
  p.setBrush(team.marking);
  p.drawEllipse(QPointF(8.6, 28.6), 0.9, 0.9);

  // Torso: a breastplate narrowing to the belt.
  QPainterPath torso;
  torso.moveTo(11.0, 13.0);
  torso.lineTo(29.0, 13.0);
  torso.lineTo(27.0, 23.0);
  torso.lineTo(13.0, 23.0);
  torso.closeSubpath();
  p.setPen(Rim(kArmourDeep, 0.7));
  p.setBrush(grey(QRectF(11, 13, 18, 10)));
  p.drawPath(torso);
  // Belt.
  p.setBrush(kArmourDark);
  p.drawRoundedRect(QRectF(12.6, 22.2, 14.8, 3.0), 1.0, 1.0);
  // Chest emblem: a chevron in the side's colour.
  QPainterPath chevron;
  chevron.moveTo(16.0, 16.0);
  chevron.lineTo(20.0, 19.4);
  chevron.lineTo(24.0, 16.0);
  p.setPen(Rim(team.markingLight, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);

  // Shoulder pads.
  for (int s : {-1, 1}) {
    const QPointF centre(20.0 + s * 9.6, 13.8);
    QRadialGradient pad(centre + QPointF(-1.0, -1.4), 5.0);
    pad.setColorAt(0.0, team.markingLight);
    pad.setColorAt(0.55, team.marking);
    pad.setColorAt(1.0, team.markingDark);
    p.setPen(Rim(kArmourDeep, 0.6));
    p.setBrush(pad);
    p.drawEllipse(centre, 4.4, 3.4);
  }

  // Helmet with a visor band looking straight out of the picture.
  const QPointF head(20.0, 7.6);
  QRadialGradient shade(head + QPointF(-1.6, -2.0), 7.8);
  shade.setColorAt(0.0, kArmourLight);
  shade.setColorAt(0.6, kArmourMid);
  shade.setColorAt(1.0, kArmourDark);
  p.setPen(Rim(kArmourDeep, 0.7));
  p.setBrush(shade);
  p.drawEllipse(head, 6.0, 6.2);
  p.setPen(Qt::NoPen);
  p.setBrush(team.marking);
  p.drawRoundedRect(QRectF(19.1, 1.4, 1.8, 3.4), 0.8, 0.8);
  const QRectF band(14.6, 6.0, 10.8, 3.8);
  QLinearGradient glass(band.topLeft(), band.bottomLeft());
  glass.setColorAt(0.0, QColor(255, 255, 255));
  glass.setColorAt(0.4, team.visor);
  glass.setColorAt(1.0, team.marking);
  p.setPen(Rim(team.markingDark, 0.5));
  p.setBrush(glass);
  p.drawRoundedRect(band, 1.8, 1.8);
  p.restore();
}

QImage PlayerPicture(Side side, Pose pose, double facingDegrees, int scale) {
  QImage image(40 * scale, 40 * scale, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(scale, scale);
  p.translate(20.0, 20.0);
  p.rotate(facingDegrees);  // clockwise on screen: 90 faces right
  p.scale(kSpriteScale, kSpriteScale);
  DrawPlayerTopDown(p, side, pose);
  p.end();
  return image;
}

QImage NeutralPlayerPicture(Side side, int scale) {
  QImage image(40 * scale, 40 * scale, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.scale(scale, scale);
  DrawPlayerFront(p, side);
  p.end();
  return image;
}

}  // namespace orbalon::assets
