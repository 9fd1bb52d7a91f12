/*
 * Writes QT_NO_GLIB into the process's own environment, where Qt looks for it.
 */
#include "ui/event_loop_choice.h"

#include <QByteArray>
#include <QtGlobal>

namespace orbalon::ui {

void UseQtsOwnEventLoop() {
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

}  // namespace orbalon::ui
