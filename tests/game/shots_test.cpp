#include "game_fixture.h"
#include "game/numeric.h"
#include "game/pictures.h"

namespace orbalon::testing {
namespace {

class ShotsTest : public GameTest {
 protected:
  ShotsTest() {
    s.Running = kTrue;
    s.RoundNo = 1;
    s.FireFrequency = 0;
    s.OpponentSpeed = 0;
    // The user's player stands in its target's cell: Timer1 leaves it be.
    Place(200, 50, 200, 250, 205, 155);
    s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  }
  std::vector<std::string> Pictures(const std::string& element) const {
    std::vector<std::string> names;
    for (const auto& line : Logged("Picture " + element + " ")) {
      names.push_back(line.substr(line.find('\\')));
    }
    return names;
  }
  // One flight tick of player `shooter`'s shot, 10 units left of a sphere
  // at (100, 100), flying right: it enters the sphere's cell.
  void FlyShotIntoTheSphereFromTheLeft(int shooter) {
    if (shooter == 2) {
      s.PhaserX = 90, s.PhaserY = 105, s.PhaserDir = 90;
      game.PhaserMove_Timer();
    } else {
      s.Phaser2X = 90, s.Phaser2Y = 105, s.Phaser2Dir = 90;
      game.Phaser2Move_Timer();
    }
  }
};

struct TurnCase {
  double facing, direction;
  std::size_t frames;
  double first, last;
};

TEST_F(ShotsTest, TurnRunsThroughTheNumbersInThreeDegreeSteps) {
  const TurnCase cases[] = {
      {100.5, 110, 4, 100.5, 109.5},
      {350, 10, 114, 350, 11},  // the long way round, through 180
      {10, 350, 114, 10, 349},
      {0, 360, 121, 0, 360},
      {90, 90, 1, 90, 90},      // equal: one frame, step -3
      {200, 199, 1, 200, 200},
  };
  for (const auto& c : cases) {
    fake.ClearLog();
    game.TurnAnimation(2, c.facing, c.direction);
    const auto frames = Pictures("Player2");
    ASSERT_EQ(frames.size(), c.frames) << c.facing << " to " << c.direction;
    EXPECT_EQ(frames.front(), StandingPicture(2, c.first));
    EXPECT_EQ(frames.back(), StandingPicture(2, c.last));
    // One pass of the pump after each picture.
    EXPECT_EQ(Logged("Pump").size(), c.frames);
    EXPECT_EQ(fake.log[1], "Pump");
  }
  fake.ClearLog();
  game.TurnAnimation(2, 100.5, 110);
  EXPECT_EQ(Pictures("Player2"),
            (std::vector<std::string>{StandingPicture(2, 100.5), StandingPicture(2, 103.5),
                                      StandingPicture(2, 106.5), StandingPicture(2, 109.5)}));
}

TEST_F(ShotsTest, UserLaunchTurnsPosesPausesAndFires) {
  Place(200, 50, 200, 250, 205, 155);
  s.Player2Dir = 170;
  game.Player2Shoot();
  // Shot from (205, 255) straight up at the sphere.
  EXPECT_EQ(s.PhaserX, 205);
  EXPECT_EQ(s.PhaserY, 255);
  EXPECT_EQ(s.PhaserDir, 0);
  const auto pictures = Pictures("Player2");
  ASSERT_EQ(pictures.size(), 57u + 1);  // 170 down to 2, then the pose
  EXPECT_EQ(pictures.back(), "\\data\\playblue-s000.bmp");
  EXPECT_EQ(s.Player2Dir, 170);  // the facing is not written
  EXPECT_EQ(s.Running, kTrue);
  const long pose = IndexOf("Picture Player2 \\data\\playblue-s000.bmp");
  const std::vector<std::string> tail(fake.log.end() - 4, fake.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{Wave("phaser.wav"), "Move Phaser 202 252",
                                            "Show Phaser", "Interval PhaserMove 50"}));
  EXPECT_LT(pose, IndexOf(Wave("phaser.wav")));
}

TEST_F(ShotsTest, UserPauseHoldsRunningClearForFiftyMilliseconds) {
  Place(200, 50, 200, 250, 205, 155);
  std::uint64_t poseAt = 0;
  std::vector<Flag> running;
  fake.WhenLogged("Picture Player2 \\data\\playblue-s000.bmp", [&] { poseAt = fake.Now(); });
  for (int t = 0; t < 200; t += 5) fake.At(t, [&] { running.push_back(s.Running); });
  game.Player2Shoot();
  const std::uint64_t end = fake.Now();
  EXPECT_GE(end - poseAt, 50u);
  EXPECT_LE(end - poseAt, 52u);
  // Running was clear during the pause and is set again at its end.
  EXPECT_NE(std::find(running.begin(), running.end(), kFalse), running.end());
  EXPECT_EQ(s.Running, kTrue);
}

TEST_F(ShotsTest, ComputerLaunchPumpsOnceInItsPause) {
  Place(200, 50, 200, 250, 205, 155);
  s.Player1Dir = 180;
  game.Player1Shoot();
  EXPECT_EQ(s.Phaser2X, 205);
  EXPECT_EQ(s.Phaser2Y, 55);
  EXPECT_EQ(s.Phaser2Dir, 180);
  const long pose = IndexOf("Picture Player1 \\data\\playred-s030.bmp");
  ASSERT_GE(pose, 0);
  EXPECT_EQ(fake.log[pose + 1], "Pump");
  EXPECT_EQ(fake.log[pose + 2], Wave("phaser.wav"));
  EXPECT_EQ(fake.log[pose + 3], "Move Phaser2 201 51");  // 4 off, as in flight
  EXPECT_EQ(s.Player1Dir, 180);
}

TEST_F(ShotsTest, ShotFliesTwentyUnitsAfterFiftyThenEveryTwenty) {
  Place(200, 50, 200, 250, 205, 100);
  s.SphereTarget = 1;
  s.Player2Dir = 0;
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;  // stands still
  game.Player2Shoot();
  const std::uint64_t launched = fake.Now();
  std::vector<std::pair<std::uint64_t, double>> flight;
  for (int i = 0; i < 3; ++i) {
    const double y = s.PhaserY;
    ASSERT_TRUE(fake.RunUntilTrue([&] { return s.PhaserY != y; }, 100));
    flight.emplace_back(fake.Now() - launched, s.PhaserY);
  }
  EXPECT_EQ(flight[0], (std::pair<std::uint64_t, double>{50, 235}));
  EXPECT_EQ(flight[1], (std::pair<std::uint64_t, double>{70, 215}));
  EXPECT_EQ(flight[2], (std::pair<std::uint64_t, double>{90, 195}));
  EXPECT_EQ(fake.Top(Element::Phaser), 191);
}

// A flight step keeps the fractions of both coordinates: on a diagonal
// from a fractional start, each step adds the same share of 20 units.
TEST_F(ShotsTest, DiagonalFlightKeepsTheFractionsOfEachStep) {
  struct Case {
    double dir, dx, dy;  // 20 units along dir
  };
  const Case cases[] = {
      {45, 14.142135623730951, -14.142135623730951},
      {135, 14.142135623730951, 14.142135623730951},
      {30, 10, -17.320508075688775},
      {300, -17.320508075688775, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    s.SphereX = 385, s.SphereY = 5;  // far from every path below
    for (int shooter : {2, 1}) {
      double& x = shooter == 2 ? s.PhaserX : s.Phaser2X;
      double& y = shooter == 2 ? s.PhaserY : s.Phaser2Y;
      (shooter == 2 ? s.PhaserDir : s.Phaser2Dir) = c.dir;
      const Element shot = shooter == 2 ? Element::Phaser : Element::Phaser2;
      x = 200.5, y = 150.25;
      for (int step = 1; step <= 4; ++step) {
        shooter == 2 ? game.PhaserMove_Timer() : game.Phaser2Move_Timer();
        EXPECT_NEAR(x, 200.5 + step * c.dx, 1e-9) << "shooter " << shooter << ", step " << step;
        EXPECT_NEAR(y, 150.25 + step * c.dy, 1e-9) << "shooter " << shooter << ", step " << step;
        EXPECT_DOUBLE_EQ(fake.Left(shot), x - 4);
        EXPECT_DOUBLE_EQ(fake.Top(shot), y - 4);
      }
    }
  }
}

TEST_F(ShotsTest, HitOnASphereChasingTheShooterTurnsItAndPushesIt) {
  s.SphereTarget = 2;
  Place(200, 50, 200, 250, 100, 100);
  s.PhaserX = 105, s.PhaserY = 130, s.PhaserDir = 0;
  fake.SetInterval(Element::PhaserMove, 20);
  fake.ClearLog();
  game.PhaserMove_Timer();  // to (105, 110): the sphere's cell
  EXPECT_FALSE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(s.SphereTarget, 1);
  EXPECT_EQ(fake.At(Element::Sphere).picture, "\\Data\\OrbalonSphere1.bmp");
  EXPECT_EQ(Count(Wave("holoorbalon1.wav")), 1);
  EXPECT_EQ(s.SphereX, 100);
  EXPECT_EQ(s.SphereY, 90);  // knocked 10 along the shot
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 20);  // flies on, hidden
  EXPECT_LT(IndexOf("Picture Sphere \\Data\\OrbalonSphere1.bmp"), IndexOf(Wave("holoorbalon1.wav")));
  EXPECT_LT(IndexOf(Wave("holoorbalon1.wav")), IndexOf("Move Sphere 100 90"));

  // Still in the sphere's cell on the next tick: only another push.
  fake.ClearLog();
  game.PhaserMove_Timer();  // to (105, 90)
  EXPECT_EQ(s.SphereTarget, 1);
  EXPECT_EQ(s.SphereY, 80);
  EXPECT_EQ(Count(Wave("holoorbalon1.wav")), 0);
}

TEST_F(ShotsTest, HitLeavesTheFlightIntervalAsItWas) {
  // Just launched (50) or in flight (20), either shot, the sphere chasing
  // the shooter or the other player.
  const struct {
    int shooter, target, interval;
  } cases[] = {{2, 2, 50}, {2, 1, 50}, {2, 2, 20}, {1, 1, 50}, {1, 2, 50}, {1, 1, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shooter " << c.shooter << ", target " << c.target
                                      << ", interval " << c.interval);
    Place(200, 50, 200, 250, 100, 100);
    s.SphereTarget = c.target;
    const Element timer = c.shooter == 2 ? Element::PhaserMove : Element::Phaser2Move;
    fake.SetInterval(timer, c.interval);
    fake.ClearLog();
    FlyShotIntoTheSphereFromTheLeft(c.shooter);
    ASSERT_EQ(s.SphereX, 110);  // it was a hit
    EXPECT_EQ(fake.Interval(timer), c.interval);
    EXPECT_TRUE(Logged("Interval").empty());
  }
}

TEST_F(ShotsTest, HitOnASphereChasingTheOtherPlayerOnlyPushes) {
  const struct {
    int shooter;
    int target;
  } cases[] = {{2, 1}, {1, 2}};
  for (const auto& c : cases) {
    Place(200, 50, 200, 250, 100, 100);
    s.SphereTarget = c.target;
    fake.ClearLog();
    FlyShotIntoTheSphereFromTheLeft(c.shooter);
    EXPECT_EQ(s.SphereTarget, c.target);
    EXPECT_EQ(s.SphereX, 110);
    EXPECT_TRUE(Logged("Wave").empty());
    EXPECT_TRUE(Logged("Picture").empty());
  }
}

TEST_F(ShotsTest, ComputersHitTurnsTheSphereTowardTheUser) {
  Place(200, 50, 200, 250, 100, 100);
  s.SphereTarget = 1;
  s.Phaser2X = 90, s.Phaser2Y = 105, s.Phaser2Dir = 90;
  game.Phaser2Move_Timer();
  EXPECT_EQ(s.SphereTarget, 2);
  EXPECT_EQ(Count(Wave("holoorbalon2.wav")), 1);
  EXPECT_FALSE(fake.IsVisible(Element::Phaser2));
}

TEST_F(ShotsTest, ShotEndsOnlyBeyondTheFieldsEdges) {
  const struct {
    double x, y, dir;
    bool flies;
  } cases[] = {
      {380, 100, 90, true},  {381, 100, 90, false},  // x 400 / 401
      {100, 280, 180, true}, {100, 281, 180, false}, // y 300 / 301
      {20, 100, 270, true},  {19, 100, 270, false},  // x 0 / -1
      {100, 20, 0, true},    {100, 19, 0, false},    // y 0 / -1
  };
  for (const auto& c : cases) {
    Place(200, 50, 200, 250, 200, 200);
    s.PhaserX = c.x, s.PhaserY = c.y, s.PhaserDir = c.dir;
    fake.SetVisible(Element::Phaser, true);
    game.PhaserMove_Timer();
    EXPECT_EQ(fake.Interval(Element::PhaserMove), c.flies ? 20 : 0) << c.x << "," << c.y;
    EXPECT_EQ(fake.IsVisible(Element::Phaser), c.flies) << c.x << "," << c.y;
  }
}

TEST_F(ShotsTest, HitTestComesBeforeTheFieldTest) {
  // Just beyond the right edge, but in the cell of a sphere at x 395.
  Place(200, 50, 200, 250, 395, 100);
  s.SphereTarget = 1;
  s.PhaserX = 395, s.PhaserY = 100, s.PhaserDir = 90;
  fake.SetInterval(Element::PhaserMove, 20);
  game.PhaserMove_Timer();
  EXPECT_NEAR(s.PhaserX, 415, 1e-9);
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 20);
  EXPECT_EQ(s.SphereX, 390);  // pushed from 395 to 405 and clamped
}

