// Orbalon: creates the game window, shows it and runs until it is closed.
#include <QApplication>

#include "ui/orbalon_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orbalon"));
  orbalon::ui::OrbalonWindow window;
  window.show();
  return QApplication::exec();
}
