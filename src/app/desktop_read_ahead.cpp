/*
 * Warms up Qt's session bus connection and font look-ups on a background thread, which the
 * destructor waits for. The measured rectangles are thrown away.
 */
#include "desktop_read_ahead.h"

#include <QDBusConnection>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <system_error>

#include "ui/window_layout.h"

namespace orbalon::app {

namespace {

// The desktops whose Qt platforms speak to screen readers over the bus.
bool BridgesAccessibility() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

DesktopReadAhead::DesktopReadAhead() {
  const bool bus = BridgesAccessibility();
  // If the system cannot start a thread, reader_ stays empty and the work is skipped.
  try {
    reader_ = std::thread([bus] {
      if (bus) QDBusConnection::sessionBus();
      for (const ui::LabelLayout& label : ui::BottomRowLabels())
        QFontMetrics(ui::LayoutFont(label.points, label.bold))
            .boundingRect(QString::fromUtf8(label.caption));
    });
  } catch (const std::system_error&) {
  }
}

DesktopReadAhead::~DesktopReadAhead() {
  // Destroying a thread that is still joinable would terminate the program.
  if (reader_.joinable()) reader_.join();
}

}  // namespace orbalon::app
