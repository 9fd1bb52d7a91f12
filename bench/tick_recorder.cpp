#include "tick_recorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>

namespace orbalon::bench {

TickRecorder::TickRecorder() : path_(qEnvironmentVariable("ORBALON_BENCH_TICKS")) {
  ticks_.reserve(1 << 16);
  if (!path_.isEmpty())
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { Write(); });
}

void TickRecorder::Watch(QTimer* timer, std::string name) {
  if (!timer || path_.isEmpty()) return;
  watched_.emplace_back(timer, std::move(name));
  timer->installEventFilter(this);
}

bool TickRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Timer) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    for (std::size_t i = 0; i < watched_.size(); ++i) {
      if (watched_[i].first != watched) continue;
      ticks_.push_back({std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                        static_cast<int>(i), watched_[i].first->interval()});
      break;
    }
  }
  return false;
}

void TickRecorder::Write() const {
  std::FILE* f = std::fopen(path_.toLocal8Bit().constData(), "w");
  if (!f) return;
  for (const Tick& t : ticks_)
    std::fprintf(f, "%s %lld %d\n", watched_[t.watch].second.c_str(),
                 static_cast<long long>(t.ns), t.interval);
  std::fclose(f);
}

}  // namespace orbalon::bench
