#include "read_ahead.h"

#include <fontconfig/fontconfig.h>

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

}  // namespace

ui::WorkAhead ReadFontConfigAhead() {
  return ui::WorkAhead([] { FcInit(); });
}

ui::WorkAhead ReadDesktopAhead() {
  // Only where a bus is at hand (work_ahead.h): none is launched from here.
  const bool bus = BridgesAccessibility();
  return ui::WorkAhead([bus] {
    if (bus) QDBusConnection::sessionBus();
    for (const ui::LabelLayout& label : ui::BottomRowLabels())
      QFontMetrics(ui::LayoutFont(label.points, label.bold))
          .boundingRect(QString::fromUtf8(label.caption));
  });
}

}  // namespace orbalon::app
