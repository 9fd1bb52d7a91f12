#include <cmath>

#include "game/numeric.h"

#include "game_fixture.h"

namespace orbalon::testing {
namespace {

// A round in play in which nothing moves by itself: the computer does not
// step or fire and the sphere only wobbles. Placing the chased player's x
// on the sphere's x makes the wobble exactly (0, +3).
class QuietTickTest : public GameTest {
 protected:
  QuietTickTest() {
    s.Running = kTrue;
    s.RoundOver = kFalse;
    s.RoundNo = 3;
    s.OpponentSpeed = 0;
    s.FireFrequency = 0;
    s.SphereSpeed = 0;
  }
  // Runs one tick that leaves the sphere at (x, y).
  void TickWithSphereEndingAt(double x, double y) {
    s.SphereX = x;
    s.SphereY = y - 3;
    if (s.SphereTarget == 1) s.Player1X = x; else s.Player2X = x;
    game.GameTimer_Timer();
    ASSERT_EQ(s.SphereX, x);
    ASSERT_EQ(s.SphereY, y);
  }
};

TEST_F(QuietTickTest, ComputerContactBoxIsInclusiveAndThirtyWide) {
  const struct {
    double x, y;
    bool touches;
  } cases[] = {
      {185, 50, true},  {215, 50, true},  {184, 50, false}, {216, 50, false},
      {200, 35, true},  {200, 65, true},  {200, 34, false}, {200, 66, false},
  };
  for (const auto& c : cases) {
    s.Score2 = 0, s.Running = kTrue, s.RoundOver = kFalse;
    s.Player1Y = 50;
    s.Player2Y = 280;  // far from the sphere
    s.SphereTarget = 2;
    // The chased player's x sets the wobble, so the computer is moved
    // afterwards to its place for the test: the tick itself does not move it.
    s.SphereX = c.x;
    s.SphereY = c.y - 3;
    s.Player2X = c.x;
    s.Player1X = 200;
    game.GameTimer_Timer();
    ASSERT_EQ(s.SphereX, c.x);
    ASSERT_EQ(s.SphereY, c.y);
    EXPECT_EQ(s.Score2, c.touches ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(s.RoundOver, c.touches ? kTrue : kFalse) << c.x << "," << c.y;
  }
}

TEST_F(QuietTickTest, UserContactBoxReachesTenUnitsFurtherRight) {
  const struct {
    double x, y;
    bool touches;
  } cases[] = {
      {185, 250, true},  {225, 250, true},  {184, 250, false}, {226, 250, false},
      {200, 235, true},  {200, 265, true},  {200, 234, false}, {200, 266, false},
  };
  for (const auto& c : cases) {
    s.Score1 = 0, s.Running = kTrue, s.RoundOver = kFalse;
    s.Player2X = 200, s.Player2Y = 250;
    s.Player1Y = 20;
    s.SphereTarget = 1;
    TickWithSphereEndingAt(c.x, c.y);
    EXPECT_EQ(s.Score1, c.touches ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(s.Running, c.touches ? kFalse : kTrue) << c.x << "," << c.y;
  }
}

TEST_F(QuietTickTest, ContactScoresCaptionsAndStopsTheTimer) {
  s.Player2X = 200, s.Player2Y = 250, s.Player1Y = 20;
  s.SphereTarget = 1;
  s.Score1 = 4;
  TickWithSphereEndingAt(200, 250);
  EXPECT_EQ(fake.At(Element::Message).caption, "Round To Computer");
  EXPECT_EQ(fake.At(Element::Player1Score).caption, "5");
  EXPECT_EQ(s.Score1, 5);
  EXPECT_EQ(s.Running, kFalse);
  EXPECT_EQ(s.RoundOver, kTrue);
  EXPECT_EQ(fake.Interval(Element::GameTimer), 0);
  EXPECT_EQ(Count(Wave("holoorbalon3.wav")), 1);
  // The sound comes before the message and the score.
  EXPECT_LT(IndexOf(Wave("holoorbalon3.wav")), IndexOf("Caption Message Round To Computer"));
  EXPECT_EQ(Logged("Hide").size(), 0u);  // the tick hides nothing
}

TEST_F(QuietTickTest, SphereTouchingBothPlayersScoresForBoth) {
  s.Player1X = 200, s.Player1Y = 50;
  s.Player2X = 200, s.Player2Y = 70;
  s.SphereTarget = 2;
  TickWithSphereEndingAt(200, 60);
  EXPECT_EQ(s.Score1, 1);
  EXPECT_EQ(s.Score2, 1);
  EXPECT_EQ(fake.At(Element::Message).caption, "Round To Computer");
  EXPECT_EQ(Count(Wave("holoorbalon3.wav")), 2);
  EXPECT_EQ(s.RoundOver, kTrue);
}

TEST_F(QuietTickTest, TenthRoundContactIsFinalAndEndsTheGameInTheSameTick) {
  s.RoundNo = 10;
  s.Player1X = 200, s.Player1Y = 50, s.Player2Y = 280;
  s.SphereTarget = 2;
  s.SphereX = 200, s.SphereY = 47, s.Player2X = 200;
  game.GameTimer_Timer();
  EXPECT_EQ(s.Score2, 1);
  EXPECT_GE(IndexOf("Caption Message Final Round To Player"), 0);
  // The result text replaces it at once.
  EXPECT_EQ(fake.At(Element::Message).caption, "Winner Player");
  EXPECT_EQ(Logged("Execute"), (std::vector<std::string>{"Execute stop music",
                                                         "Execute close music"}));
  EXPECT_EQ(fake.Interval(Element::GameTimer), 0);
}

TEST_F(QuietTickTest, DecidingTickStillReaimsInTheBorderZone) {
  // The sphere ends at (15, 50) on the computer at (20, 50): a contact, and
  // x <= 20 is the border zone.
  s.Player1X = 20, s.Player1Y = 50, s.Player2Y = 250;
  s.SphereTarget = 2;
  s.SphereDir = 77;
  TickWithSphereEndingAt(15, 50);
  ASSERT_EQ(s.RoundOver, kTrue);
  // Re-aimed at player 2, straight below the sphere.
  EXPECT_EQ(s.SphereDir, 180);
  EXPECT_EQ(Logged("Hide").size(), 0u);
}

TEST_F(QuietTickTest, NoReaimOutsideTheBorderZone) {
  s.Player1X = 200, s.Player1Y = 20, s.Player2X = 100, s.Player2Y = 280;
  s.SphereTarget = 2;
  s.SphereDir = 77;
  TickWithSphereEndingAt(100, 150);
  EXPECT_EQ(s.SphereDir, 77);
  // y 290 is inside the zone (y + 10 >= 300).
  TickWithSphereEndingAt(100, 290);
  EXPECT_NE(s.SphereDir, 77);
}

struct FlightCase {
  double sphereSpeed;
  double endY;
};

TEST_F(GameTest, FlightStepFollowsTheDistanceAndTheSpeedSetting) {
  // Sphere straight above player 2, 100 apart: d = 99.5907, so the step is
  // 25 / 0.995907 = 25.10 units times the setting, truncated, plus the
  // wobble of 3.
  const FlightCase cases[] = {{1, 128}, {2, 153}, {0, 103}, {0.5, 115}};
  for (const auto& c : cases) {
    Place(200, 20, 200, 200, 200, 100);
    s.Player1X = 0, s.Player1Y = 0;  // far away: no reaction
    s.SphereTarget = 2, s.SphereDir = 180, s.SphereSpeed = c.sphereSpeed;
    s.Running = kTrue;
    game.GameTimer_Timer();
    EXPECT_EQ(s.SphereX, 200) << c.sphereSpeed;
    EXPECT_EQ(s.SphereY, c.endY) << c.sphereSpeed;
  }
}

TEST_F(GameTest, ComputerReactsWithinAHundredAndThenSetsTheSpeed) {
  // Chasing player 2 and 99.59 from player 1: the computer steps right and
  // up to (215, 25), and the speed comes from the distance to it (76.25),
  // not to player 2: a step of 32.79 instead of 25.10.
  s.FireFrequency = 1;
  Place(200, 0, 200, 200, 200, 100);
  s.Player1Y = 0;
  s.SphereTarget = 2, s.SphereDir = 180, s.SphereSpeed = 1;
  game.GameTimer_Timer();
  EXPECT_EQ(s.Player1X, 215);
  EXPECT_EQ(s.Player1Y, 10);  // 0 - 15 clamped to 10
  EXPECT_EQ(fake.randomDraws, 0);
  const double d = Distance(200, 100, 215, 10);
  EXPECT_EQ(s.SphereY, Fix(100 + 25 / (d / 100)) + 3);
  EXPECT_NE(s.SphereY, 128);

  // 100.59 away: no reaction, the computer is not even placed.
  fake.ClearLog();
  Place(200, 0, 200, 200, 200, 101);
  s.SphereDir = 180;
  game.GameTimer_Timer();
  EXPECT_EQ(s.Player1X, 200);
  EXPECT_TRUE(Logged("Move Player1").empty());
  EXPECT_EQ(s.SphereY, Fix(101 + 25 / (Distance(200, 101, 200, 200) / 100)) + 3);
}

TEST_F(GameTest, ComputerFacesTheSphereInATickWithoutAStep) {
  // No reaction at all: the facing rule still applies, on the positions
  // before the sphere flies.
  Place(100, 100, 300, 250, 200, 200);
  s.SphereTarget = 2;
  s.SphereDir = 135;
  game.GameTimer_Timer();
  EXPECT_DOUBLE_EQ(s.Player1Dir, 315);
}

TEST_F(GameTest, SphereOnThePlayerItMeasuresToDoesNotFly) {
  // d is 0: no flight step, no wobble, and the contact decides the round.
  Place(200, 20, 200, 250, 200, 250);
  s.Player1X = 0, s.Player1Y = 0;
  s.SphereTarget = 2, s.Running = kTrue;
  game.GameTimer_Timer();
  EXPECT_EQ(s.SphereX, 200);
  EXPECT_EQ(s.SphereY, 250);
  EXPECT_TRUE(Logged("Move Sphere").empty());
  EXPECT_EQ(s.Score1, 1);
}

TEST_F(GameTest, TickStepsComeInTheirOrder) {
  // Reaction (the computer is placed), flight (the sphere moves), contact
  // (sound), game over (music stopped), re-aim, re-arm: in one tick of the
  // last round in which the sphere, chasing the computer, reaches it.
  s.RoundNo = 10, s.Running = kTrue;
  s.FireFrequency = 0, s.OpponentSpeed = 0, s.SphereSpeed = 0;
  Place(200, 50, 300, 250, 200, 47);
  s.SphereTarget = 1;
  s.SphereDir = 180;
  game.GameTimer_Timer();
  const long reaction = IndexOf("Move Player1 195 45");
  const long flight = static_cast<long>(
      std::find_if(fake.log.begin(), fake.log.end(),
                   [](const std::string& l) { return l.rfind("Move Sphere", 0) == 0; }) -
      fake.log.begin());
  const long contact = IndexOf(Wave("holoorbalon3.wav"));
  const long gameOver = IndexOf("Execute stop music");
  const long rearm = IndexOf("Interval GameTimer 0");
  ASSERT_GE(reaction, 0);
  EXPECT_LT(reaction, flight);
  EXPECT_LT(flight, contact);
  EXPECT_LT(contact, gameOver);
  EXPECT_LT(gameOver, rearm);
  EXPECT_EQ(rearm, static_cast<long>(fake.log.size()) - 1);
}

TEST_F(GameTest, FirstTickHalfASecondAfterTheStartThenEveryFiftyAfterTheLast) {
  NewGame(2);
  const std::uint64_t started = fake.Now();
  EXPECT_EQ(fake.Interval(Element::GameTimer), 500);
  std::vector<std::uint64_t> ticks;
  for (int i = 0; i < 3; ++i) {
    const std::size_t before = Logged("Interval GameTimer").size();
    ASSERT_TRUE(fake.RunUntilTrue(
        [&] { return Logged("Interval GameTimer").size() > before; }, 2000));
    ticks.push_back(fake.Now());
  }
  EXPECT_EQ(ticks[0] - started, 500u);
  EXPECT_EQ(ticks[1] - ticks[0], 50u);
  EXPECT_EQ(ticks[2] - ticks[1], 50u);
}

}  // namespace
}  // namespace orbalon::testing
