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
  if (Add(timer, std::move(name)) >= 0) timer->installEventFilter(this);
}

int TickRecorder::Add(QTimer* timer, std::string name) {
  if (!timer || path_.isEmpty()) return -1;
  watched_.emplace_back(timer, std::move(name));
  return static_cast<int>(watched_.size()) - 1;
}

void TickRecorder::Note(int watch) {
  if (watch < 0 || watch >= static_cast<int>(watched_.size())) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  ticks_.push_back({ns, watch, watched_[watch].first->interval()});
}

bool TickRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Timer) return false;
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    if (watched_[i].first != watched) continue;
    Note(static_cast<int>(i));
    break;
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
