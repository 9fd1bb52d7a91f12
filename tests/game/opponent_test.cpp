// The computer's player inside the game tick: reaction, evasive steps,
// clamps, facing and the fire decision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/geometry.h"
#include "game/numeric.h"
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

constexpr double kUnset = -7;  // a facing no rule ever writes

class OpponentTest : public GameTest {
 protected:
  // One game tick with the computer at (p1x, p1y) and the sphere at (sx, sy)
  // chasing `target`. Player 2 stands out of the way in a corner. Unless a
  // test queues its own numbers, the fire decision is given two numbers
  // that never fire.
  void Tick(double p1x, double p1y, double sx, double sy, int target = 1) {
    Place(p1x, p1y, 390, 290, sx, sy);
    s.SphereTarget = target;
    s.Player1Dir = kUnset;
    fake.ClearLog();
    fake.randomDraws = 0;
    if (fake.randoms.empty()) fake.randoms = {0.0, 0.99};
    game.GameTimer_Timer();
    fake.randoms.clear();
  }

  bool Fired() const { return Count("Show Phaser2") > 0; }
  long Player1Moves() const { return static_cast<long>(Logged("Move Player1 ").size()); }
};

// The sphere's x on the computer's horizontal line at which the game's
// distance first reaches `distance`.
double SphereXAt(double p1x, double y, double distance) {
  double lo = p1x, hi = p1x + 2 * distance;
  while (std::nextafter(lo, hi) < hi) {
    const double mid = lo + (hi - lo) / 2;
    if (mid == lo || mid == hi) break;
    (Distance(mid, y, p1x, y) < distance ? lo : hi) = mid;
  }
  return hi;
}

struct StepCase {
  double speed;
  double p1x, p1y, sx, sy;
  double x, y, dir;
};

TEST_F(OpponentTest, StepsAwayFromTheSphereWithinTheMarginsAndIsClamped) {
  const StepCase cases[] = {
      // Both axes: the combined directions.
      {1, 200, 50, 260, 20, 185, 65, 225},
      {1, 200, 100, 300, 200, 185, 85, 315},
      {1, 200, 100, 100, 200, 215, 85, 45},
      {1, 200, 100, 100, 20, 215, 115, 135},
      // Level with the sphere: right in x, down in y.
      {1, 200, 100, 200, 200, 215, 85, 45},
      {1, 200, 100, 300, 100, 185, 115, 225},
      {1, 200, 100, 200, 100, 215, 115, 135},
      // Margins: at 24 / 276 no step on that axis, never one toward the sphere.
      {1, 24, 100, 300, 200, 24, 85, 0},
      {1, 25, 100, 300, 200, 10, 85, 315},
      {1, 376, 100, 100, 200, 376, 85, 0},
      {1, 200, 24, 300, 200, 185, 24, 270},
      {1, 200, 25, 300, 200, 185, 10, 315},
      {1, 200, 276, 100, 20, 215, 276, 90},
      // The high clamps act already at the default speed.
      {1, 375, 100, 100, 200, 385, 85, 45},
      {1, 200, 275, 100, 20, 215, 285, 135},
      // At twice the speed the low clamps act too.
      {2, 30, 270, 300, 20, 10, 285, 225},
      {2, 370, 30, 100, 200, 385, 10, 45},
      // Speed 0: no movement, but every passing test sets the facing.
      {0, 200, 100, 300, 200, 200, 100, 315},
      {0, 200, 24, 300, 200, 200, 24, 270},
      {0, 200, 24, 100, 200, 200, 24, 90},
      {0, 24, 100, 300, 200, 24, 100, 0},
      {0, 24, 100, 300, 20, 24, 100, 180},
      {0, 200, 100, 100, 20, 200, 100, 135},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " from (" << c.p1x << ", "
                                      << c.p1y << ") sphere (" << c.sx << ", " << c.sy << ")");
    s.OpponentSpeed = c.speed;
    Tick(c.p1x, c.p1y, c.sx, c.sy);
    EXPECT_DOUBLE_EQ(s.Player1X, c.x);
    EXPECT_DOUBLE_EQ(s.Player1Y, c.y);
    EXPECT_EQ(s.Player1Dir, c.dir);
    // The element follows the position with the offset -5 on both axes.
    EXPECT_EQ(Player1Moves(), 1);
    EXPECT_DOUBLE_EQ(fake.At(Element::Player1).left, c.x - 5);
    EXPECT_DOUBLE_EQ(fake.At(Element::Player1).top, c.y - 5);
  }
}

