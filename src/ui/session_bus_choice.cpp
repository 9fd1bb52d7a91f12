#include "ui/session_bus_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace orbalon::ui {

namespace {

bool Exists(const QByteArray& path) {
  struct stat st;
  return ::stat(path.constData(), &st) == 0;
}

bool IsProgram(const QByteArray& path) {
  struct stat st;
  return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.constData(), X_OK) == 0;
}

// Whether the D-Bus library would find dbus-launch: in its own directory,
// then along PATH as execvp searches it (an empty entry is the current
// directory; without PATH, the system's default path).
bool LauncherFound(const char* launcherDir) {
  if (IsProgram(QByteArray(launcherDir) + "/dbus-launch")) return true;
  const QByteArray path =
      qEnvironmentVariableIsSet("PATH") ? qgetenv("PATH") : QByteArrayLiteral("/bin:/usr/bin");
  for (const QByteArray& dir : path.split(':')) {
    if (IsProgram((dir.isEmpty() ? QByteArrayLiteral(".") : dir) + "/dbus-launch")) return true;
  }
  return false;
}

bool SessionBusReachable(const char* launcherDir) {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && Exists(runtimeDir + "/bus")) return true;
  return LauncherFound(launcherDir);
}

}  // namespace

void SkipUnreachableSessionBus(const char* launcherDir) {
  if (!SessionBusReachable(launcherDir))
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

}  // namespace orbalon::ui
