// The benchmark's yardstick window: a Qt 6 window that does nothing, of the
// game window's size and kind (a fixed-size tool window), with the game's
// four timers of the same type: one every 10 ms, one every 50 ms and two
// that never run. The do-nothing window and the music floor share it.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <array>

#include "tick_recorder.h"

namespace orbalon::bench {

class DoNothingWindow : public QWidget {
 public:
  DoNothingWindow(int width, int height)
      : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Do-nothing window"));
    setFixedSize(width, height);
    for (QTimer*& timer : timers_) {
      timer = new QTimer(this);
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer, &QTimer::timeout, this, [] {});
    }
    recorder_.Watch(timers_[0], "Timer1");
    recorder_.Watch(timers_[1], "GameTimer");
    timers_[0]->start(10);
    timers_[1]->start(50);
  }

  // Centred on the screen, as the game places its window.
  void ShowCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect s = screen->geometry();
      const QSize outer = frameGeometry().size();
      move(s.left() + (s.width() - outer.width()) / 2,
           s.top() + (s.height() - outer.height()) / 2);
    }
    show();
  }

 protected:
  // The timers: 0 every 10 ms, 1 every 50 ms, 2 and 3 never run.
  QTimer* Timer(int i) const { return timers_[i]; }

  // A tool window on its own does not end the application when it closes;
  // the game's window quits, and so does this one.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    QCoreApplication::quit();
  }

 private:
  std::array<QTimer*, 4> timers_{};
  TickRecorder recorder_;
};

}  // namespace orbalon::bench