TEST_F(ShotsTest, LaunchWhileTheShotFliesRestartsItFromTheNewStart) {
  Place(200, 50, 200, 250, 205, 100);
  s.SphereTarget = 1;
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  // An earlier shot is on its way far off, hidden after a hit.
  s.PhaserX = 300, s.PhaserY = 30, s.PhaserDir = 90;
  fake.SetInterval(Element::PhaserMove, 20);
  s.Player2Dir = 90;  // a long turn of 31 frames, longer than a flight step
  game.Player2Shoot();
  // The running timer moved the shot from the new start along the new
  // direction during the turn; it is shown where it has got to.
  EXPECT_EQ(s.PhaserX, 205);
  EXPECT_LT(s.PhaserY, 255 - 20 * 2);
  EXPECT_TRUE(Logged("Move Phaser 202 252").empty());
  EXPECT_EQ(fake.Left(Element::Phaser), 202);
  EXPECT_EQ(fake.Top(Element::Phaser), s.PhaserY - 3);
  EXPECT_TRUE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 50);
}

TEST_F(ShotsTest, ShotThatLeftTheFieldDuringTheTurnIsShownAgain) {
  // The sphere stands on the shot's line near the right edge; a slow turn
  // (3 ms a frame) lets the running shot reach it, knock it and leave the
  // field before the launch shows it.
  Place(200, 50, 200, 250, 395, 255);
  s.SphereTarget = 1;
  fake.pumpCost = 3;
  fake.SetInterval(Element::PhaserMove, 20);
  s.Player2Dir = 360;
  bool endedDuringTurn = false;
  fake.WhenLogged("Interval PhaserMove 0", [&] { endedDuringTurn = true; });
  game.Player2Shoot();
  EXPECT_TRUE(endedDuringTurn);
  EXPECT_GT(s.PhaserX, 400);
  EXPECT_EQ(s.SphereX, 390);  // knocked on the way
  EXPECT_EQ(fake.Left(Element::Phaser), s.PhaserX - 3);
  EXPECT_TRUE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 50);
  fake.RunFor(50);
  EXPECT_FALSE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 0);
}

