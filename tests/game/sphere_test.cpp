#include <cmath>

#include "game/numeric.h"

#include "game_fixture.h"

namespace orbalon::testing {
namespace {

using SphereTest = GameTest;

TEST_F(SphereTest, SetSphereAimsAtThePlayerAndShowsItsPicture) {
  Place(200, 50, 200, 250, 205, 155);
  game.SetSphere(1);
  EXPECT_EQ(s.SphereTarget, 1);
  EXPECT_NEAR(s.SphereDir, 360 - std::atan(5.0 / 105) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(s.SphereDir, 357.2737, 1e-4);
  EXPECT_EQ(fake.At(Element::Sphere).picture, "\\Data\\OrbalonSphere1.bmp");
  EXPECT_TRUE(fake.IsVisible(Element::Sphere));

  game.SetSphere(2);
  EXPECT_NEAR(s.SphereDir, 183.0128, 1e-4);
  EXPECT_EQ(fake.At(Element::Sphere).picture, "\\Data\\OrbalonSphere2.bmp");
}

TEST_F(SphereTest, AimFollowsTheQuadrantRule) {
  const struct {
    double px, py;
    double expected;
  } cases[] = {
      {100, 100, 0},    // straight left: up, as the rule falls
      {300, 100, 180},  // straight right: down
      {200, 50, 0},     // straight above
      {200, 150, 180},  // straight below
      {200, 100, 180},  // the sphere's own position
      {300, 0, 45},     // up and to the right stays the base angle
      {100, 0, 315},    // up and to the left
      {100, 200, 225},  // down and to the left
      {300, 200, 135},  // down and to the right
  };
  for (const auto& c : cases) {
    Place(c.px, c.py, 0, 0, 200, 100);
    s.SphereTarget = 1;
    game.SphereDirect();
    EXPECT_NEAR(s.SphereDir, c.expected, 1e-9) << c.px << "," << c.py;
  }
}

TEST_F(SphereTest, SphereDirectLeavesAnUnknownTargetAlone) {
  Place(200, 50, 200, 250, 205, 155);
  s.SphereDir = 77;
  for (int target : {0, 3, -1}) {
    s.SphereTarget = target;
    game.SphereDirect();
    EXPECT_EQ(s.SphereDir, 77);
  }
}

TEST_F(SphereTest, ChangeSphereSwitchesTargetAndPictureButNotVisibility) {
  Place(200, 50, 200, 250, 205, 155);
  const struct {
    int before, after;
  } cases[] = {{1, 2}, {2, 1}, {0, 1}, {7, 1}};
  for (const auto& c : cases) {
    s.SphereTarget = c.before;
    game.ChangeSphere();
    EXPECT_EQ(s.SphereTarget, c.after);
    EXPECT_EQ(fake.At(Element::Sphere).picture,
              "\\Data\\OrbalonSphere" + std::to_string(c.after) + ".bmp");
  }
  EXPECT_FALSE(fake.IsVisible(Element::Sphere));  // hidden stays hidden
  EXPECT_NEAR(s.SphereDir, 357.2737, 1e-4);       // aimed at player 1
}

TEST_F(SphereTest, MoveSphereFliesTruncatesAndWobbles) {
  Place(200, 50, 200, 250, 205, 155);
  s.SphereTarget = 2;
  s.SphereDir = 180;
  game.MoveSphere(25);
  // Flight to (205, 180), then the wobble from the horizontal distance 5.
  const double x = 205 + 3 * std::sin(5.0);
  EXPECT_NEAR(s.SphereX, x, 1e-12);
  EXPECT_NEAR(s.SphereX, 202.1232, 1e-4);
  EXPECT_NEAR(s.SphereY, 180 + 3 * std::cos(std::fabs(x - 200)), 1e-12);
  EXPECT_NEAR(s.SphereY, 178.4257, 1e-4);
  EXPECT_EQ(fake.Left(Element::Sphere), s.SphereX);
  EXPECT_EQ(fake.Top(Element::Sphere), s.SphereY);
  EXPECT_EQ(s.SphereDir, 180);
  EXPECT_EQ(s.SphereTarget, 2);
}

TEST_F(SphereTest, MoveSphereClampsIntoTheField) {
  // The wobble is 3 sin(|x - p|) and 3 cos(|x - p|): choosing the target
  // player's x picks the wobble. With the player at x, sin 0 = 0, cos 0 = 1.
  const struct {
    double x, y, dir, speed, playerDx;
    double expectX, expectY;
  } cases[] = {
      // x lands on 400 exactly: stays (player at 400, so no x wobble).
      {380, 100, 90, 20, 0, 400, 103},
      // one unit beyond 400: 390.
      {381, 100, 90, 20, 0, 390, 103},
      // y ends at 297 + cos 0 * 3 = 300: stays; 298 + 3 = 301 gives 290.
      {100, 277, 180, 20, 0, 100, 300},
      {100, 278, 180, 20, 0, 100, 290},
      // below 10 on either axis gives 10.
      {15, 100, 270, 20, 0, 10, 103},
      {100, 20, 0, 20, 0, 100, 10},
  };
  for (const auto& c : cases) {
    s.SphereX = c.x, s.SphereY = c.y, s.SphereDir = c.dir;
    s.SphereTarget = 2;
    // The player stands where the sphere's x will be after the flight.
    s.Player2X = Fix(PolarX(c.x, c.y, c.dir, c.speed)) + c.playerDx;
    game.MoveSphere(c.speed);
    EXPECT_NEAR(s.SphereX, c.expectX, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(s.SphereY, c.expectY, 1e-9) << c.x << "," << c.y;
  }
}

TEST_F(SphereTest, FlightTruncatesTowardZeroBeforeTheWobble) {
  // A flight ending at x -0.5 truncates to 0, not -1; the wobble from the
  // distance to the chased player (at x 0) then differs: sin 0 and cos 0
  // against sin 1 and cos(|-1 + 3 sin 1|). The clamp hides x, not y.
  const struct {
    double speed;
    double flownX;  // x after the flight, before the wobble
  } cases[] = {{5.5, 0}, {5.9, 0}, {6.5, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
    s.SphereX = 5, s.SphereY = 150, s.SphereDir = 270;
    s.SphereTarget = 2;
    s.Player2X = 0;
    game.MoveSphere(c.speed);
    const double wobbledX = c.flownX + 3 * std::sin(std::fabs(c.flownX));
    EXPECT_EQ(s.SphereX, 10);
    EXPECT_NEAR(s.SphereY, 150 + 3 * std::cos(std::fabs(wobbledX)), 1e-9);
  }
}

TEST_F(SphereTest, PushSphereKnocksTenUnitsAndClamps) {
  const struct {
    double x, y, dir;
    double expectX, expectY;
  } cases[] = {
      {395, 100, 90, 390, 100},
      {100, 12, 0, 100, 10},
      {200, 200, 180, 200, 210},
      {200, 295, 180, 200, 290},
      {200, 200, 45, 207, 192},  // truncated toward zero
      {15, 200, 270, 10, 200},
      {390, 100, 90, 400, 100},  // exactly on the far edges: kept
      {200, 290, 180, 200, 300},
      {391, 100, 90, 390, 100},
      {200, 291, 180, 200, 290},
  };
  for (const auto& c : cases) {
    s.SphereX = c.x, s.SphereY = c.y, s.SphereDir = 33, s.SphereTarget = 1;
    game.PushSphere(c.dir);
    EXPECT_EQ(s.SphereX, c.expectX) << c.x << "," << c.y << " dir " << c.dir;
    EXPECT_EQ(s.SphereY, c.expectY) << c.x << "," << c.y << " dir " << c.dir;
    EXPECT_EQ(s.SphereDir, 33);
    EXPECT_EQ(fake.Left(Element::Sphere), c.expectX);
  }
}

}  // namespace
}  // namespace orbalon::testing
