// The user's player: the pointer target, the Timer1 walk and the fire press.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/geometry.h"
#include "game/numeric.h"
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

// Drives player 2 mostly by calling the handlers directly, so a test decides how many Timer1 ticks
// happen and the virtual clock stays out of it. An empty log is the proof that a handler touched
// no element.
class HumanPlayerTest : public GameTest {
 protected:
  // A round in play with player 2 at (x, y) walking to (tx, ty), a target
  // it has not seen yet.
  void Walk(double x, double y, float tx, float ty) {
    // Both flags are needed: Timer1 walks only with Running set and RoundOver clear. The base
    // class's Walk, hidden by this one, leaves them alone.
    s.Running = kTrue;
    s.RoundOver = kFalse;
    GameTest::Walk(x, y, tx, ty);
    fake.ClearLog();
  }
  // The true length, not the game's Distance, which comes out short on level lines and would not
  // give 15 for every direction.
  double StepLength(double x0, double y0) const {
    return std::hypot(s.Player2X - x0, s.Player2Y - y0);
  }
  // Five more Timer1 ticks neither move player 2 nor touch any element.
  void ExpectStandsStill() {
    const double x = s.Player2X, y = s.Player2Y;
    fake.ClearLog();
    for (int i = 0; i < 5; ++i) game.Timer1_Timer();
    EXPECT_EQ(s.Player2X, x);
    EXPECT_EQ(s.Player2Y, y);
    EXPECT_TRUE(fake.log.empty());
  }
};

struct TargetCase {
  float x, y, tx, ty;
};

TEST_F(HumanPlayerTest, PointerOverTheFieldSetsTheClampedTarget) {
  // The target is held to 15..385 by 15..285, each axis on its own. Values inside keep their
  // fractions, as 100.25 shows.
  const TargetCase cases[] = {
      {5, 300, 15, 285},       {385.5f, 100, 385, 100}, {0, 0, 15, 15},
      {-3, -3, 15, 15},        {400, 300, 385, 285},    {15, 285, 15, 285},
      {14.9f, 150, 15, 150},   {200, 285.5f, 200, 285}, {100.25f, 150.75f, 100.25f, 150.75f},
      {385, 15, 385, 15},
  };
  for (const auto& c : cases) {
    game.field_MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(s.TargetX, c.tx) << c.x << ", " << c.y;
    EXPECT_EQ(s.TargetY, c.ty) << c.x << ", " << c.y;
  }
  // Only the target changes: no element, no Tag, no walk yet.
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(s.Player2X, 0);
  EXPECT_EQ(s.LastTargetX, 0);
}

// Here the pointer's coordinates count from the sprite's corner, so the target is corner plus
// pointer: 190 + 3 = 193. The clamp must come after the sum: 380 + 30 = 410 becomes 385, while 30
// alone would pass unchanged.
TEST_F(HumanPlayerTest, PointerOverTheSpriteConvertsWithItsCornerAndClearsTheTag) {
  const struct {
    double left, top;
    float x, y, tx, ty;
  } cases[] = {
      {190, 240, 3, 4, 193, 244},
      {0, 0, 3, 4, 15, 15},           // clamped after the conversion
      {380, 280, 30, 30, 385, 285},
      {179.5, 229.25, 0.5f, 0.75f, 180, 230},
  };
  for (const auto& c : cases) {
    fake.At(Element::Player2).left = c.left;
    fake.At(Element::Player2).top = c.top;
    fake.At(Element::Player2).tag = "x";
    fake.ClearLog();
    game.Player2_MouseMove(0, 0, c.x, c.y);
    EXPECT_EQ(s.TargetX, c.tx) << c.left << ", " << c.top;
    EXPECT_EQ(s.TargetY, c.ty) << c.left << ", " << c.top;
    EXPECT_EQ(fake.At(Element::Player2).tag, "");
    EXPECT_EQ(fake.log, std::vector<std::string>{"Tag Player2 "});
  }
}

TEST_F(HumanPlayerTest, PointerOverTheSpriteUsesWhereItIsDrawnNotThePosition) {
  // The arrival step leaves the sprite one step short of the position.
  Walk(200, 250, 200, 205);
  // Steps of 15 take y from 250 through 235 and 220 to 205, the first value in the target's cell,
  // 180 to 209.
  for (int i = 0; i < 10 && !InTargetCell(); ++i) game.Timer1_Timer();
  ASSERT_TRUE(InTargetCell());
  ASSERT_NEAR(s.Player2Y, 205, 1e-9);
  // The sprite is drawn 10 units up and left of the position, so a top of 210 still belongs to y
  // 220, the position before the last step.
  ASSERT_NEAR(fake.At(Element::Player2).top, 210, 1e-9);
  game.Player2_MouseMove(0, 0, 10, 10);
  EXPECT_FLOAT_EQ(s.TargetX, 200);
  // 210 + 10 = 220. Taking the corner from the position instead would give 195 + 10 = 205.
  EXPECT_FLOAT_EQ(s.TargetY, 220);
}

