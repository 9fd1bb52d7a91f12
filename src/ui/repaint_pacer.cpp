#include "ui/repaint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace orbalon::ui {

RepaintPacer::RepaintPacer(QWidget* window, int gapMs)
    : QObject(window), window_(window), gapMs_(gapMs) {
  later_.setSingleShot(true);
  later_.setTimerType(Qt::PreciseTimer);
  connect(&later_, &QTimer::timeout, this, [this] {
    // Qt repaints everything that is dirty by then in one go.
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  });
  window_->installEventFilter(this);
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
  if (later_.isActive()) return true;  // the held-back repaint will do it
  if (pumping_ > 0 && sinceRepaint_.isValid()) {
    const qint64 elapsed = sinceRepaint_.elapsed();
    if (elapsed < gapMs_) {
      ++held_;
      later_.start(static_cast<int>(gapMs_ - elapsed));
      return true;
    }
  }
  sinceRepaint_.start();
  return false;  // the window repaints now
}

}  // namespace orbalon::ui
