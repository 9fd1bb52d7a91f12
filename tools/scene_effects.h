// Drawing helpers shared by the large pictures: the font, glowing
// lettering, star fields and the perspective floor grid.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace orbalon::assets {

// Makes the DejaVu fonts known to Qt when they are installed where Debian
// puts them; returns false when the font family is not available, in
// which case Qt falls back to another sans-serif face.
bool RegisterFonts();

// DejaVu Sans at a size in pixels, independent of the screen's resolution.
QFont SansFont(int pixelSize, bool bold);

struct GlowStyle {
  QColor top;     // fill at the top of the letters
  QColor bottom;  // fill at the bottom
  QColor glow;    // halo around the letters
  QColor edge;    // thin outline
};

// Large lettering centred on `centreX` with its baseline at `baseline`.
// `spacing` adds pixels between letters. Returns the lettering's bounds.
QRectF DrawGlowText(QPainter& painter, const QString& text, const QFont& font, double centreX,
                    double baseline, const GlowStyle& style, double spacing = 0);

// Plain text centred on `centreX`, with a dark shadow for legibility.
void DrawCaption(QPainter& painter, const QString& text, const QFont& font, double centreX,
                 double baseline, const QColor& colour);

// Stars of varying brightness, the same ones for the same seed.
void DrawStars(QPainter& painter, const QRectF& area, int count, unsigned seed);

// A floor grid running toward the horizon at `horizonY`.
void DrawFloorGrid(QPainter& painter, const QRectF& area, double horizonY, const QColor& colour);

// Rays from a centre point, fading outward.
void DrawRays(QPainter& painter, QPointF centre, double length, int count, const QColor& colour);

}  // namespace orbalon::assets
