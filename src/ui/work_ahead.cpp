#include "ui/work_ahead.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QtGlobal>
#include <system_error>

namespace orbalon::ui {

bool MayWorkAhead() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  return !runtime.isEmpty() && stat((runtime + "/bus").constData(), &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

WorkAhead::WorkAhead(std::function<void()> work) {
  if (!MayWorkAhead()) return;
  try {
    thread_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    // No thread to be had: the work is left to whoever needs it.
  }
}

WorkAhead::~WorkAhead() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace orbalon::ui
