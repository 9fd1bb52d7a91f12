/*
 * Turns Qt's shared-memory images off through the environment, unless the variable already exists.
 */
#include "ui/window_uploads.h"

#include <QByteArray>
#include <QtGlobal>

namespace orbalon::ui {

void SendRepaintsOverTheConnection() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace orbalon::ui
