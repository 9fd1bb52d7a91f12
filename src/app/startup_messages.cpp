/*
 * Holds back Qt's platform-plugin messages during start-up and turns a fatal plugin failure into
 * one plain line. The constructor installs HoldMessages, which queues non-fatal qt.qpa.* messages
 * and forwards the others; Release() restores the former handler, then replays the queue in order.
 */
#include "startup_messages.h"

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace orbalon::app {

namespace {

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
    // Unset and empty variables are both left out, so DISPLAY set to :0 alone gives
    // (DISPLAY=":0").
    if (qEnvironmentVariableIsEmpty(name)) continue;
    if (!where.isEmpty()) where += ", ";
    where += QByteArray(name) + "=\"" + qgetenv(name) + "\"";
  }
  std::fprintf(stderr, "Orbalon cannot open its window: no desktop could be reached (%s).\n",
               where.constData());
  std::fflush(stderr);
}

void HoldMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    SayNoDesktop();
    // Returning would let Qt abort; _exit runs no static destructors or atexit handlers.
    _exit(1);
  }
  const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
  if (type != QtFatalMsg && category.startsWith("qt.qpa.")) {
    heldMessages.append({type, category, text});
    return;
  }
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The handler's state is file-wide, so only one object may live at a time.
PlatformMessages::PlatformMessages() { previousHandler = qInstallMessageHandler(HoldMessages); }

void PlatformMessages::Release() {
  if (!holding_) return;
  holding_ = false;
  // Restored before the replay, so nothing logged meanwhile is appended to the list being walked.
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& m : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
    if (previousHandler) previousHandler(m.type, context, m.text);
    else qt_message_output(m.type, context, m.text);
  }
  heldMessages.clear();
}

}  // namespace orbalon::app
