// The fake window's clock and timers, on which every game test relies.
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

TEST_F(GameTest, FakeTimersRestartWhenSetAndTickPeriodically) {
  fake.SetInterval(Element::PhaserMove, 20);
  fake.RunFor(15);
  fake.SetInterval(Element::PhaserMove, 20);  // restarts the countdown
  const std::uint64_t restarted = fake.Now();
  s.PhaserDir = 90, s.PhaserX = 100, s.PhaserY = 100, s.SphereX = 300, s.SphereY = 10;
  ASSERT_TRUE(fake.RunUntilTrue([&] { return s.PhaserX != 100; }, 100));
  EXPECT_EQ(fake.Now() - restarted, 20u);
  fake.SetInterval(Element::PhaserMove, 0);
  const double x = s.PhaserX;
  fake.RunFor(200);
  EXPECT_EQ(s.PhaserX, x);
}

TEST_F(GameTest, FakePumpMovesTheClockAndDeliversDueEvents) {
  bool delivered = false;
  fake.At(fake.Now() + 1, [&] { delivered = true; });
  const std::uint64_t before = fake.Now();
  fake.PumpEvents();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(fake.Now(), before + 1);
  // Waiting jumps to the next event, here Timer1's next tick.
  fake.PumpEventsWaiting(1000);
  EXPECT_EQ(fake.Now() % 10, 0u);
  EXPECT_LT(fake.Now(), before + 11);
}

}  // namespace
}  // namespace orbalon::testing
