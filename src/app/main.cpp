// Orbalon: creates the game window, shows it and runs until it is closed.
#include <QApplication>
#include <cstdio>

#include "ui/orbalon_window.h"

namespace {
// Qt aborts with a core dump when it finds no display; say so plainly
// instead.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("Orbalon needs a desktop to show its window: neither DISPLAY nor "
               "WAYLAND_DISPLAY is set.\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orbalon"));
  orbalon::ui::OrbalonWindow window;
  window.show();
  return QApplication::exec();
}
