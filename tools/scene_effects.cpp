/*
 * Text, star, grid and ray effects for painted pictures, together with the font they use. The
 * drawing functions share no state: each works on the caller's painter between save and restore,
 * so pen, brush, clip and render hints are left as they were found. Text is turned into outlines
 * first, which lets it be centred by its visible shape and stroked or filled like any other path.
 */
#include "scene_effects.h"

#include <cmath>
#include <numbers>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "det_random.h"

namespace orbalon::assets {

// A missing file is skipped, and the result depends only on whether the family is known, so an
// installed copy of the font also counts. Qt's font database needs the application object to exist
// first.
bool RegisterFonts() {
  for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
  }
  return QFontDatabase::families().contains("DejaVu Sans");
}

QFont SansFont(int pixelSize, bool bold) {
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  // Sizes in pixels keep the text independent of the screen's resolution setting.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setKerning(true);
  return font;
}

// Returns the bounds of the letter outlines; the halo reaches up to 6 units beyond them, half its
// widest stroke.
QRectF DrawGlowText(QPainter& p, const QString& text, const QFont& font, double centreX,
                    double baseline, const GlowStyle& style, double spacing) {
  QFont spaced = font;
  if (spacing != 0) spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  QPainterPath path;
  path.addText(0, 0, spaced, text);
  const QRectF raw = path.boundingRect();
  path.translate(centreX - raw.center().x(), baseline);
  const QRectF bounds = path.boundingRect();

  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Halo: wide soft strokes under the letters.
  for (int i = 0; i < 4; ++i) {
    // The strokes narrow from 12 to 3 while their alpha rises from 0.10 to 0.31, and they overlap,
    // so the glow gathers close to the letters.
    QColor halo = style.glow;
    halo.setAlphaF(0.10f + 0.07f * static_cast<float>(i));
    QPen pen(halo, 12.0 - 3.0 * i);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  QLinearGradient fill(QPointF(0, bounds.top()), QPointF(0, bounds.bottom()));
  fill.setColorAt(0.0, style.top);
  fill.setColorAt(0.48, style.top.lighter(105));
  // The two middle stops lie only 0.04 apart, which makes a sharp change of colour across the
  // letters, like light on metal.
  fill.setColorAt(0.52, style.bottom.lighter(140));
  fill.setColorAt(1.0, style.bottom);
  QPen edge(style.edge, 1.4);
  edge.setJoinStyle(Qt::RoundJoin);
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
  return bounds;
}

void DrawCaption(QPainter& p, const QString& text, const QFont& font, double centreX,
                 double baseline, const QColor& colour) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  // Only the sideways shift is rounded to whole units; the baseline is used as given.
  path.translate(std::round(centreX - path.boundingRect().center().x()), baseline);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 200));
  p.drawPath(path.translated(1.0, 1.0));
  p.setBrush(colour);
  p.drawPath(path);
  p.restore();
}

void DrawStars(QPainter& p, const QRectF& area, int count, unsigned seed) {
  DetRandom random(seed);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    const QPointF at(area.left() + random.Unit() * area.width(),
                     area.top() + random.Unit() * area.height());
    // The product of two draws favours dim stars: two draws of 0.5 give 0.44, where a single one
    // would give 0.63. The result becomes the star's alpha.
    const double brightness = 0.25 + 0.75 * random.Unit() * random.Unit();
    const double tint = random.Unit();
    QColor star = QColor::fromRgbF(static_cast<float>(0.8 + 0.2 * tint), 0.9f,
                                   static_cast<float>(1.0 - 0.15 * tint),
                                   static_cast<float>(brightness));
    const double size = brightness > 0.8 ? 1.3 : 0.8;
    p.setBrush(star);
    p.drawEllipse(at, size, size);
    // This takes a product above about 0.87, so few stars get the cross-shaped spark.
    if (brightness > 0.9) {
      QColor spark = star;
      spark.setAlphaF(0.35f);
      p.setBrush(spark);
      p.drawRect(QRectF(at.x() - 3, at.y() - 0.3, 6, 0.6));
      p.drawRect(QRectF(at.x() - 0.3, at.y() - 3, 0.6, 6));
    }
  }
  p.restore();
}

void DrawFloorGrid(QPainter& p, const QRectF& area, double horizonY, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The outer lines end 840 units from the centre, so without the clip they could run past the
  // area.
  p.setClipRect(area);
  const double cx = area.center().x();
  // Lines running into the distance.
  for (int i = -12; i <= 12; ++i) {
    QColor c = colour;
    c.setAlphaF(0.55f);
    p.setPen(QPen(c, 1.0));
    p.drawLine(QPointF(cx + i * 8.0, horizonY), QPointF(cx + i * 70.0, area.bottom()));
  }
  // Cross lines closing up toward the horizon.
  for (int i = 1; i <= 12; ++i) {
    const double t = std::pow(i / 12.0, 2.2);
    const double y = horizonY + t * (area.bottom() - horizonY);
    QColor c = colour;
    c.setAlphaF(static_cast<float>(0.15 + 0.5 * t));
    p.setPen(QPen(c, 1.0));
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  // Haze over the horizon.
  QLinearGradient haze(QPointF(0, horizonY - 6), QPointF(0, horizonY + 30));
  QColor h = colour;
  h.setAlphaF(0.35f);
  haze.setColorAt(0.0, h);
  // Fading to the same colour with zero alpha keeps the tint unchanged as the haze thins out.
  h.setAlphaF(0.0f);
  haze.setColorAt(1.0, h);
  p.fillRect(QRectF(area.left(), horizonY - 6, area.width(), 36), haze);
  p.restore();
}

void DrawRays(QPainter& p, QPointF centre, double length, int count, const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  QRadialGradient fade(centre, length);
  QColor c = colour;
  fade.setColorAt(0.0, c);
  c.setAlphaF(0.0f);
  // The colour reaches zero alpha at the distance of the ray corners, so the straight outer edges
  // hardly show.
  fade.setColorAt(1.0, c);
  p.setBrush(fade);
  // A quarter of the step between rays, so rays and gaps are equally wide: 12 rays stand 30
  // degrees apart and each spans 15.
  const double half = std::numbers::pi / count / 2.0;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * std::numbers::pi * i / count;
    QPainterPath ray;
    ray.moveTo(centre);
    ray.lineTo(centre + length * QPointF(std::cos(a - half), std::sin(a - half)));
    ray.lineTo(centre + length * QPointF(std::cos(a + half), std::sin(a + half)));
    ray.closeSubpath();
    p.drawPath(ray);
  }
  p.restore();
}

}  // namespace orbalon::assets
