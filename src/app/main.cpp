// Orbalon: creates the game window, shows it and runs until it is closed.
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <optional>

#include "command_line.h"
#include "read_ahead.h"
#include "screen_scale.h"
#include "ui/caption_frame.h"
#include "ui/orbalon_window.h"
#include "ui/wayland_frame.h"

namespace {

// Qt aborts with a core dump when it finds no display; say so plainly
// instead.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// While the application starts, Qt's talk about its platform plugins is
// held back, and its fatal failure to open any of them (a dead display, an
// unknown QT_QPA_PLATFORM, a plugin that cannot load) becomes a plain
// message and exit status 1 instead of an abort with a core dump. Once the
// window system is open, the held messages are passed on as Qt would have
// written them.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

void SayNoDesktop() {
  QByteArray where;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    if (qEnvironmentVariableIsEmpty(name)) continue;
    if (!where.isEmpty()) where += ", ";
    where += QByteArray(name) + "=\"" + qgetenv(name) + "\"";
  }
  std::fprintf(stderr, "Orbalon cannot open its window: no desktop could be reached (%s).\n",
               where.constData());
  std::fflush(stderr);
}

void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    SayNoDesktop();
    _exit(1);
  }
  const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
  if (type != QtFatalMsg && category.startsWith("qt.qpa.")) {
    heldMessages.append({type, category, text});
    return;
  }
  if (previousHandler) previousHandler(type, context, text);
}

void EndStartupMessages() {
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& m : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
    if (previousHandler) previousHandler(m.type, context, m.text);
    else qt_message_output(m.type, context, m.text);
  }
  heldMessages.clear();
}

}  // namespace

// What happens before the first paint, in order:
//  0. --help and --version are answered, with no window and no display.
//  1. A screen scale Qt cannot show the window at is refused (screen_scale.h).
//     Without a display the game says so and ends; Qt would abort.
//  2. The font configuration is read on a thread (read_ahead.h) while the
//     application object connects to the display, with Qt's talk about its
//     platform plugins held back until it has (see StartupMessages).
//  3. The session bus and the bottom row's fonts are looked up on a thread
//     while the window makes its elements, reads its background and title
//     on a thread of its own, and runs the game's load handler: background,
//     players, title (OrbalonWindow's constructor). On a desktop with a
//     session bus the two read-aheads bring the first paint sooner
//     (bench/tried.md).
//  4. Where a Wayland compositor leaves the frame to the program, the window
//     goes into a frame of the game's own (caption_frame.h).
//  5. show() maps it; the event loop paints it when the window system
//     exposes it. Only after that first paint does the window ask for the
//     focus, begin to load the sound module and make the configuration
//     panel, so that the first paint shares the processor with nothing.
// The game sets nothing in the environment: what the user and the desktop
// chose for Qt, D-Bus and SDL holds.
int main(int argc, char* argv[]) {
  if (const auto status = orbalon::app::AnswerFromCommandLine(argc, argv, stdout, stderr))
    return *status;
  if (const auto refusal = orbalon::app::ScreenScaleRefusal(qgetenv("QT_SCALE_FACTOR").toStdString())) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 1;
  }
  if (!HasDisplay()) {
    std::fputs("Orbalon needs a desktop to show its window: neither DISPLAY nor "
               "WAYLAND_DISPLAY is set.\n",
               stderr);
    return 1;
  }
  const orbalon::ui::WorkAhead fontConfig = orbalon::app::ReadFontConfigAhead();
  previousHandler = qInstallMessageHandler(StartupMessages);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orbalon.Orbalon"));
  QApplication app(argc, argv);
  EndStartupMessages();
  QApplication::setApplicationName(QStringLiteral("Orbalon"));
  const orbalon::ui::WorkAhead desktop = orbalon::app::ReadDesktopAhead();
  orbalon::ui::OrbalonWindow window;
  std::optional<orbalon::ui::CaptionFrame> frame;
  if (orbalon::ui::FrameLeftToProgram()) frame.emplace(window);
  if (frame) frame->show();
  else window.show();
  return QApplication::exec();
}
