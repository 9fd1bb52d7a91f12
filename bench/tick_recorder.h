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
  // filters the application's events). A tick that comes while the
  // timer's last one is still being handled (inside an event pump) is not
  // counted: the game's window drops it.
  void Watch(QTimer* timer, std::string name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Watched {
    QTimer* timer;
    std::string name;
    int handling = 0;  // its ticks whose timeout is still being handled
  };
  struct Tick {
    std::int64_t ns;
    int watch;
    int interval;
  };
  void Note(int watch);
  void Write() const;

  QString path_;
  int repaints_ = -1;
  std::vector<Watched> watched_;
  std::vector<Tick> ticks_;
};

}  // namespace orbalon::bench
