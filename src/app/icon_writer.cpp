// Writes the window's icon as a PNG file, for the desktop entry of an
// installed game: orbalon_icon <file.png>
#include <QGuiApplication>
#include <cstdio>

#include "ui/builtin_pictures.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: orbalon_icon <file.png>\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!orbalon::ui::WindowIconImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "orbalon_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
