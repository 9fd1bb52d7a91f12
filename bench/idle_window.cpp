// The benchmark's yardstick: a Qt 6 window that does nothing, of the game
// window's size and kind (a fixed-size tool window), with the game's four
// timers of the same type: one every 10 ms, one every 50 ms and two that
// never run. Usage: bench_idle_window WIDTH HEIGHT
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>

#include "tick_recorder.h"

namespace {

class DoNothingWindow : public QWidget {
 public:
  DoNothingWindow()
      : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint) {}

 protected:
  // A tool window on its own does not end the application when it closes;
  // the game's window quits, and so does this one.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    QCoreApplication::quit();
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int width = argc > 1 ? std::atoi(argv[1]) : 520;
  const int height = argc > 2 ? std::atoi(argv[2]) : 456;

  DoNothingWindow window;
  window.setWindowTitle(QStringLiteral("Do-nothing window"));
  window.setFixedSize(width, height);

  std::array<QTimer*, 4> timers{};
  for (QTimer*& timer : timers) {
    timer = new QTimer(&window);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &window, [] {});
  }
  orbalon::bench::TickRecorder recorder;
  recorder.Watch(timers[0], "Timer1");
  recorder.Watch(timers[1], "GameTimer");
  timers[0]->start(10);
  timers[1]->start(50);

  // Centred on the screen, as the game places its window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(s.left() + (s.width() - outer.width()) / 2,
                s.top() + (s.height() - outer.height()) / 2);
  }
  window.show();
  return QApplication::exec();
}
