#include "read_ahead.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

#include "ui/window_layout.h"

namespace orbalon::app {

namespace {

// The desktops whose Qt platforms speak to screen readers over the bus.
bool BridgesAccessibility() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// A session bus that is there to be reached: named by its address, or the
// desktop's socket in the runtime folder. Without one, the D-Bus library
// forks the game to run dbus-launch, which is left to Qt's own request on
// the event thread rather than made while other start-up threads run.
bool SessionBusAtHand() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  return !runtime.isEmpty() && stat((runtime + "/bus").constData(), &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

}  // namespace

ui::WorkAhead ReadFontConfigAhead() {
  return ui::WorkAhead([] { FcInit(); });
}

ui::WorkAhead ReadDesktopAhead() {
  const bool bus = BridgesAccessibility() && SessionBusAtHand();
  return ui::WorkAhead([bus] {
    if (bus) QDBusConnection::sessionBus();
    for (const ui::LabelLayout& label : ui::BottomRowLabels())
      QFontMetrics(ui::LayoutFont(label.points, label.bold))
          .boundingRect(QString::fromUtf8(label.caption));
  });
}

}  // namespace orbalon::app