TEST_F(HumanPlayerTest, FirstExitDoesNothingAtAllNotEvenPlayerOnesSprite) {
  Walk(200, 250, 205, 260);
  // Walk makes only x of the last target differ, so matching x is enough to mark the target as
  // seen.
  s.LastTargetX = s.TargetX;  // target already seen, player in its cell
  s.Player1X = 185, s.Player1Y = 65;  // the computer has moved meanwhile
  // The computer's last known position is left out of date on purpose: work done for player 1's
  // sprite would show in the log or in LastPlayer1X.
  s.LastPlayer1X = 200, s.LastPlayer1Y = 50;
  s.Player2Frame = 1;
  ASSERT_TRUE(InTargetCell());
  for (int i = 0; i < 5; ++i) game.Timer1_Timer();
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(s.Player2X, 200);
  EXPECT_EQ(s.Player2Y, 250);
  EXPECT_EQ(s.Player2Frame, 1);
  EXPECT_EQ(s.LastPlayer1X, 200);
}

TEST_F(HumanPlayerTest, SecondExitStopsTheWalkWhileNoRoundIsInPlay) {
  const struct {
    Flag running, roundOver;
    bool walks;
  } cases[] = {
      {kFalse, kFalse, false},  // before a game, or during a shot's pause
      {kFalse, kTrue, false},   // the round is decided
      {kTrue, kTrue, false},
      {kTrue, kFalse, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Running " << c.running << " RoundOver " << c.roundOver);
    Walk(200, 250, 100, 150);
    s.Running = c.running;
    s.RoundOver = c.roundOver;
    // Kept to show that a blocked tick does not mark the target as seen, so the walk can still
    // begin once a round is in play.
    const float last = s.LastTargetX;
    game.Timer1_Timer();
    if (c.walks) {
      EXPECT_NE(s.Player2X, 200);
      EXPECT_EQ(s.LastTargetX, s.TargetX);
      EXPECT_FALSE(fake.log.empty());
    } else {
      EXPECT_EQ(s.Player2X, 200);
      EXPECT_EQ(s.Player2Y, 250);
      EXPECT_EQ(s.LastTargetX, last);
      EXPECT_TRUE(fake.log.empty());
    }
  }
}

TEST_F(HumanPlayerTest, BeforeTheFirstRoundNothingMoves) {
  // At takes an absolute virtual time and RunFor a span from now; both pointer events are handled
  // before RunFor returns.
  fake.At(300, [&] { game.field_MouseMove(0, 0, 100, 100); });
  fake.At(600, [&] { game.Player2_MouseMove(0, 0, 5, 5); });
  fake.RunFor(1000);
  // The one line comes from the pointer over the sprite. The move over the field and the Timer1
  // ticks log nothing.
  EXPECT_EQ(fake.log, std::vector<std::string>{"Tag Player2 "});
  EXPECT_EQ(s.Player2X, 0);
  EXPECT_EQ(s.Player2Y, 0);
  EXPECT_EQ(s.LastTargetX, 0);
  EXPECT_EQ(s.LastTargetY, 0);
  EXPECT_EQ(s.Player2Frame, 0);
}

TEST_F(HumanPlayerTest, WalksTowardTheTargetAlongAQuantisedBearing) {
  Walk(200, 250, 100, 150);
  game.Timer1_Timer();
  EXPECT_NEAR(s.Player2Dir, 315.1183, 1e-4);
  // The step is 15 units along 315.1183 degrees: 15 * 0.7056 = 10.58 to the left and 15 * 0.7086 =
  // 10.63 up. An exact 315 would move both axes by 10.61.
  EXPECT_NEAR(s.Player2X, 189.42, 0.005);
  EXPECT_NEAR(s.Player2Y, 239.37, 0.005);
  EXPECT_EQ(s.Player2Frame, 1);
  EXPECT_EQ(s.LastTargetX, 100);
  EXPECT_EQ(s.LastTargetY, 150);

  // It walks on, alternating its frames, until a step ends in the target's
  // cell, and then stands.
  int steps = 1;
  while (!InTargetCell() && steps < 50) {
    const double x0 = s.Player2X, y0 = s.Player2Y;
    const int frame = s.Player2Frame;
    game.Timer1_Timer();
    ++steps;
    EXPECT_NEAR(StepLength(x0, y0), 15, 1e-9);
    EXPECT_EQ(s.Player2Frame, frame == 1 ? 2 : 1);
  }
  EXPECT_TRUE(InTargetCell());
  // The target's cell is x 90 to 119, y 150 to 179. After seven steps y is inside but x is still
  // near 126; the eighth brings x to about 115.
  EXPECT_EQ(steps, 8);  // about 10.6 units per axis and step
  ExpectStandsStill();
}

TEST_F(HumanPlayerTest, TargetMovedWithinTheCellGivesOneStep) {
  // Start and target share the cell x 180 to 209, y 240 to 269. The unseen target alone causes the
  // step, which overshoots it to about (203.4, 256.7) but stays in the cell.
  Walk(190, 250, 200, 255);
  ASSERT_TRUE(InTargetCell());
  game.Timer1_Timer();
  EXPECT_NEAR(StepLength(190, 250), 15, 1e-9);
  ASSERT_TRUE(InTargetCell());
  const double x = s.Player2X, y = s.Player2Y;
  for (int i = 0; i < 5; ++i) game.Timer1_Timer();
  EXPECT_EQ(s.Player2X, x);
  EXPECT_EQ(s.Player2Y, y);
}

TEST_F(HumanPlayerTest, TargetChangedOnEitherAxisAloneGivesOneStepAndIsRemembered) {
  // Player 2 stands in its target's cell; the last target seen differs from
  // the target in x only, in y only, or in both.
  const struct {
    float lastX, lastY;
  } cases[] = {{201, 255}, {200, 256}, {201, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "last target " << c.lastX << "," << c.lastY);
    Walk(190, 250, 200, 255);
    // Replaces the far-off last target set by Walk, so that a difference of one unit on one axis
    // has to be enough.
    s.LastTargetX = c.lastX;
    s.LastTargetY = c.lastY;
    ASSERT_TRUE(InTargetCell());
    game.Timer1_Timer();
    EXPECT_NEAR(StepLength(190, 250), 15, 1e-9);
    EXPECT_EQ(s.LastTargetX, 200);
    EXPECT_EQ(s.LastTargetY, 255);
    // The step ended in the cell: with the target remembered, it stands.
    ASSERT_TRUE(InTargetCell());
    ExpectStandsStill();
  }
}

TEST_F(HumanPlayerTest, StepOutOfTheCellWalksBack) {
  // The step does not stop at the target: it leaves the cell and comes back.
  Walk(205, 250, 208, 252);
  ASSERT_TRUE(InTargetCell());
  game.Timer1_Timer();
  EXPECT_FALSE(InTargetCell());
  int steps = 1;
  while (!InTargetCell() && steps < 20) game.Timer1_Timer(), ++steps;
  EXPECT_TRUE(InTargetCell());
  EXPECT_GE(steps, 2);
}

TEST_F(HumanPlayerTest, StepsLongerThanACellCanOscillateForever) {
  // A step is 15 units times PlayerSpeed, here 45, more than a cell's 30. From 250 the walk goes
  // 205, 160, 115, and then back and forth between 160 and 115, on either side of the target's
  // cell.
  s.PlayerSpeed = 3;
  Walk(200, 250, 200, 130);
  for (int i = 0; i < 3; ++i) game.Timer1_Timer();
  EXPECT_NEAR(s.Player2Y, 115, 1e-9);  // passed over the cell 120..149
  for (int i = 0; i < 40; ++i) {
    const double y0 = s.Player2Y;
    game.Timer1_Timer();
    EXPECT_FALSE(InTargetCell());
    EXPECT_NEAR(std::fabs(s.Player2Y - y0), 45, 1e-9);
    EXPECT_NEAR(s.Player2Y, i % 2 == 0 ? 160 : 115, 1e-9);
    EXPECT_NEAR(s.Player2X, 200, 1e-9);
  }
}

TEST_F(HumanPlayerTest, TargetLevelWithThePlayerGivesAPlainCompassDirection) {
  const struct {
    float tx;
    double dir, x;
  } cases[] = {{300, 90, 215}, {100, 270, 185}};
  for (const auto& c : cases) {
    Walk(200, 250, c.tx, 250);
    game.Timer1_Timer();
    // Compared exactly: a level target gives 90 or 270 without the cut to multiples of 1/pi
    // degree.
    EXPECT_EQ(s.Player2Dir, c.dir);
    EXPECT_NEAR(s.Player2X, c.x, 1e-9);
    EXPECT_NEAR(s.Player2Y, 250, 1e-9);
  }
}

TEST_F(HumanPlayerTest, TargetOnThePlayersSpotKeepsTheFacing) {
  // With no distance to the target there is no bearing, so Player2Dir stays as it was. The target
  // is still unseen, so a full step of 15 is taken in that old direction.
  Walk(200, 250, 200, 250);
  s.Player2Dir = 123;
  game.Timer1_Timer();
  EXPECT_EQ(s.Player2Dir, 123);
  EXPECT_EQ(s.Player2Frame, 1);
  EXPECT_NEAR(s.Player2X, 200 + 15 * std::sin(123 * Pi / 180), 1e-9);
  EXPECT_NEAR(s.Player2Y, 250 - 15 * std::cos(123 * Pi / 180), 1e-9);
}

TEST_F(HumanPlayerTest, OnlyTheLeftButtonFiresAndOnlyInARoundInPlay) {
  enum Over { kField, kSprite };
  const struct {
    Over over;
    int button;
    Flag running, roundOver;
    bool fires;
  } cases[] = {
      {kField, 1, kTrue, kFalse, true},    {kSprite, 1, kTrue, kFalse, true},
      {kField, 2, kTrue, kFalse, false},   {kSprite, 2, kTrue, kFalse, false},
      {kField, 4, kTrue, kFalse, false},   {kSprite, 4, kTrue, kFalse, false},
      {kField, 1, kFalse, kFalse, false},  {kSprite, 1, kFalse, kFalse, false},
      {kField, 1, kFalse, kTrue, false},   {kSprite, 1, kTrue, kTrue, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.over == kField ? "field" : "Player2") << " button "
                                      << c.button << " Running " << c.running << " RoundOver "
                                      << c.roundOver);
    Place(200, 50, 200, 250, 300, 150);
    s.SphereTarget = 1;
    s.Player2Dir = 30;
    // Seen and in its cell, the target gives Timer1 nothing to do, so ticks that come while the
    // shot's launch pumps events do not walk the player.
    s.TargetX = s.LastTargetX = 200;  // standing in the target's cell
    s.TargetY = s.LastTargetY = 250;
    s.Running = c.running;
    s.RoundOver = c.roundOver;
    fake.ClearLog();
    if (c.over == kField) {
      game.field_MouseDown(c.button, 0, 300, 150);
    } else {
      game.Player2_MouseDown(c.button, 0, 10, 10);
    }
    if (c.fires) {
      EXPECT_EQ(Count(Wave("phaser.wav")), 1);
      EXPECT_EQ(Count("Show Phaser"), 1);
      EXPECT_EQ(fake.Interval(Element::PhaserMove), 50);
    } else {
      EXPECT_TRUE(fake.log.empty());
    }
    // Ends the shot by hand, so that the next case does not start with one in flight.
    fake.SetInterval(Element::PhaserMove, 0);
    fake.At(Element::Phaser).visible = false;
  }
}

