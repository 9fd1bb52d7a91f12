#include "ui/window_timers.h"

namespace orbalon::ui {

WindowTimers::WindowTimers(QObject* parent) : QObject(parent) {
  const Element elements[] = {Element::Timer1, Element::PhaserMove, Element::Phaser2Move,
                              Element::GameTimer};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.element = elements[i];
    slot.timer = new QTimer(this);
    // Coarse timers may fire up to 5 % early; the game counts its moves
    // per tick, so an early tick would speed the play up.
    slot.timer->setTimerType(Qt::PreciseTimer);
    connect(slot.timer, &QTimer::timeout, this, [this, &slot] { Deliver(slot); });
  }
}

WindowTimers::Slot* WindowTimers::Find(Element element) {
  for (Slot& slot : slots_)
    if (slot.element == element) return &slot;
  return nullptr;
}

const WindowTimers::Slot* WindowTimers::Find(Element element) const {
  return const_cast<WindowTimers*>(this)->Find(element);
}

QTimer* WindowTimers::Timer(Element element) const {
  const Slot* slot = Find(element);
  return slot ? slot->timer : nullptr;
}

void WindowTimers::SetHandler(Element element, Handler handler) {
  if (Slot* slot = Find(element)) slot->handler = std::move(handler);
}

void WindowTimers::SetInterval(Element element, int milliseconds) {
  Slot* slot = Find(element);
  if (!slot) return;
  if (milliseconds <= 0) slot->timer->stop();
  else slot->timer->start(milliseconds);
}

void WindowTimers::StopAll() {
  for (Slot& slot : slots_) slot.timer->stop();
}

void WindowTimers::Deliver(Slot& slot) {
  // A tick that falls due while its own handler pumps events is dropped,
  // as Qt drops it: no handler runs inside itself.
  if (slot.running) return;
  // Timer1 keeps to its 10 ms beat. The others count their next interval
  // from this tick: a shot that flies on without being set afresh must not
  // make up for a tick that came late with one that comes early.
  if (slot.element != Element::Timer1) slot.timer->start();
  slot.running = true;
  if (slot.handler) slot.handler();
  slot.running = false;
}

}  // namespace orbalon::ui
