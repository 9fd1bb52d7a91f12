// What the end-to-end tests of the real program share: waiting for a
// condition, and comparing a screenshot's pixels with a picture.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QThread>
#include <cstdlib>
#include <functional>

namespace orbalon::test {

// Polls `condition` until it holds or `timeoutMs` has passed; its last
// answer.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    if (condition()) return true;
    QThread::msleep(50);
  }
  return condition();
}

inline bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The share of the pixels of `expected` (of its `part`, or all of it) that
// `shot` shows at `corner`.
inline double Matching(const QImage& shot, QPoint corner, const QImage& expected,
                       QRect part = {}) {
  if (part.isNull()) part = expected.rect();
  long same = 0;
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x)
      if (Near(shot.pixel(corner.x() + x, corner.y() + y), expected.pixel(x, y), 6)) ++same;
  return static_cast<double>(same) / (part.width() * part.height());
}

}  // namespace orbalon::test
