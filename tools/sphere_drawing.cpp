/*
 * Paints the sphere as layers from back to front: halo, orb, ring and glint. Every size is a
 * fraction of one radius and the colours come from one hue, so the sphere looks the same at any
 * size. The small picture uses the same drawing.
 */
#include "sphere_drawing.h"

#include <QRadialGradient>

namespace orbalon::assets {
namespace {

// Takes the hue in degrees, while Qt wants 0 to 1: 192 becomes 0.533.
QColor Hsv(double hue, double saturation, double value, double alpha = 1.0) {
  return QColor::fromHsvF(static_cast<float>(hue / 360.0), static_cast<float>(saturation),
                          static_cast<float>(value), static_cast<float>(alpha));
}

}  // namespace

// Every target other than 1 gets the cyan hue.
double SphereHue(int target) { return target == 1 ? 6.0 : 192.0; }

void DrawSphere(QPainter& p, QPointF centre, double radius, int target) {
  const double hue = SphereHue(target);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);

  // Halo fading into the black field.
  QRadialGradient halo(centre, radius);
  halo.setColorAt(0.0, Hsv(hue, 0.9, 1.0, 1.0));
  halo.setColorAt(0.55, Hsv(hue, 0.95, 0.85, 0.9));
  halo.setColorAt(0.8, Hsv(hue, 1.0, 0.55, 0.45));
  // Zero alpha at the rim, so the halo ends without an edge.
  halo.setColorAt(1.0, Hsv(hue, 1.0, 0.3, 0.0));
  p.setBrush(halo);
  p.drawEllipse(centre, radius, radius);

  // The orb itself with a white-hot core.
  const double orb = radius * 0.68;
  // The gradient's centre lies up and to the left, as if lit from there.
  QRadialGradient body(centre + QPointF(-orb * 0.18, -orb * 0.22), orb);
  body.setColorAt(0.0, QColor(255, 255, 255));
  body.setColorAt(0.25, Hsv(hue, 0.35, 1.0));
  body.setColorAt(0.7, Hsv(hue, 0.9, 1.0));
  body.setColorAt(1.0, Hsv(hue, 1.0, 0.7));
  p.setBrush(body);
  p.drawEllipse(centre, orb, orb);

  // An energy ring around the orb.
  QPen ring(Hsv(hue, 0.45, 1.0, 0.55), radius * 0.07);
  p.setPen(ring);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius * 0.82, radius * 0.82);

  // A glint.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(centre + QPointF(-orb * 0.35, -orb * 0.42), orb * 0.22, orb * 0.15);
  p.restore();
}

QImage SpherePicture(int target, int scale) {
  QImage image(20 * scale, 20 * scale, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.scale(scale, scale);
  // Radius 10 fills the 20-unit square exactly.
  DrawSphere(p, QPointF(10.0, 10.0), 10.0, target);
  p.end();
  return image;
}

}  // namespace orbalon::assets
