/*
 * Turns a picture's path into its rendition's path, loads that rendition through the same store as
 * the pictures, and at paint time chooses between the two by the device's pixel ratio, with a null
 * image standing for "draw the picture itself".
 */
#include "ui/picture_renditions.h"

#include <QPaintDevice>
#include <cmath>

#include "media/picture_error.h"
#include "ui/picture_loader.h"

namespace orbalon::ui {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string RenditionPath(const std::string& relativePath) {
  std::size_t start = 0;
  while (start < relativePath.size() && IsSeparator(relativePath[start])) ++start;
  // For "\data\a.bmp" start is 1 and end is 5, so the suffix goes in before the second separator;
  // "\a.bmp" runs to the end of the string and gives an empty path.
  std::size_t end = start;
  while (end < relativePath.size() && !IsSeparator(relativePath[end])) ++end;
  if (end == start || end == relativePath.size()) return std::string();
  return relativePath.substr(0, end) + "@2x" + relativePath.substr(end);
}

QImage LoadRendition(const std::string& programDir, const std::string& relativePath,
                     const QImage& picture) {
  const std::string path = RenditionPath(relativePath);
  if (path.empty() || picture.isNull()) return QImage();
  QImage rendition;
  try {
    rendition = LoadPicture(programDir + path);
  } catch (const media::PictureError&) {
    return QImage();
  }
  // DrawPicture stretches whatever it is given into the picture's rectangle, so another size would
  // show distorted.
  if (rendition.size() != picture.size() * kRenditionScale) return QImage();
  return rendition;
}

void DrawPicture(QPainter& painter, QPointF at, const QImage& picture, const QImage& rendition) {
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  if (rendition.isNull() || !ShowsRenditions(ratio)) {
    painter.drawImage(at, picture);
    return;
  }
  // The rendition fills the picture's own rectangle, so it takes up the
  // same room as the picture whatever its resolution.
  const QRectF target(at, QSizeF(picture.size()));
  // At ratio 2 rendition and device pixels match in size; at 1.5 they must be resampled.
  const bool samePixels = std::abs(ratio - kRenditionScale) < 1e-9;
  // Keeps the smoothing hint from leaking into the caller's later drawing.
  painter.save();
  if (!samePixels) painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, rendition, QRectF(rendition.rect()));
  painter.restore();
}

}  // namespace orbalon::ui
