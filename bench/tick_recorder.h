// Notes the moment of every tick of a few timers and writes them to a file
// when the application quits: one line per tick, "<name> <ns> <interval>",
// with the steady clock in nanoseconds (CLOCK_MONOTONIC, the clock of
// Python's time.monotonic_ns()) and the interval the timer had when it
// ticked. It also notes, as "Repaint", every repaint asked of a window (an
// update request reaching it; interval 0). The benchmark's programs share
// it, so all pay the same for being watched.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

namespace orbalon::bench {

class TickRecorder : public QObject {
 public:
  // Writes to the file named by ORBALON_BENCH_TICKS; records nothing when
  // it is unset. Made after the application object.
  TickRecorder();

  // Watches `timer` under `name`. The moment is taken when the timer's
  // event arrives, before any handler of its timeout runs (the recorder
  // filters the application's events).
  void Watch(QTimer* timer, std::string name);

  // Notes `timer`'s ticks under `name` only when told (Note), for a timer
  // whose ticks are not all its own events; returns the number to tell.
  int Add(QTimer* timer, std::string name);
  void Note(int watch);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tick {
    std::int64_t ns;
    int watch;
    int interval;
  };
  void Write() const;

  QString path_;
  int repaints_ = -1;
  std::vector<std::pair<const QObject*, int>> watching_;  // timers whose own events count
  std::vector<std::pair<QTimer*, std::string>> watched_;
  std::vector<Tick> ticks_;
};

}  // namespace orbalon::bench
