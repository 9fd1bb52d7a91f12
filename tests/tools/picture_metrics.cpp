/*
 * Loads pictures in one common pixel format and measures them: how far two differ, which hue their
 * coloured parts have and how bright an area is. HalfSize and Turned make new pictures to compare,
 * and MeanDifference and HueDistance reduce a comparison to one number.
 */
#include "picture_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QColor>
#include <QPainter>
#include <QTransform>

#include "data_dir.h"

namespace orbalon::test {

// RGB32 gives the functions below plain colour pixels whatever the file held. A file that fails to
// load comes back as a null image, not as an error.
QImage LoadPicture(const std::string& name) {
  QImage image(QString::fromStdString(DataFile(name)));
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage LoadRendition(const std::string& name) {
  QImage image(QString::fromStdString(RenditionFile(name)));
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage HalfSize(const QImage& picture) {
  QImage half(picture.width() / 2, picture.height() / 2, QImage::Format_RGB32);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const QRgb p = picture.pixel(2 * x + d.x(), 2 * y + d.y());
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
      }
      // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
      half.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
    }
  return half;
}

double MeanDifference(const QImage& a, const QImage& b) {
  // The largest difference possible, so pictures of unequal size never pass as similar.
  if (a.size() != b.size()) return 255.0;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

QImage Turned(const QImage& picture, double degrees) {
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(Qt::black);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
  // Qt applies the last call first: the centre moves to the origin, the picture turns, then it
  // moves back. Corners left uncovered keep the black fill.
  p.setTransform(QTransform().translate(cx, cy).rotate(degrees).translate(-cx, -cy));
  p.drawImage(0, 0, picture);
  p.end();
  return out;
}

// Averages hues as directions on a circle, so 350 and 10 give 0 and not 180. Greyish and dark
// pixels are left out, and with none remaining there is no hue.
std::optional<double> MarkingHue(const QImage& picture) {
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = QColor::fromRgb(picture.pixel(x, y));
      if (c.hsvSaturationF() < 0.5f || c.valueF() < 0.35f || c.hsvHue() < 0) continue;
      const double a = c.hsvHue() * std::numbers::pi / 180.0;
      sx += std::cos(a);
      sy += std::sin(a);
      ++count;
    }
  if (count == 0) return std::nullopt;
  double hue = std::atan2(sy, sx) * 180.0 / std::numbers::pi;
  return hue < 0 ? hue + 360.0 : hue;
}

// Goes the short way round: 350 and 10 are 20 apart, not 340.
double HueDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

Brightness BrightnessIn(const QImage& picture, const QRect& area) {
  double sum = 0;
  int max = 0, count = 0;
  // QRect's bottom() and right() are the last row and column inside, hence <=. An empty area
  // yields zeros.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const int luma = qGray(picture.pixel(x, y));
      sum += luma;
      max = std::max(max, luma);
      ++count;
    }
  return {count ? sum / count : 0.0, max};
}

}  // namespace orbalon::test