TEST_F(HumanPlayerTest, RoundEndingWhileWalkingStopsThePlayer) {
  NewGame(2);  // the sphere chases the user
  // Steps shrink to 0.3 units, so the sphere catches the player long before it reaches the
  // target's cell.
  s.PlayerSpeed = 0.02;
  game.field_MouseMove(0, 0, 385, 15);
  ASSERT_TRUE(fake.RunUntilTrue([&] { return s.RoundOver == kTrue; }, 20000));
  // Still short of its target, the player can only be held back by the end of the round, not by
  // having arrived.
  ASSERT_FALSE(InTargetCell());
  const double x = s.Player2X, y = s.Player2Y;
  // A copy, not a reference: At returns the live state, which would always equal itself in the
  // checks below.
  const auto sprite = fake.At(Element::Player2);
  fake.ClearLog();
  fake.RunFor(2000);
  EXPECT_EQ(s.Player2X, x);
  EXPECT_EQ(s.Player2Y, y);
  EXPECT_EQ(fake.At(Element::Player2).left, sprite.left);
  EXPECT_EQ(fake.At(Element::Player2).top, sprite.top);
  EXPECT_EQ(fake.At(Element::Player2).picture, sprite.picture);
  // The prefix matches both players, so the computer's sprite must stay untouched as well.
  EXPECT_TRUE(Logged("Picture Player").empty());
  EXPECT_TRUE(Logged("Move Player").empty());
}

}  // namespace
}  // namespace orbalon::testing
