// The window's timers: never a tick before its interval, the ticks that
// fell due handled in the order in which they did, none inside its own
// handler, and none after its timer was stopped or started afresh.
#include "ui/window_timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace orbalon::ui {
namespace {

constexpr int kTimer1Ms = 10;

class WindowTimersTest : public ::testing::Test {
 protected:
  WindowTimersTest() { clock_.start(); }

  double NowMs() const { return clock_.nsecsElapsed() / 1e6; }

  // Runs the event loop, sleeping between events as the window's does,
  // until `done` or `ms` have passed.
  template <typename Done>
  static void PumpUntil(Done done, int ms) {
    QElapsedTimer waited;
    waited.start();
    QTimer guard;  // wakes the last wait
    guard.setSingleShot(true);
    guard.setTimerType(Qt::PreciseTimer);
    guard.start(ms);
    while (!done() && waited.elapsed() < ms)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

  WindowTimers timers_;
  QElapsedTimer clock_;
};

// The game tick and a shot in flight set their own countdown afresh at
// each tick, a few milliseconds after a tick of Timer1.
TEST_F(WindowTimersTest, ATimerSetAfreshTicksNoSoonerThanItsInterval) {
  for (int offsetMs = 1; offsetMs <= 5; ++offsetMs) {
    SCOPED_TRACE(offsetMs);
    WindowTimers timers;
    constexpr int kIntervalMs = 50;
    constexpr int kTicks = 4;
    double armedAt = 0;
    std::vector<double> sinceArmed;
    int timer1Ticks = 0;
    const auto arm = [&] {
      armedAt = NowMs();
      timers.SetInterval(Element::GameTimer, kIntervalMs);
    };
    timers.SetHandler(Element::Timer1, [&] {
      if (++timer1Ticks != 2) return;
      QTest::qSleep(offsetMs);
      arm();
    });
    timers.SetHandler(Element::GameTimer, [&] {
      sinceArmed.push_back(NowMs() - armedAt);
      if (static_cast<int>(sinceArmed.size()) == kTicks) timers.SetInterval(Element::GameTimer, 0);
      else arm();
    });
    timers.SetInterval(Element::Timer1, kTimer1Ms);
    PumpUntil([&] { return static_cast<int>(sinceArmed.size()) == kTicks; }, 20000);

    ASSERT_EQ(static_cast<int>(sinceArmed.size()), kTicks);
    for (std::size_t i = 0; i < sinceArmed.size(); ++i)
      EXPECT_GE(sinceArmed[i], kIntervalMs) << "tick " << i;
    EXPECT_GT(timer1Ticks, kTicks * kIntervalMs / kTimer1Ms / 2);  // Timer1 ticked on
  }
}

// A hidden shot flies on with its interval unchanged: no handler sets its
// countdown afresh. A tick that came late, held up by another handler,
// is not followed by one that comes early to make up for it.
TEST_F(WindowTimersTest, ATimerLeftRunningTicksNoSoonerThanItsIntervalAfterALateTick) {
  constexpr int kIntervalMs = 20;
  constexpr int kTicks = 30;
  // Timer1's handler keeps the loop busy for 4 of every 10 ms.
  timers_.SetHandler(Element::Timer1, [] { QTest::qSleep(4); });
  std::vector<double> ticks;
  timers_.SetHandler(Element::PhaserMove, [&] { ticks.push_back(NowMs()); });
  timers_.SetInterval(Element::Timer1, kTimer1Ms);
  timers_.SetInterval(Element::PhaserMove, kIntervalMs);
  PumpUntil([&] { return static_cast<int>(ticks.size()) >= kTicks; }, 20000);

  ASSERT_GE(static_cast<int>(ticks.size()), kTicks);
  // The countdown starts afresh a moment before the handler notes the
  // time, hence the few microseconds allowed.
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_GE(ticks[i] - ticks[i - 1], kIntervalMs - 0.05) << "tick " << i;
}

// Inside a handler that holds the loop, several timers fall due; the next
// pass of the loop runs each once, soonest due first, whatever the order
// in which they were set.
TEST_F(WindowTimersTest, TicksDueTogetherRunInTheOrderTheyFellDue) {
  std::vector<Element> order;
  for (Element e : {Element::PhaserMove, Element::Phaser2Move, Element::GameTimer})
    timers_.SetHandler(e, [&, e] {
      order.push_back(e);
      timers_.SetInterval(e, 0);
    });
  timers_.SetInterval(Element::GameTimer, 9);
  timers_.SetInterval(Element::Phaser2Move, 3);
  timers_.SetInterval(Element::PhaserMove, 6);
  QTest::qSleep(20);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  EXPECT_EQ(order,
            (std::vector<Element>{Element::Phaser2Move, Element::PhaserMove, Element::GameTimer}));
}

// GameTimer's handler may pump events (the computer turning to fire).
TEST_F(WindowTimersTest, Timer1TicksInsideAPumpingHandlerAndNoTickNestsInItsOwn) {
  int timer1Ticks = 0;
  timers_.SetHandler(Element::Timer1, [&] { ++timer1Ticks; });
  int depth = 0;
  int deepest = 0;
  std::vector<int> timer1Inside;
  timers_.SetHandler(Element::GameTimer, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    const int before = timer1Ticks;
    // Longer than GameTimer's own interval: its next tick falls due meanwhile.
    PumpUntil([] { return false; }, 80);
    timer1Inside.push_back(timer1Ticks - before);
    timers_.SetInterval(Element::GameTimer, 30);
    --depth;
  });
  timers_.SetInterval(Element::Timer1, kTimer1Ms);
  timers_.SetInterval(Element::GameTimer, 30);
  PumpUntil([&] { return timer1Inside.size() >= 4; }, 20000);