TEST_F(ShotsTest, SecondPressDuringTheTurnFiresFromInsideTheFirst) {
  Place(200, 50, 200, 250, 205, 155);
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  s.Player2Dir = 90;
  // Pressed again when the turn shows 60 degrees.
  fake.WhenLogged("Picture Player2 " + StandingPicture(2, 60),
                  [&] { game.field_MouseDown(1, 0, 100, 100); });
  game.Player2Shoot();
  const auto pictures = Pictures("Player2");
  // 31 frames each from 90 down to 0 and two poses, the inner launch's
  // coming in the middle of the outer one's frames.
  const std::size_t outer = 31, inner = 31;
  ASSERT_EQ(pictures.size(), outer + inner + 2);
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "\\data\\playblue-s000.bmp"), 2);
  EXPECT_EQ(Count(Wave("phaser.wav")), 2);
  EXPECT_EQ(Logged("Interval PhaserMove 50").size(), 2u);
  EXPECT_EQ(Logged("Show Phaser").size(), 2u);
  EXPECT_EQ(s.Running, kTrue);
}

TEST_F(ShotsTest, OuterLaunchPosesForTheDirectionTheInnerLaunchSet) {
  Place(200, 50, 200, 250, 205, 155);
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  s.Player2Dir = 90;
  // The outer launch aims straight up (0). When its turn shows 60 degrees
  // the sphere has moved up and to the right, and a second press aims the
  // same shot there: Bearing (205, 255) to (305, 155) is 141 / pi degrees.
  const double innerDir = 141 / Pi;
  fake.WhenLogged("Picture Player2 " + StandingPicture(2, 60), [&] {
    s.SphereX = 305;
    game.field_MouseDown(1, 0, 100, 100);
  });
  game.Player2Shoot();
  ASSERT_NEAR(s.PhaserDir, innerDir, 1e-12);
  const auto pictures = Pictures("Player2");
  // The inner turn from 90 to 44.88 has 16 frames; the outer one keeps its
  // 31 frames from 90 to 0.
  ASSERT_EQ(pictures.size(), 31u + 16u + 2u);
  const std::string innerPose = FiringPicture(2, innerDir);
  ASSERT_NE(innerPose, FiringPicture(2, 0));
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), innerPose), 2);
  EXPECT_EQ(pictures.back(), innerPose);
  EXPECT_EQ(pictures[pictures.size() - 2], StandingPicture(2, 0));
  EXPECT_EQ(Count(Wave("phaser.wav")), 2);
}

