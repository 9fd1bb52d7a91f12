// The window's four interval timers: Timer1, GameTimer and the two shots'
// flight timers. Each is a QTimer of its own, started, stopped and read as
// any QTimer; what this adds is when the ticks of the three others are
// delivered.
//
// Timer1 ticks every 10 ms from start-up. A round in play runs GameTimer
// and, while a shot flies, a flight timer besides. On their own their
// ticks would wake the program between two of Timer1's, and each wake-up
// costs processor time of its own (the sleep, the wake-up and the event
// loop's round around it: some tens of microseconds), besides a repaint of
// its own for the sprites it moves. So a tick of the others that falls due
// within half of Timer1's interval of a tick of Timer1, before or after
// it, is delivered right after that tick, in the same wake-up, and its
// timer's countdown goes on from there. A tick thus comes at most 5 ms
// before its time, and no more than 5 ms after Timer1's tick nearest to
// it. The countdown that a tick's handler sets afresh then ends next to a
// later tick of Timer1 again, so the timer stays in step with Timer1 at the
// interval it was given. Timer1 itself ticks as it would alone.
//
// As with a QTimer's own ticks, a tick never runs inside its own timer's
// handler: one that falls due while the handler is still running (pumping
// events) is dropped. And a gathered tick runs once Timer1's tick is over,
// so that Timer1 goes on ticking while the handler pumps events.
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
  // afresh with that interval, also when it is running. A tick that was
  // about to be delivered is not.
  void SetInterval(Element element, int milliseconds);

  // Stops all four; nothing more is delivered until one is started again.
  void StopAll();

  // Called with each tick, Timer1's included, just before its handler.
  void SetTickObserver(std::function<void(Element)> observer) { observer_ = std::move(observer); }

  // Ticks of the three others delivered together with one of Timer1's,
  // and on their own, so far.
  long Gathered() const { return gathered_; }
  long Alone() const { return alone_; }

 protected:
  bool event(QEvent* event) override;

 private:
  struct Slot {
    Element element;
    QTimer* timer = nullptr;
    Handler handler;
    bool armed = false;     // started here and not stopped here since
    bool running = false;   // its handler is on the stack
    bool gathered = false;  // to be delivered after Timer1's tick
    bool deferred = false;  // fell due just before Timer1's next tick
    int order = 0;          // when gathered: how soon it fell due
  };

  Slot* Find(Element element);
  const Slot* Find(Element element) const;
  void OnTimer1();
  void OnOwnTick(Slot& slot);
  void Gather(Slot& slot, int order);
  // Drops the tick the slot owes, gathered or waiting for Timer1's.
  void Forget(Slot& slot);
  void PostDelivery();
  void DeliverGathered();
  void Deliver(Slot& slot);
  int GatherMs() const;

  std::array<Slot, 4> slots_;  // Timer1 first
  std::function<void(Element)> observer_;
  bool deliveryPosted_ = false;
  long gathered_ = 0;
  long alone_ = 0;
};

}  // namespace orbalon::ui
