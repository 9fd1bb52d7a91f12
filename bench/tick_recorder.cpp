/*
 * Timestamps timer events and window update requests as they pass through an application-wide
 * event filter, and holds them in memory until the application is about to quit. Watch adds timers
 * to a list, eventFilter looks up the receiver of an event in it, and Note stores the time under
 * the list index. With an empty path no filter is installed and nothing is written.
 */
#include "tick_recorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace orbalon::bench {

TickRecorder::TickRecorder() : path_(qEnvironmentVariable("ORBALON_BENCH_TICKS")) {
  ticks_.reserve(1 << 16);
  if (path_.isEmpty()) return;
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { Write(); });
  // The repaint entry takes index 0 and has no timer, which is why eventFilter searches for timers
  // from index 1.
  watched_.push_back({nullptr, "Repaint"});
  repaints_ = 0;
  // Sees every event of the event thread: the timers' too.
  QCoreApplication::instance()->installEventFilter(this);
}

void TickRecorder::Watch(QTimer* timer, std::string name) {
  if (!timer || path_.isEmpty()) return;
  // The handler captures the index, not a reference, because a later push_back may move the
  // elements.
  const int watch = static_cast<int>(watched_.size());
  watched_.push_back({timer, std::move(name)});
  // Connected after the program's own handlers, so it runs once they have
  // returned.
  connect(timer, &QTimer::timeout, this, [this, watch] { --watched_[watch].handling; });
}

void TickRecorder::Note(int watch) {
  if (watch < 0 || watch >= static_cast<int>(watched_.size())) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  const QTimer* timer = watched_[watch].timer;
  ticks_.push_back({ns, watch, timer ? timer->interval() : 0});
}

bool TickRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) {
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) Note(repaints_);
    return false;
  }
  if (event->type() != QEvent::Timer) return false;
  for (std::size_t watch = 1; watch < watched_.size(); ++watch) {
    Watched& w = watched_[watch];
    if (w.timer != watched) continue;
    // Only the timer's own event makes it time out.
    if (static_cast<QTimerEvent*>(event)->timerId() != w.timer->timerId()) break;
    // A first tick raises handling from 0 to 1 and is noted; one nested inside it goes from 1 to 2
    // and is not.
    if (w.handling++ == 0) Note(static_cast<int>(watch));
    break;
  }
  return false;
}

void TickRecorder::Write() const {
  std::FILE* f = std::fopen(path_.toLocal8Bit().constData(), "w");
  if (!f) return;
  for (const Tick& t : ticks_)
    std::fprintf(f, "%s %lld %d\n", watched_[t.watch].name.c_str(),
                 static_cast<long long>(t.ns), t.interval);
  std::fclose(f);
}

}  // namespace orbalon::bench