TEST_F(ShotsTest, NoFireWhileTheUsersPauseHoldsRunningClear) {
  Place(200, 50, 200, 250, 205, 155);
  fake.WhenLogged("Picture Player2 \\data\\playblue-s000.bmp",
                  [&] { game.field_MouseDown(1, 0, 100, 100); });
  game.Player2Shoot();
  EXPECT_EQ(Count(Wave("phaser.wav")), 1);
}

TEST_F(GameTest, NewGameInsideTheUsersPauseStartsAGameAndTheShotFliesInIt) {
  NewGame(1);
  fake.RunFor(600);
  s.Score1 = 3;
  fake.WhenLogged("Picture Player2 " + FiringPicture(2, 0), [&] { game.Command2_Click(); });
  // Fire from where the player stands now.
  s.Player2X = 205, s.Player2Y = 250, s.SphereX = 210, s.SphereY = 100;
  const double startX = s.Player2X + 5;
  game.field_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(s.RoundNo, 1);
  EXPECT_EQ(s.Score1, 0);
  EXPECT_EQ(Count(Wave("start.wav", true)), 2);
  EXPECT_EQ(s.PhaserX, startX);  // fired from where it stood before
  EXPECT_TRUE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(s.Running, kTrue);
  EXPECT_EQ(s.RoundOver, kFalse);
}

