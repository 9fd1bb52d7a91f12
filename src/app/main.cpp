// Orbalon: answers its command line, opens the application, shows the game
// window and runs until the window is closed.
#include <QApplication>
#include <cstdio>
#include <optional>

#include "command_line.h"
#include "read_ahead.h"
#include "screen_scale.h"
#include "startup_messages.h"
#include "ui/caption_frame.h"
#include "ui/orbalon_window.h"
#include "ui/wayland_frame.h"

int main(int argc, char* argv[]) {
  using namespace orbalon;
  // --help and --version need no display.
  if (const auto status = app::AnswerFromCommandLine(argc, argv, stdout, stderr)) return *status;
  if (const auto refusal = app::ScreenScaleRefusal(qgetenv("QT_SCALE_FACTOR").toStdString())) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 1;
  }
  if (!app::HasDisplay()) {
    std::fputs("Orbalon needs a desktop to show its window: neither DISPLAY nor "
               "WAYLAND_DISPLAY is set.\n",
               stderr);
    return 1;
  }

  // Read on threads while the event thread connects to the display and makes
  // the window (read_ahead.h).
  const ui::WorkAhead fontConfig = app::ReadFontConfigAhead();
  app::PlatformMessages platformMessages;
  QGuiApplication::setDesktopFileName(QStringLiteral(ORBALON_APP_ID));
  QApplication application(argc, argv);
  platformMessages.Release();
  QApplication::setApplicationName(QStringLiteral("Orbalon"));
  const ui::WorkAhead desktop = app::ReadDesktopAhead();

  ui::OrbalonWindow window;
  // Where a Wayland compositor leaves the frame to the program, the window
  // goes into a frame of the game's own.
  std::optional<ui::CaptionFrame> frame;
  if (ui::FrameLeftToProgram()) frame.emplace(window);
  if (frame) frame->show();
  else window.show();
  return QApplication::exec();
}
