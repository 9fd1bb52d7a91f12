// Writes the game's icon for the desktop's icon theme, in every size the
// theme asks for and as a scalable drawing:
//   orbalon_icon <dir> <name>
// writes <dir>/hicolor/<n>x<n>/apps/<name>.png and
// <dir>/hicolor/scalable/apps/<name>.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "ui/window_icon.h"

namespace {

bool Fail(const QString& path) {
  std::fprintf(stderr, "orbalon_icon: cannot write %s\n", qPrintable(path));
  return false;
}

bool WriteFile(const QString& dir, const QString& name, const QByteArray& bytes) {
  if (!QDir().mkpath(dir)) return Fail(dir);
  QFile file(dir + '/' + name);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    return Fail(file.fileName());
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: orbalon_icon <dir> <name>\n", stderr);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
  const QString name = QString::fromLocal8Bit(argv[2]);
  // Drawn off screen: the build needs no display.
  char platform[] = "-platform";
  char offscreen[] = "offscreen";
  char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
  int qtArgc = 3;
  QGuiApplication app(qtArgc, qtArgv);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString dir = root + QStringLiteral("%1x%1/apps").arg(size);
    if (!QDir().mkpath(dir)) return Fail(dir), 1;
    const QString file = dir + '/' + name + QStringLiteral(".png");
    if (!orbalon::ui::DrawWindowIcon(size).save(file, "PNG")) return Fail(file), 1;
  }
  if (!WriteFile(root + QStringLiteral("scalable/apps"), name + QStringLiteral(".svg"),
                 orbalon::ui::WindowIconSvg().toUtf8())) {
    return 1;
  }
  return 0;
}