TEST_F(GameTest, NewGameInsideTheComputersPauseAndTheInterruptedTick) {
  NewGame(1);
  s.Player1Dir = 180;
  // The first tick: the computer, chased and far from the sphere, fires
  // (both draws give the same value) and New Game is clicked in its pause.
  s.SphereX = 205, s.SphereY = 280;
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  s.SphereTarget = 1;
  fake.randoms = {0.5, 0.5, 0.75};
  fake.WhenLogged("Picture Player1 " + FiringPicture(1, 180), [&] { game.Command2_Click(); });
  fake.RunFor(500);
  // A whole new game ran inside the launch; the interrupted tick finished on
  // its first round and re-armed with 50 instead of 500.
  EXPECT_EQ(s.RoundNo, 1);
  EXPECT_EQ(s.SphereTarget, 2);
  EXPECT_EQ(Count(Wave("start.wav", true)), 2);
  EXPECT_TRUE(fake.IsVisible(Element::Phaser2));
  const auto intervals = Logged("Interval GameTimer");
  ASSERT_GE(intervals.size(), 2u);
  EXPECT_EQ(intervals[intervals.size() - 2], "Interval GameTimer 500");
  EXPECT_EQ(intervals.back(), "Interval GameTimer 50");
}

TEST_F(GameTest, RoundDecidedDuringTheUsersLaunchStaysOver) {
  NewGame(2);
  fake.RunFor(400);
  // The sphere will reach player 2 in the first game tick, at 500 ms, while
  // the user's long turn is under way.
  s.SphereSpeed = 0, s.OpponentSpeed = 0, s.FireFrequency = 0;
  s.Player2X = 200, s.Player2Y = 250;
  s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
  s.SphereX = 200, s.SphereY = 247;
  s.Player2Dir = 0;  // a turn of 110 frames up to about 328
  game.field_MouseDown(1, 0, 0, 0);
  EXPECT_EQ(s.RoundOver, kTrue);
  EXPECT_EQ(s.Running, kTrue);  // set again by the launch
  EXPECT_TRUE(fake.IsVisible(Element::Phaser));
  EXPECT_EQ(fake.Interval(Element::PhaserMove), 50);
  // The round is over all the same: no walking, no fire, New Round works.
  fake.ClearLog();
  s.TargetX = 50;
  game.field_MouseDown(1, 0, 0, 0);
  fake.RunFor(100);
  EXPECT_TRUE(Logged("Move Player2").empty());
  EXPECT_TRUE(Logged("Picture Player2").empty());
  game.Command1_Click();
  EXPECT_EQ(s.RoundNo, 2);
}

TEST_F(GameTest, WaitPumpsUntilTheClockHasMovedOn) {
  const std::uint64_t start = fake.Now();
  game.Wait(0);
  EXPECT_TRUE(fake.log.empty());
  game.Wait(50);
  EXPECT_GE(fake.Now() - start, 50u);
  EXPECT_FALSE(Logged("Pump").empty());
}

TEST_F(GameTest, WaitEndsWhenTheTickCounterWrapsAround) {
  fake.tickBase = 0xFFFFFFF0u;  // 16 ms before the wrap
  const std::uint64_t start = fake.Now();
  game.Wait(50);
  EXPECT_GE(fake.Now() - start, 50u);
  EXPECT_LE(fake.Now() - start, 60u);
}

}  // namespace
}  // namespace orbalon::testing
