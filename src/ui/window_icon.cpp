/*
 * Paints a small picture from a fixed list of coloured shapes, either into a QImage or as SVG
 * text. Vessel holds the list, and DrawWindowIcon and WindowIconSvg both walk it from first to
 * last, so later shapes cover earlier ones and a change to the list shows in both outputs. RectOf
 * gives the two the same reading of a shape's stored points.
 */
#include "ui/window_icon.h"

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <initializer_list>
#include <vector>

namespace orbalon::ui {

namespace {

// The drawing is laid out on the icon's 32 x 32 pixel grid.
constexpr double kGrid = 32.0;

const QColor kLilac(0xD8, 0xC4, 0xF0);
const QColor kLilacShade(0xB0, 0x98, 0xD8);
const QColor kPink(0xF4, 0xA0, 0xC8);
const QColor kKhaki(0xC8, 0xB8, 0x70);
const QColor kKhakiDark(0x98, 0x88, 0x48);

// The meaning of `points` hangs on `kind`: a polygon may have any number of corners, while Rect
// and Ellipse need exactly two entries, the second being a width and height and not a point.
// RectOf reads both without a check, so build shapes through Poly, Box and Oval.
struct Shape {
  enum Kind { Polygon, Rect, Ellipse } kind;
  QColor colour;
  std::vector<QPointF> points;  // polygon corners, or a rectangle's corner and size
};

Shape Poly(QColor colour, std::initializer_list<QPointF> corners) {
  return {Shape::Polygon, colour, corners};
}
Shape Box(QColor colour, double x, double y, double w, double h) {
  return {Shape::Rect, colour, {{x, y}, {w, h}}};
}
Shape Oval(QColor colour, double x, double y, double w, double h) {
  return {Shape::Ellipse, colour, {{x, y}, {w, h}}};
}

// Back to front.
const std::vector<Shape>& Vessel() {
  // Built at the first call and kept, so the reference handed out stays valid for later calls.
  static const std::vector<Shape> shapes = {
      // Swept wings, khaki, with pink tips.
      Poly(kKhaki, {{15, 10}, {3, 24}, {3, 27}, {15, 22}}),
      Poly(kKhaki, {{16, 10}, {28, 24}, {28, 27}, {16, 22}}),
      Box(kPink, 2, 22, 2, 6),
      Box(kPink, 28, 22, 2, 6),
      // The hull: a long pale lilac body with a pointed nose.
      Poly(kLilac, {{15, 1}, {16, 1}, {19, 8}, {19, 26}, {12, 26}, {12, 8}}),
      Box(kLilacShade, 17, 9, 2, 17),
      // Cockpit canopy.
      Oval(kPink, 14, 7, 4, 6),
      // Engines and their exhaust.
      Box(kKhakiDark, 11, 26, 4, 3),
      Box(kKhakiDark, 17, 26, 4, 3),
      Box(kPink, 12, 29, 2, 2),
      Box(kPink, 18, 29, 2, 2),
  };
  return shapes;
}

QRectF RectOf(const Shape& s) { return QRectF(s.points[0], QSizeF(s.points[1].x(), s.points[1].y())); }

QString Number(double v) { return QString::number(v, 'g', 6); }

}  // namespace

QImage DrawWindowIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const bool pixelForPixel = size == static_cast<int>(kGrid);
  // At 48 pixels the scale is 1.5 and a corner at 15 falls on 22.5, in mid-pixel, where
  // antialiasing softens the edge; at 32 whole coordinates fall on pixel borders.
  p.setRenderHint(QPainter::Antialiasing, !pixelForPixel);
  // Without an outline a box fills just its own width and height; a pen would widen it.
  p.setPen(Qt::NoPen);
  p.scale(size / kGrid, size / kGrid);
  for (const Shape& s : Vessel()) {
    p.setBrush(s.colour);
    switch (s.kind) {
      case Shape::Polygon:
        p.drawPolygon(QPolygonF(QList<QPointF>(s.points.begin(), s.points.end())));
        break;
      case Shape::Rect:
        p.drawRect(RectOf(s));
        break;
      case Shape::Ellipse:
        p.drawEllipse(RectOf(s));
        break;
    }
  }
  // The painter has to let go of the image before its pixels are converted.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QString WindowIconSvg() {
  QString svg = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
      "viewBox=\"0 0 32 32\">\n");
  for (const Shape& s : Vessel()) {
    // Gives the "#rrggbb" form, such as "#d8c4f0" for kLilac. Alpha is not part of it, so a
    // translucent colour would come out opaque here.
    const QString fill = s.colour.name();
    switch (s.kind) {
      case Shape::Polygon: {
        QStringList corners;
        for (const QPointF& c : s.points) corners << Number(c.x()) + ',' + Number(c.y());
        svg += QStringLiteral("  <polygon fill=\"%1\" points=\"%2\"/>\n").arg(fill, corners.join(' '));
        break;
      }
      case Shape::Rect: {
        const QRectF r = RectOf(s);
        svg += QStringLiteral("  <rect fill=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"/>\n")
                   .arg(fill, Number(r.x()), Number(r.y()), Number(r.width()), Number(r.height()));
        break;
      }
      case Shape::Ellipse: {
        const QRectF r = RectOf(s);
        // SVG wants a centre and radii where the shape holds a corner and a size: the canopy's 14,
        // 7, 4, 6 becomes cx 16, cy 10, rx 2, ry 3.
        svg += QStringLiteral("  <ellipse fill=\"%1\" cx=\"%2\" cy=\"%3\" rx=\"%4\" ry=\"%5\"/>\n")
                   .arg(fill, Number(r.center().x()), Number(r.center().y()),
                        Number(r.width() / 2), Number(r.height() / 2));
        break;
      }
    }
  }
  svg += QStringLiteral("</svg>\n");
  return svg;
}

}  // namespace orbalon::ui
