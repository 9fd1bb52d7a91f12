// The timers and the event pump of the real window.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

using EventPumpTest = WindowTest;

TEST_F(EventPumpTest, ANonZeroIntervalRestartsTheCountdownAndZeroStops) {
  Open();
  QTimer* timer = W().Timer(Element::PhaserMove);
  W().SetInterval(Element::PhaserMove, 500);
  QTest::qWait(300);
  ASSERT_TRUE(timer->isActive());
  EXPECT_LE(timer->remainingTime(), 200);
  W().SetInterval(Element::PhaserMove, 500);  // running already: starts afresh
  EXPECT_GT(timer->remainingTime(), 300);
  W().SetInterval(Element::PhaserMove, 0);
  EXPECT_FALSE(timer->isActive());
}

TEST_F(EventPumpTest, PumpHandlesWhatIsPendingAndReturns) {
  Open();
  int ran = 0;
  QTimer::singleShot(0, window_.get(), [&] { ++ran; });
  QMetaObject::invokeMethod(window_.get(), [&] { ++ran; }, Qt::QueuedConnection);
  W().PumpEvents();
  EXPECT_EQ(ran, 2);
}

// New Game's pump and a launch's turning frames pump once: the ticks that
// are due then, Timer1's among them, all run inside that one pass.
TEST_F(EventPumpTest, OnePumpRunsEveryTickThatIsDue) {
  Open();
  std::vector<Element> ran;
  for (Element e : {Element::Timer1, Element::PhaserMove, Element::Phaser2Move})
    W().Timers().SetHandler(e, [&, e] { ran.push_back(e); });
  W().SetInterval(Element::Phaser2Move, 20);
  W().SetInterval(Element::PhaserMove, 15);
  QTest::qSleep(30);  // Timer1's tick and both shots' are due
  W().PumpEvents();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), Element::Timer1), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), Element::PhaserMove), 1);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), Element::Phaser2Move), 1);
  const auto first = std::find(ran.begin(), ran.end(), Element::PhaserMove);
  EXPECT_LT(first, std::find(ran.begin(), ran.end(), Element::Phaser2Move));
}

TEST_F(EventPumpTest, WaitLastsAtLeastItsTimeAndHandlesEventsMeanwhile) {
  Open();
  bool ran = false;
  QTimer::singleShot(10, window_.get(), [&] { ran = true; });
  QElapsedTimer clock;
  clock.start();
  W().Game().Wait(60);
  EXPECT_GE(clock.elapsed(), 59);
  EXPECT_TRUE(ran);

  // With no timer ticking at all it still comes to its end.
  W().SetInterval(Element::Timer1, 0);
  clock.restart();
  W().Game().Wait(40);
  EXPECT_GE(clock.elapsed(), 39);
}

}  // namespace
}  // namespace orbalon::ui::test
