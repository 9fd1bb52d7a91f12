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

TEST_F(QuietTickTest, ContactCaptionsTheRoundAndRaisesTheWinnersScoreLabel) {
  const struct {
    int round;
    int touched;  // the player the sphere reaches
    const char* caption;
    Element winnersLabel, losersLabel;
    const char* score;
    const char* result;  // the game's result, after round 10 only
  } cases[] = {
      {9, 1, "Round To Player", Element::Player2Score, Element::Player1Score, "7", nullptr},
      {9, 2, "Round To Computer", Element::Player1Score, Element::Player2Score, "5", nullptr},
      {10, 1, "Final Round To Player", Element::Player2Score, Element::Player1Score, "7",
       "Winner Player"},
      {10, 2, "Final Round To Computer", Element::Player1Score, Element::Player2Score, "5",
       "Winner Player"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round << ", touching player "
                                      << c.touched);
    s.RoundNo = static_cast<::orbalon::Count>(c.round);
    s.Running = kTrue, s.RoundOver = kFalse;
    s.Score1 = 4, s.Score2 = 6;
    // The sphere, chasing the other player, ends on the touched one.
    if (c.touched == 1) {
      s.Player1Y = 50, s.Player2Y = 280;
      s.SphereTarget = 2;
    } else {
      s.Player1Y = 20, s.Player2Y = 250;
      s.SphereTarget = 1;
    }
    (c.touched == 1 ? s.Player1X : s.Player2X) = 200;
    fake.ClearLog();
    TickWithSphereEndingAt(200, c.touched == 1 ? 50 : 250);
    EXPECT_EQ(fake.At(c.winnersLabel).caption, c.score);
    EXPECT_EQ(Logged("Caption " + std::string(ElementName(c.winnersLabel))),
              std::vector<std::string>{"Caption " + std::string(ElementName(c.winnersLabel)) +
                                       " " + c.score});
    EXPECT_TRUE(Logged("Caption " + std::string(ElementName(c.losersLabel))).empty());
    std::vector<std::string> messages = {"Caption Message " + std::string(c.caption)};
    if (c.result) messages.push_back("Caption Message " + std::string(c.result));
    EXPECT_EQ(Logged("Caption Message"), messages);
    EXPECT_EQ(!Logged("Execute").empty(), c.result != nullptr);
  }
}

TEST_F(QuietTickTest, ReaimZoneIncludesItsBounds) {
  // Where the sphere ends the tick, and whether it is re-aimed there. The
  // chased player 2 stands far off in y, straight above or below the
  // sphere, and player 1 far off in both.
  const struct {
    double x, y;
    bool reaimed;
  } cases[] = {
      {20, 150, true},  {21, 150, false}, {390, 150, true}, {389, 150, false},
      {200, 20, true},  {200, 21, false}, {200, 290, true}, {200, 289, false},
      {10, 10, true},   {400, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sphere ending at " << c.x << "," << c.y);
    s.SphereTarget = 2;
    s.Player2Y = c.y < 150 ? 250 : 20;
    s.Player1X = c.x < 200 ? 350 : 50, s.Player1Y = s.Player2Y;
    s.SphereDir = 77;
    TickWithSphereEndingAt(c.x, c.y);
    ASSERT_EQ(s.RoundOver, kFalse);
    EXPECT_EQ(s.SphereDir, c.reaimed ? (c.y < 150 ? 180 : 0) : 77);
  }
}

TEST_F(QuietTickTest, SphereClampedBackFromTheFarEdgesIsReaimed) {
  // A wobble that carries the sphere beyond 400 (300) puts it at 390 (290),
  // which is in the zone.
  const struct {
    double startX, startY, playerX, playerY;
  } cases[] = {
      {398, 150, 396.5, 280},  // x + 3 sin 1.5 > 400
      {200, 298, 200, 20},     // y + 3 cos 0 = 301
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sphere from " << c.startX << "," << c.startY);
    s.SphereTarget = 2;
    s.Player2X = c.playerX, s.Player2Y = c.playerY;
    s.Player1X = 50, s.Player1Y = 20;
    s.SphereX = c.startX, s.SphereY = c.startY;
    s.SphereDir = 77;
    game.GameTimer_Timer();
    ASSERT_TRUE(s.SphereX == 390 || s.SphereY == 290) << s.SphereX << "," << s.SphereY;
    ASSERT_EQ(s.RoundOver, kFalse);
    const double reaimed = s.SphereDir;
    s.SphereDir = 77;
    game.SphereDirect();
    ASSERT_NE(s.SphereDir, 77);
    EXPECT_EQ(reaimed, s.SphereDir);
  }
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

TEST_F(GameTest, TickInsideTheUsersLaunchPauseKeepsTheRoundGoing) {
  // The pause clears Running but the round is undecided: a tick that lands
  // there re-arms the timer, and the round goes on after the launch.
  NewGame(1);
  s.SphereSpeed = 0, s.OpponentSpeed = 0, s.FireFrequency = 0;
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;  // stands still
  fake.RunFor(520);  // the first tick has come
  ASSERT_EQ(fake.Interval(Element::GameTimer), 50);
  const std::size_t ticksBefore = Logged("Interval GameTimer").size();
  const long launchStart = static_cast<long>(fake.log.size());
  s.Player2Dir = 0;
  game.field_MouseDown(1, 0, 0, 0);
  long pose = launchStart;
  while (pose < static_cast<long>(fake.log.size()) &&
         fake.log[pose].rfind("Picture Player2 \\data\\playblue-s", 0) != 0) {
    ++pose;
  }
  const long fired = IndexOf(Wave("phaser.wav"));
  ASSERT_LT(pose, fired);
  // A tick came in the pause, while Running was clear.
  std::vector<std::string> inPause;
  for (long i = pose; i < fired; ++i) {
    if (fake.log[i].rfind("Interval GameTimer", 0) == 0) inPause.push_back(fake.log[i]);
  }
  ASSERT_FALSE(inPause.empty());
  EXPECT_EQ(inPause, std::vector<std::string>(inPause.size(), "Interval GameTimer 50"));
  EXPECT_EQ(s.RoundOver, kFalse);
  EXPECT_EQ(fake.Interval(Element::GameTimer), 50);
  fake.RunFor(500);
  EXPECT_GE(Logged("Interval GameTimer").size(), ticksBefore + inPause.size() + 9);
  EXPECT_EQ(fake.Interval(Element::GameTimer), 50);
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
