#include "ui/window_timers.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <utility>

namespace orbalon::ui {

namespace {

// Posted to the timers at a tick of Timer1 that gathered others: they run
// once that tick is over.
const QEvent::Type kDeliverGathered = static_cast<QEvent::Type>(QEvent::registerEventType());

// Marks a handler as running for as long as it does.
class Running {
 public:
  explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& flag_;
};

}  // namespace

WindowTimers::WindowTimers(QObject* parent) : QObject(parent) {
  const Element elements[] = {Element::Timer1, Element::PhaserMove, Element::Phaser2Move,
                              Element::GameTimer};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].element = elements[i];
    slots_[i].timer = new QTimer(this);
    slots_[i].timer->setTimerType(Qt::PreciseTimer);
  }
  connect(slots_[0].timer, &QTimer::timeout, this, [this] { OnTimer1(); });
  for (std::size_t i = 1; i < slots_.size(); ++i)
    connect(slots_[i].timer, &QTimer::timeout, this, [this, i] { OnOwnTick(slots_[i]); });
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
  // The countdown starts afresh: a tick still owed from the old one is
  // not delivered.
  Forget(*slot);
  slot->armed = milliseconds > 0;
  if (milliseconds <= 0) slot->timer->stop();
  else slot->timer->start(milliseconds);
  if (slot != &slots_[0]) return;
  // Timer1's next tick moves or goes: the ticks waiting for it run now.
  bool any = false;
  for (std::size_t i = 1; i < slots_.size(); ++i) {
    if (!slots_[i].deferred) continue;
    Gather(slots_[i], -1);
    any = true;
  }
  if (any) PostDelivery();
}

void WindowTimers::Gather(Slot& slot, int order) {
  slot.deferred = false;
  slot.gathered = true;
  slot.order = order;
}

void WindowTimers::Forget(Slot& slot) {
  slot.gathered = false;
  slot.deferred = false;
}

void WindowTimers::StopAll() {
  for (Slot& slot : slots_) {
    slot.timer->stop();
    Forget(slot);
    slot.armed = false;
  }
}

int WindowTimers::GatherMs() const { return std::max(0, slots_[0].timer->interval() / 2); }

void WindowTimers::OnTimer1() {
  Slot& timer1 = slots_[0];
  Deliver(timer1);

  // The others that fall due within reach of this tick, or fell due just
  // before it, run right after it. At the title none runs, and this tick,
  // 100 times a second, asks Qt nothing.
  if (!slots_[1].armed && !slots_[2].armed && !slots_[3].armed) return;
  const int reach = GatherMs();
  bool any = false;
  for (std::size_t i = 1; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.armed) continue;
    if (!slot.timer->isActive()) {  // stopped meanwhile
      slot.deferred = false;
      continue;
    }
    if (slot.running || slot.gathered) continue;
    const int remaining = slot.deferred ? -1 : slot.timer->remainingTime();
    if (remaining > reach) continue;
    Gather(slot, remaining);
    // Restarted, so that it does not also tick on its own before it runs:
    // one already due would otherwise be sent next, in this same pass.
    slot.timer->start();
    any = true;
  }
  if (any) PostDelivery();
}

void WindowTimers::OnOwnTick(Slot& slot) {
  if (slot.running) return;  // never inside its own handler
  const Slot& timer1 = slots_[0];
  if (slot.armed && !slot.gathered && !slot.deferred && timer1.timer->isActive() &&
      !timer1.running && timer1.timer->remainingTime() <= GatherMs()) {
    slot.deferred = true;  // Timer1's tick, a moment away, delivers it
    return;
  }
  // Due on its own, or waited for longer than it should have: now.
  Forget(slot);
  ++alone_;
  Deliver(slot);
}

void WindowTimers::PostDelivery() {
  if (deliveryPosted_) return;
  deliveryPosted_ = true;
  // After Timer1's tick is over, so that inside a gathered tick's handler
  // Timer1 can tick again; at the normal priority, ahead of the repaint
  // that Timer1's tick asked for, which then shows both ticks' moves.
  QCoreApplication::postEvent(this, new QEvent(kDeliverGathered));
}

void WindowTimers::DeliverGathered() {
  deliveryPosted_ = false;
  // Soonest due first; three of them, sorted in place (std::stable_sort
  // would take memory from the heap for it).
  std::array<Slot*, 3> due{&slots_[1], &slots_[2], &slots_[3]};
  for (std::size_t i = 1; i < due.size(); ++i)
    for (std::size_t j = i; j > 0 && due[j]->order < due[j - 1]->order; --j)
      std::swap(due[j], due[j - 1]);
  for (Slot* slot : due) {
    // A handler that ran meanwhile (inside an earlier one of these) may
    // have delivered it, stopped it or started it afresh.
    if (!slot->gathered) continue;
    slot->gathered = false;
    if (!slot->timer->isActive() || slot->running) continue;
    // Its countdown runs from now: should the event loop have been held
    // since the gathering, a tick of its own that fell due meanwhile does
    // not follow this one.
    slot->timer->start();
    ++gathered_;
    Deliver(*slot);
  }
}

void WindowTimers::Deliver(Slot& slot) {
  const Running running(slot.running);
  if (observer_) observer_(slot.element);
  if (slot.handler) slot.handler();
}

bool WindowTimers::event(QEvent* event) {
  if (event->type() != kDeliverGathered) return QObject::event(event);
  DeliverGathered();
  return true;
}

}  // namespace orbalon::ui
