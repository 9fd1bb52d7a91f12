// The window's four interval timers: Timer1, GameTimer and the two shots'
// flight timers, each a precise QTimer of its own. Timer1's ticks are due
// every 10 ms from start-up; each of the others is due one interval after
// its timer was started or last ticked. No tick comes before it is due,
// and the ticks that are due when the game pumps events are handled inside
// that pump, in the order in which they fell due.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "game/element.h"

namespace orbalon::ui {

class WindowTimers : public QObject {
 public:
  using Handler = std::function<void()>;

  // All four stopped, their handlers empty.
  explicit WindowTimers(QObject* parent = nullptr);

  // The QTimer behind Timer1, GameTimer, PhaserMove or Phaser2Move;
  // nullptr for any other element.
  QTimer* Timer(Element element) const;

  // Runs for each tick of the timer.
  void SetHandler(Element element, Handler handler);

  // 0 or less stops the timer; any other value starts its countdown
  // afresh with that interval, also when it is running.
  void SetInterval(Element element, int milliseconds);

  // Stops all four.
  void StopAll();

 private:
  struct Slot {
    Element element;
    QTimer* timer = nullptr;
    Handler handler;
    bool running = false;  // its handler is on the stack
  };

  Slot* Find(Element element);
  const Slot* Find(Element element) const;
  void Deliver(Slot& slot);

  std::array<Slot, 4> slots_;
};

}  // namespace orbalon::ui