TEST_F(OpponentTest, WorkedStepLogsTheElementCorner) {
  Tick(200, 50, 260, 20);
  EXPECT_EQ(Logged("Move Player1 "), std::vector<std::string>{"Move Player1 180 60"});
}

TEST_F(OpponentTest, ReactsWhenChasedOrWhenTheSphereComesNear) {
  const double p1x = 100, y = 150;
  const double at100 = SphereXAt(p1x, y, 100);
  const double at99_9 = SphereXAt(p1x, y, 99.9);
  ASSERT_GE(Distance(at100, y, p1x, y), 100);
  ASSERT_LT(Distance(at99_9, y, p1x, y), 100);

  // Chasing player 2 at 100 or more: no reaction at all.
  Tick(p1x, y, at100, y, 2);
  EXPECT_EQ(Player1Moves(), 0);
  EXPECT_EQ(fake.randomDraws, 0);
  EXPECT_EQ(s.Player1X, p1x);

  // Chasing player 2 just inside 100: a step away, but never a shot.
  Tick(p1x, y, at99_9, y, 2);
  EXPECT_EQ(Player1Moves(), 1);
  EXPECT_EQ(s.Player1X, p1x - 15);
  EXPECT_EQ(fake.randomDraws, 0);

  // Chasing player 1: it reacts at any distance.
  Tick(p1x, y, 390, 290, 1);
  EXPECT_EQ(Player1Moves(), 1);
  EXPECT_EQ(s.Player1X, p1x - 15);
}

TEST_F(OpponentTest, DrawsTwoNumbersOnlyBeyondTheFireDistance) {
  // A position where the game's distance is exactly 100.
  double p1x = 100, sx = 0;
  const double y = 150;
  for (; p1x < 200; p1x += 1) {
    sx = SphereXAt(p1x, y, 100);
    if (Distance(sx, y, p1x, y) == 100) break;
  }
  ASSERT_EQ(Distance(sx, y, p1x, y), 100) << "no exact distance of 100 found";

  // Exactly 100: the computer steps but draws nothing.
  Tick(p1x, y, sx, y);
  EXPECT_EQ(fake.randomDraws, 0);
  EXPECT_EQ(s.Player1X, p1x - 15);

  // The nearest position beyond: two numbers.
  double beyond = sx;
  while (Distance(beyond, y, p1x, y) <= 100) beyond = std::nextafter(beyond, 1000.0);
  Tick(p1x, y, beyond, y);
  EXPECT_EQ(fake.randomDraws, 2);

  // The distance is taken before the step: at 95 nothing is drawn, although
  // the step leaves the computer more than 100 away.
  const double at95 = SphereXAt(p1x, y, 95);
  Tick(p1x, y, at95, y);
  EXPECT_GT(Distance(at95, y, s.Player1X, s.Player1Y), 100);
  EXPECT_EQ(fake.randomDraws, 0);

  // Far away: two numbers per tick, tick after tick.
  for (int i = 0; i < 3; ++i) {
    Tick(200, 50, 390, 290);
    EXPECT_EQ(fake.randomDraws, 2);
  }
}

struct FireCase {
  double frequency;
  // The two draws, given as the values r * k / FireFrequency they produce.
  double v1, v2;
  bool fires;
};

