// The window's timers: ticks of the others gathered with Timer1's, never
// early by more than half of Timer1's interval, never inside their own
// handler, and never after their timer was stopped or started afresh.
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

// A shot's flight timer as the game runs it: each tick starts the next
// countdown afresh.
TEST_F(WindowTimersTest, ATimerSetAfreshEachTickKeepsItsIntervalAndJoinsTimer1) {
  struct Case {
    const char* name;
    bool timer1Runs;
  };
  for (const Case& c : {Case{"with Timer1", true}, Case{"without Timer1", false}}) {
    SCOPED_TRACE(c.name);
    WindowTimers timers;
    int timer1Ticks = 0;
    timers.SetHandler(Element::Timer1, [&] { ++timer1Ticks; });
    constexpr int kIntervalMs = 20;
    constexpr int kTicks = 25;
    double armedAt = 0;
    std::vector<double> sinceArmed;
    timers.SetHandler(Element::PhaserMove, [&] {
      sinceArmed.push_back(NowMs() - armedAt);
      if (static_cast<int>(sinceArmed.size()) == kTicks) {
        timers.SetInterval(Element::PhaserMove, 0);
        return;
      }
      armedAt = NowMs();
      timers.SetInterval(Element::PhaserMove, kIntervalMs);
    });
    if (c.timer1Runs) timers.SetInterval(Element::Timer1, kTimer1Ms);
    armedAt = NowMs();
    timers.SetInterval(Element::PhaserMove, kIntervalMs);
    PumpUntil([&] { return static_cast<int>(sinceArmed.size()) == kTicks; }, 20000);

    ASSERT_EQ(static_cast<int>(sinceArmed.size()), kTicks);
    // Never more than half of Timer1's interval early; without Timer1,
    // never early at all.
    const double earliest = kIntervalMs - (c.timer1Runs ? kTimer1Ms / 2 : 0);
    for (std::size_t i = 0; i < sinceArmed.size(); ++i)
      EXPECT_GE(sinceArmed[i], earliest) << "tick " << i;
    if (c.timer1Runs) {
      // Once in step with Timer1, it stays there: on a calm machine all
      // but the first come with a tick of Timer1, which goes on ticking.
      EXPECT_GE(timers.Gathered(), kTicks / 2);
      EXPECT_GT(timer1Ticks, kTicks);
    } else {
      EXPECT_EQ(timers.Gathered(), 0);
      EXPECT_EQ(timers.Alone(), kTicks);
      EXPECT_EQ(timer1Ticks, 0);
    }
  }
}

// GameTimer's handler may pump events (the computer turning to fire).
TEST_F(WindowTimersTest, Timer1TicksInsideAGatheredHandlerAndNoTickNestsInItsOwn) {
  int timer1Ticks = 0;
  timers_.SetHandler(Element::Timer1, [&] { ++timer1Ticks; });
  int depth = 0;
  int deepest = 0;
  int runs = 0;
  long gatheredSoFar = 0;
  std::vector<int> timer1InsideGathered;
  timers_.SetHandler(Element::GameTimer, [&] {
    ++runs;
    ++depth;
    deepest = std::max(deepest, depth);
    const bool gathered = timers_.Gathered() > gatheredSoFar;
    const int before = timer1Ticks;
    // Longer than GameTimer's own interval: its next tick falls due meanwhile.
    PumpUntil([] { return false; }, 80);
    if (gathered) timer1InsideGathered.push_back(timer1Ticks - before);
    gatheredSoFar = timers_.Gathered();
    timers_.SetInterval(Element::GameTimer, 30);
    --depth;
  });
  timers_.SetInterval(Element::Timer1, kTimer1Ms);
  timers_.SetInterval(Element::GameTimer, 30);
  PumpUntil([&] { return runs >= 6; }, 20000);

  ASSERT_GE(runs, 6);
  EXPECT_EQ(deepest, 1);
  ASSERT_FALSE(timer1InsideGathered.empty());
  for (int ticks : timer1InsideGathered) EXPECT_GT(ticks, 0);
}