  ASSERT_GE(timer1Inside.size(), 4u);
  EXPECT_EQ(deepest, 1);
  for (int ticks : timer1Inside) EXPECT_GT(ticks, 0);
}

// Two shots due in the same pass of the loop: the first one's handler
// stops or restarts the second before the second's tick has run.
TEST_F(WindowTimersTest, ATickDueIsNotDeliveredOnceItsTimerIsStoppedOrSetAfresh) {
  struct Case {
    const char* name;
    int secondSetTo;  // by the first one's handler
  };
  for (const Case& c : {Case{"stopped", 0}, Case{"set afresh", 60}}) {
    SCOPED_TRACE(c.name);
    WindowTimers timers;
    double secondSetAt = 0;
    std::vector<double> secondRuns;
    timers.SetHandler(Element::PhaserMove, [&] {
      timers.SetInterval(Element::PhaserMove, 0);
      secondSetAt = NowMs();
      timers.SetInterval(Element::Phaser2Move, c.secondSetTo);
    });
    timers.SetHandler(Element::Phaser2Move, [&] {
      secondRuns.push_back(NowMs() - secondSetAt);
      timers.SetInterval(Element::Phaser2Move, 0);
    });
    timers.SetInterval(Element::PhaserMove, 2);
    timers.SetInterval(Element::Phaser2Move, 4);
    QTest::qSleep(10);  // both are due now
    if (c.secondSetTo == 0) {
      PumpUntil([] { return false; }, 100);
      EXPECT_TRUE(secondRuns.empty());
    } else {
      PumpUntil([&] { return !secondRuns.empty(); }, 5000);
      ASSERT_EQ(secondRuns.size(), 1u);
      EXPECT_GE(secondRuns[0], c.secondSetTo);
    }
  }
}

TEST_F(WindowTimersTest, StoppingAllEndsEveryTick) {
  int ticks = 0;
  for (Element e :
       {Element::Timer1, Element::PhaserMove, Element::Phaser2Move, Element::GameTimer}) {
    timers_.SetHandler(e, [&] { ++ticks; });
    timers_.SetInterval(e, e == Element::Timer1 ? kTimer1Ms : 20);
  }
  PumpUntil([&] { return ticks >= 10; }, 5000);
  ASSERT_GE(ticks, 10);
  timers_.StopAll();
  const int stoppedAt = ticks;
  QTest::qWait(60);
  EXPECT_EQ(ticks, stoppedAt);
  for (Element e :
       {Element::Timer1, Element::PhaserMove, Element::Phaser2Move, Element::GameTimer})
    EXPECT_FALSE(timers_.Timer(e)->isActive());
  EXPECT_EQ(timers_.Timer(Element::Sphere), nullptr);
}

}  // namespace
}  // namespace orbalon::ui