TEST_F(OpponentTest, FiresWhenBothDrawsFallIntoTheSameWholeNumber) {
  const FireCase cases[] = {
      {1, 6.1, 6.9, true},   {1, 6.9, 7.1, false},  // rounded down, not to nearest
      {1, 0, 0.5, true},     {1, 0.5, 1.5, false},    {1, 12.2, 12.8, true},
      {2, 3.2, 3.8, true},   {2, 3.8, 4.2, false},    {0.5, 20.1, 20.9, true},
      {0.5, 20.9, 21.1, false},
  };
  const double p1x = 50, p1y = 50, sx = 350, sy = 290;
  const double k = 10 + Distance(sx, sy, p1x, p1y) / 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frequency " << c.frequency << " values " << c.v1
                                      << ", " << c.v2);
    s.FireFrequency = c.frequency;
    s.Running = kTrue;
    fake.randoms = {c.v1 * c.frequency / k, c.v2 * c.frequency / k};
    Tick(p1x, p1y, sx, sy);
    EXPECT_EQ(fake.randomDraws, 2);
    EXPECT_EQ(Fired(), c.fires);
    if (c.fires) {
      EXPECT_EQ(fake.Interval(Element::Phaser2Move), 50);
      EXPECT_EQ(Count(Wave("phaser.wav")), 1);
    }
    // The reaction goes on after the shot: the step and the placement.
    EXPECT_EQ(s.Player1X, p1x - 15);
    EXPECT_EQ(s.Player1Y, p1y - 15);
    EXPECT_EQ(s.Player1Dir, 315);
    ASSERT_EQ(Player1Moves(), 1);
    if (c.fires) {
      EXPECT_LT(IndexOf("Show Phaser2"), IndexOf("Move Player1 30 30"));
    }
    fake.At(Element::Phaser2).visible = false;
    fake.SetInterval(Element::Phaser2Move, 0);
  }
}

TEST_F(OpponentTest, FireFrequencyZeroNeverFiresButStillDraws) {
  s.FireFrequency = 0;
  // Equal draws fire at every other frequency.
  for (int i = 0; i < 5; ++i) {
    fake.randoms = {0.5, 0.5};
    Tick(100, 100, 300, 250);
    EXPECT_EQ(fake.randomDraws, 2);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(s.Player1Dir, 315);
  }
}

struct FaceCase {
  double sx, sy, dir;
};

TEST_F(OpponentTest, WithoutAStepFacesBetweenLeftAndUpWhateverTheSide) {
  // Chasing player 2 and far off: no reaction, yet the facing is set.
  const double p1x = 200, p1y = 150;
  const FaceCase cases[] = {
      {50, 300, 315},   // 45 degrees below and to the left
      {350, 300, 315},  // 45 degrees below and to the right: not adjusted
      {200, 300, 360},  // directly below
      {350, 150, 360},  // directly beside
      {50, 150, 360},
      {200, 10, 360},   // directly above
      {300, 0, 360 - std::atan(100.0 / 150.0) * 180 / Pi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sphere (" << c.sx << ", " << c.sy << ")");
    Tick(p1x, p1y, c.sx, c.sy, 2);
    EXPECT_NEAR(s.Player1Dir, c.dir, 1e-9);
    EXPECT_EQ(fake.randomDraws, 0);
    EXPECT_EQ(Player1Moves(), 0);
    EXPECT_EQ(s.Player1X, p1x);
    EXPECT_EQ(s.Player1Y, p1y);
  }
}

TEST_F(OpponentTest, ReactionWithoutAStepStillPlacesAndFacesTheSphere) {
  // In the corner both margins fail: no step, but the element is placed and
  // the facing comes from the offset to the sphere.
  Tick(24, 276, 300, 20);
  EXPECT_EQ(s.Player1X, 24);
  EXPECT_EQ(s.Player1Y, 276);
  EXPECT_EQ(Logged("Move Player1 "), std::vector<std::string>{"Move Player1 19 271"});
  EXPECT_NEAR(s.Player1Dir, 360 - std::atan(276.0 / 256.0) * 180 / Pi, 1e-9);
  EXPECT_EQ(fake.randomDraws, 2);
}

TEST_F(OpponentTest, EachTickStartsWithoutAStep) {
  // A step in one tick does not count as a step in the next: the facing
  // rule runs again, and a later step is not combined with the earlier one.
  Tick(200, 150, 200, 300, 2);
  EXPECT_EQ(s.Player1Dir, 360);
  Tick(200, 150, 100, 100, 1);
  EXPECT_EQ(s.Player1Dir, 135);
  Tick(200, 150, 50, 300, 2);
  EXPECT_EQ(s.Player1Dir, 315);
  Tick(24, 150, 300, 300, 1);  // only the up step
  EXPECT_EQ(s.Player1Dir, 0);
}

}  // namespace
}  // namespace orbalon::testing
