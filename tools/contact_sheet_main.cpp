// orbalon_contact_sheet DATA-DIRECTORY OUTPUT.png: lays out every player
// picture in a grid (one row per family, one column per facing index),
// enlarged samples of the poses, the neutral and sphere pictures, and the
// background, title and result pictures, so that the art can be checked
// at a glance.
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "scene_effects.h"

namespace {

// Pictures are drawn 2 pixels inside their cell, so one 40 pixels wide leaves a 2-pixel margin on
// both sides.
constexpr int kCell = 44;
constexpr int kLabelWidth = 110;
// One column for each facing index from 0 to 60, both ends included.
constexpr int kColumns = 61;

// An unreadable picture is replaced by a small magenta square, so the rest of the sheet is still
// laid out. The flag is set here and not cleared on success, so one failure lasts to the exit
// status.
QImage Load(const QString& dir, const QString& name, bool* missing) {
  QImage image(dir + "/" + name);
  if (image.isNull()) {
    std::fprintf(stderr, "missing or unreadable: %s\n", qPrintable(name));
    *missing = true;
    image = QImage(8, 8, QImage::Format_RGB32);
    image.fill(Qt::magenta);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA-DIRECTORY OUTPUT.png\n", argv[0]);
    return 2;
  }
  // Must come before the application object, which picks its platform when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  orbalon::assets::RegisterFonts();
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool missing = false;

  // The prefix is completed with a three-digit index and ".bmp": "playred-s" with 15 gives
  // "playred-s015.bmp".
  struct Family { const char* label; QString prefix; };
  const Family families[] = {
      {"red standing", "playred"},   {"red walk 1", "playred1-"},   {"red walk 2", "playred2-"},
      {"red firing", "playred-s"},   {"blue standing", "playblue"}, {"blue walk 1", "playblue1-"},
      {"blue walk 2", "playblue2-"}, {"blue firing", "playblue-s"},
  };
  // The bands are stacked from here down: the grid starts at 24 and is 352 high, the enlarged
  // samples start at 396 and the scenes at 566. The sheet comes to 2804 by 1052 pixels.
  const int gridTop = 24;
  const int gridHeight = 8 * kCell;
  const int zoomTop = gridTop + gridHeight + 20;
  const int zoom = 3;
  const int zoomHeight = 40 * zoom + 30;
  const int scenesTop = zoomTop + zoomHeight + 20;
  const int width = kLabelWidth + kColumns * kCell + 10;
  const int height = scenesTop + 456 + 30;

  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(0x30, 0x30, 0x38));
  QPainter p(&sheet);
  p.setPen(QColor(0xe0, 0xe0, 0xe8));
  p.setFont(orbalon::assets::SansFont(11, false));

  for (int c = 0; c < kColumns; ++c)
    p.drawText(QRect(kLabelWidth + c * kCell, 4, kCell, 18), Qt::AlignCenter, QString("%1").arg(c, 3, 10, QChar('0')));
  // The 8 matches the families listed above and the grid height; a new family means changing all
  // three.
  for (int r = 0; r < 8; ++r) {
    const int y = gridTop + r * kCell;
    p.drawText(QRect(4, y, kLabelWidth - 8, kCell), Qt::AlignVCenter | Qt::AlignLeft, families[r].label);
    for (int c = 0; c < kColumns; ++c) {
      const QString name = families[r].prefix + QString("%1").arg(c, 3, 10, QChar('0')) + ".bmp";
      p.drawImage(kLabelWidth + c * kCell + 2, y + 2, Load(dir, name, &missing));
    }
  }

  // Enlarged: each pose facing up and right, for both sides, then the
  // neutral pictures and the spheres.
  int x = 10;
  // Draws at the shared x and then moves it on, so calls run left to right. A picture 40 pixels
  // wide at factor 3 takes 120 pixels plus a gap of 12.
  auto zoomed = [&](const QString& name, const QString& label, int factor) {
    const QImage image = Load(dir, name, &missing);
    p.drawImage(QRect(x, zoomTop + 20, image.width() * factor, image.height() * factor), image);
    p.drawText(QRect(x, zoomTop, image.width() * factor + 20, 18), Qt::AlignLeft, label);
    x += image.width() * factor + 12;
  };
  for (const char* side : {"red", "blue"}) {
    for (const char* index : {"000", "015"}) {
      for (const char* pose : {"", "1-", "2-", "-s"})
        zoomed(QString("play%1%2%3.bmp").arg(side, pose, index), QString("%1%2").arg(pose, index), zoom);
    }
    x += 12;
  }
  zoomed("OrbalonPlayer1.bmp", "Player1", zoom);
  zoomed("OrbalonPlayer2.bmp", "Player2", zoom);
  zoomed("OrbalonSphere1.bmp", "Sphere1", 4);
  zoomed("OrbalonSphere2.bmp", "Sphere2", 4);

  // Back to the left edge, since the enlarged row has moved x along.
  x = 10;
  for (const char* name : {"playfield.bmp", "title.bmp", "winner1.bmp", "winner2.bmp", "nowinner.bmp"}) {
    const QImage image = Load(dir, name, &missing);
    p.drawText(QRect(x, scenesTop, 300, 18), Qt::AlignLeft, name);
    p.drawImage(x, scenesTop + 20, image);
    x += image.width() + 16;
  }
  // The painter must let go of the image before it is saved.
  p.end();

  if (!sheet.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("contact sheet: %s\n", argv[2]);
  // The sheet is written even with gaps in it, but the status still reports them.
  return missing ? 1 : 0;
}