// Two shots gathered at the same tick of Timer1: the first one's handler
// stops or restarts the second before the second's tick has run.
TEST_F(WindowTimersTest, AGatheredTickIsNotDeliveredOnceItsTimerIsStoppedOrSetAfresh) {
  struct Case {
    const char* name;
    int secondSetTo;  // by the first one's handler
  };
  for (const Case& c : {Case{"stopped", 0}, Case{"set afresh", 200}}) {
    SCOPED_TRACE(c.name);
    WindowTimers timers;
    bool armNow = false;
    timers.SetHandler(Element::Timer1, [&] {
      if (!armNow) return;
      armNow = false;
      // Both fall due together, just after a later tick of Timer1.
      timers.SetInterval(Element::PhaserMove, 20);
      timers.SetInterval(Element::Phaser2Move, 20);
    });
    int firstRuns = 0;
    long gatheredBefore = 0;
    bool pairGathered = false;
    double secondSetAt = 0;
    std::vector<double> secondRuns;
    timers.SetHandler(Element::PhaserMove, [&] {
      ++firstRuns;
      pairGathered = timers.Gathered() > gatheredBefore;
      timers.SetInterval(Element::PhaserMove, 0);
      secondSetAt = NowMs();
      timers.SetInterval(Element::Phaser2Move, c.secondSetTo);
    });
    timers.SetHandler(Element::Phaser2Move, [&] {
      secondRuns.push_back(NowMs() - secondSetAt);
      timers.SetInterval(Element::Phaser2Move, 0);
    });
    timers.SetInterval(Element::Timer1, kTimer1Ms);

    // On a busy machine a pair may miss the tick it was meant for; the
    // test goes on until one pair has been gathered.
    for (int attempt = 0; attempt < 50 && !pairGathered; ++attempt) {
      const int runsBefore = firstRuns;
      gatheredBefore = timers.Gathered();
      secondRuns.clear();
      armNow = true;
      PumpUntil([&] { return firstRuns > runsBefore; }, 5000);
      if (c.secondSetTo == 0) {
        PumpUntil([] { return false; }, 100);
        EXPECT_TRUE(secondRuns.empty());
      } else {
        PumpUntil([&] { return !secondRuns.empty(); }, c.secondSetTo + 5000);
        ASSERT_EQ(secondRuns.size(), 1u);
        EXPECT_GE(secondRuns[0], c.secondSetTo - kTimer1Ms / 2);
      }
    }
    EXPECT_TRUE(pairGathered);
  }
}

// A hidden shot flies on with its interval unchanged: no handler sets its
// countdown afresh. Should the event loop be held between the tick of
// Timer1 that gathered it and its delivery, it still ticks once, not twice.
TEST_F(WindowTimersTest, AGatheredTickHeldUpRunsOnceAndCountsOnFromThen) {
  constexpr int kIntervalMs = 20;
  bool held = false;
  double heldUntil = 0;
  timers_.SetHandler(Element::Timer1, [&] {
    QTimer* shot = timers_.Timer(Element::PhaserMove);
    if (held || !shot->isActive() || shot->remainingTime() > kTimer1Ms / 2) return;
    held = true;
    // Runs before the gathered tick, as it is posted first.
    QMetaObject::invokeMethod(
        &timers_,
        [&] {
          QTest::qSleep(3 * kIntervalMs);
          heldUntil = NowMs();
        },
        Qt::QueuedConnection);
  });
  std::vector<double> ticks;
  timers_.SetHandler(Element::PhaserMove, [&] { ticks.push_back(NowMs()); });
  timers_.SetInterval(Element::Timer1, kTimer1Ms);
  timers_.SetInterval(Element::PhaserMove, kIntervalMs);
  const auto heldTick = [&] {
    return std::find_if(ticks.begin(), ticks.end(), [&](double t) { return t >= heldUntil; });
  };
  PumpUntil([&] { return heldUntil > 0 && ticks.end() - heldTick() >= 2; }, 20000);

  // The held tick, then the next one a whole countdown later (give or
  // take the 5 ms of a gathered tick), not at once.
  ASSERT_GT(heldUntil, 0);
  ASSERT_GE(ticks.end() - heldTick(), 2);
  const auto it = heldTick();
  EXPECT_GE(*(it + 1) - *it, kIntervalMs - kTimer1Ms / 2);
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
