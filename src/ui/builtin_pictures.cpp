#include "ui/builtin_pictures.h"

#include "ui/window_icon.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orbalon::ui {

namespace {

// Converts to an 8-bit palette picture without dithering, so the few flat
// colours of the drawing stay exactly as drawn.
QImage ToPalette(const QImage& image) {
  return image.convertToFormat(
      QImage::Format_Indexed8,
      Qt::ThresholdDither | Qt::ThresholdAlphaDither | Qt::AvoidDither);
}

}  // namespace

QImage WindowIconImage() {
  // The drawing has a dozen flat colours: a palette of exactly those keeps
  // them as drawn.
  const QImage drawn = DrawWindowIcon(32);
  QList<QRgb> colours;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb c = drawn.pixel(x, y);
      if (!colours.contains(c)) colours.append(c);
    }
  }
  if (colours.size() > 256) return ToPalette(drawn);
  return drawn.convertToFormat(QImage::Format_Indexed8, colours, Qt::AvoidDither);
}

QIcon WindowIcon() { return QIcon(QPixmap::fromImage(WindowIconImage())); }

QImage HandPointerImage() {
  // The hand's inside, row by row: each entry is a run [from, to] of white
  // pixels. The black outline is every outside pixel that touches the inside
  // along an edge.
  struct Run { int y, from, to; };
  std::vector<Run> runs;
  for (int y = 1; y <= 15; ++y) runs.push_back({y, 5, 7});    // index finger
  for (int y = 6; y <= 15; ++y) runs.push_back({y, 9, 11});   // middle finger
  for (int y = 7; y <= 15; ++y) runs.push_back({y, 13, 15});  // ring finger
  for (int y = 9; y <= 15; ++y) runs.push_back({y, 17, 18});  // little finger
  runs.push_back({12, 1, 2});  // thumb, joining the palm from the left
  runs.push_back({13, 1, 3});
  runs.push_back({14, 2, 4});
  runs.push_back({15, 3, 4});
  runs.push_back({16, 4, 18});
  for (int y = 17; y <= 21; ++y) runs.push_back({y, 5, 18});  // palm
  runs.push_back({22, 6, 17});
  for (int y = 23; y <= 25; ++y) runs.push_back({y, 7, 16});  // wrist

  bool inside[32][32] = {};
  for (const Run& r : runs)
    for (int x = r.from; x <= r.to; ++x) inside[r.y][x] = true;

  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (inside[y][x]) {
        image.setPixel(x, y, qRgb(255, 255, 255));
        continue;
      }
      const bool edge = (y > 0 && inside[y - 1][x]) || (y < 31 && inside[y + 1][x]) ||
                        (x > 0 && inside[y][x - 1]) || (x < 31 && inside[y][x + 1]);
      if (edge) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

HandForm HandFormFor(QStringView platformName) {
  return platformName == QLatin1String("xcb") ? HandForm::Bitmaps : HandForm::Picture;
}

QCursor HandPointer(HandForm form) {
  const QImage hand = HandPointerImage();
  if (form == HandForm::Picture)
    return QCursor(QPixmap::fromImage(hand), kHandHotX, kHandHotY);
  // A monochrome pointer: bit 1 of the bitmap is black, bit 0 white; bit 1
  // of the mask says that the pixel is drawn at all. Index 1 must be Qt's
  // color1 (black) and index 0 color0 (white) in both pictures: a fresh
  // mono image has them the other way round, and QBitmap::fromImage then
  // inverts every bit, which turns the hand into a black square with a
  // see-through hand in it.
  const QList<QRgb> bitColours = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
  QImage bits(32, 32, QImage::Format_Mono);
  QImage mask(32, 32, QImage::Format_Mono);
  bits.setColorTable(bitColours);
  mask.setColorTable(bitColours);
  bits.fill(0);
  mask.fill(0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = hand.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      mask.setPixel(x, y, 1);
      bits.setPixel(x, y, qRed(c) == 0 ? 1 : 0);
    }
  }
  return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), kHandHotX,
                 kHandHotY);
}

QCursor HandPointer() {
  // Drawn once for all the labels that show it, and kept for the whole
  // program: never destroyed, as that would come after the application
  // object, which its pictures need, is gone. The platform does not change
  // while the program runs.
  static const QCursor* const hand =
      new QCursor(HandPointer(HandFormFor(QGuiApplication::platformName())));
  return *hand;
}

QImage ShotPicture() {
  const QRgb black = qRgb(0x00, 0x00, 0x00);
  const QColor amber(0x6C, 0x49, 0x1B);
  const QColor orange(0xD7, 0x9E, 0x3B);
  const QColor yellow(0xFF, 0xFF, 0x73);
  const auto mix = [](const QColor& a, const QColor& b, double t) {
    return qRgb(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
                static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
                static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
  };

  QImage image(9, 9, QImage::Format_Indexed8);
  QList<QRgb> palette(256, black);
  int used = 1;  // entry 0 is black
  image.setColorTable(palette);
  image.fill(0);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int dx = x - 4;
      const int dy = y - 4;
      const int d2 = dx * dx + dy * dy;
      // Squared distance 25 and more from the centre: the corner pixel and
      // its two neighbours along the edges, three in each corner.
      if (d2 >= 25) continue;
      // The rim (distance 4 and more) is dark amber; inward the glow rises
      // to orange halfway and to pale yellow in the centre.
      const double d = std::sqrt(static_cast<double>(d2));
      QRgb c;
      if (d >= 4) c = amber.rgb();
      else if (d >= 2) c = mix(orange, amber, (d - 2) / 2);
      else c = mix(yellow, orange, d / 2);
      int index = static_cast<int>(
          std::find(palette.begin(), palette.begin() + used, c) - palette.begin());
      if (index == used) {
        palette[used++] = c;
        image.setColor(index, c);
      }
      image.setPixel(x, y, static_cast<uint>(index));
    }
  }
  return image;
}

QImage SpherePlaceholder() {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC0, 0x10, 0x10));
  p.drawEllipse(QRectF(1, 1, 18, 18));
  p.setBrush(QColor(0xFF, 0x70, 0x70));
  p.drawEllipse(QRectF(5, 4, 6, 6));
  return image;
}

QImage FigurePlaceholder(QColor marking) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  const QColor grey(0x50, 0x50, 0x50);
  p.setBrush(grey);
  p.drawEllipse(QRect(15, 3, 10, 10));  // head
  p.drawRect(13, 14, 14, 13);           // body
  p.drawRect(9, 14, 4, 11);             // arms
  p.drawRect(27, 14, 4, 11);
  p.drawRect(14, 27, 5, 10);            // legs
  p.drawRect(21, 27, 5, 10);
  p.setBrush(marking);
  p.drawRect(13, 18, 14, 3);            // a band across the chest
  p.drawRect(17, 6, 6, 3);              // visor
  return image;
}

}  // namespace orbalon::ui
