/*
 * Checks the maths the game is built on (angles, bearings, polar steps, distances, grid cells,
 * rounding) by calling the functions directly, without a game or window. Many expected values pin
 * deliberate departures from exact geometry, such as angles cut to a coarse step and level
 * distances that come out short, so a more accurate formula would fail here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/geometry.h"
#include "game/numeric.h"

namespace orbalon {
namespace {

TEST(RatioAngle, AnglesFromTheVertical) {
  EXPECT_DOUBLE_EQ(RatioAngle(1, 1), 45);
  EXPECT_NEAR(RatioAngle(3, 4), 36.8699, 1e-4);
  // A zero on either side gives 0, even for (5, 0), where the true angle would be 90.
  EXPECT_EQ(RatioAngle(5, 0), 0);
  EXPECT_EQ(RatioAngle(0, 5), 0);
}

struct BearingCase {
  Point to;
  double expected;
};

TEST(Bearing, QuantisedCompassDirectionsFrom100_100) {
  // At 45 degrees the base angle times pi is 141.37, cut to 141, and 141 / pi = 44.8817. For
  // (99.9, 50) it is cut to 0 and taken from 360, hence 360 and not 0.
  const BearingCase cases[] = {
      {{100, 50}, 0},          {{150, 50}, 44.8817},   {{150, 150}, 135.1183},
      {{50, 150}, 224.8817},   {{50, 50}, 315.1183},   {{101, 0}, 0.3183},
      {{99.9, 50}, 360},       {{100, 150}, 180},
  };
  for (const auto& c : cases) {
    const auto b = Bearing({100, 100}, c.to);
    ASSERT_TRUE(b.has_value()) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(*b, c.expected, 1e-4) << c.to.x << "," << c.to.y;
  }
  // The base angle is a whole multiple of 1/pi degree.
  const double a = *Bearing({100, 100}, {150, 50});
  EXPECT_NEAR(a * Pi, std::round(a * Pi), 1e-9);
}

TEST(Bearing, LevelPointsGiveThePlainCompassDirection) {
  EXPECT_EQ(Bearing({100, 100}, {130, 100}), 90.0);
  EXPECT_EQ(Bearing({100, 100}, {70, 100}), 270.0);
  EXPECT_FALSE(Bearing({100, 100}, {100, 100}).has_value());
}

TEST(Polar, MovesAlongCompassDirections) {
  // The 7 is the start's other coordinate, which must not affect the result.
  EXPECT_NEAR(PolarX(100, 7, 90, 20), 120, 1e-12);
  EXPECT_NEAR(PolarY(7, 100, 90, 20), 100, 1e-12);
  EXPECT_NEAR(PolarY(7, 100, 0, 20), 80, 1e-12);
  EXPECT_NEAR(PolarX(100, 7, 45, 20), 114.1421, 1e-4);
  EXPECT_NEAR(PolarY(7, 100, 45, 20), 85.8579, 1e-4);
  EXPECT_NEAR(PolarX(100, 7, 270, 20), 80, 1e-12);
  EXPECT_NEAR(PolarY(7, 100, 180, 20), 120, 1e-12);
}

TEST(Distance, GameDistance) {
  EXPECT_EQ(Distance(0, 0, 0, 0), 0);
  EXPECT_NEAR(Distance(0, 0, 1, 0), 0.8219, 1e-4);
  EXPECT_NEAR(Distance(0, 0, 100, 0), 99.5907, 1e-4);
  EXPECT_NEAR(Distance(0, 0, 70, 70), 98.9949, 1e-4);
  EXPECT_EQ(Distance(3, 4, 10, 20), Distance(10, 20, 3, 4));
  // The start positions of a round.
  EXPECT_NEAR(Distance(205, 155, 200, 50), 104.7555, 1e-4);
  EXPECT_NEAR(Distance(205, 155, 200, 250), 94.7731, 1e-4);
}

TEST(SameCell, ThirtyUnitCellsAnchoredAtTheOrigin) {
  EXPECT_TRUE(SameCell({29.9, 0}, {0, 0}));
  EXPECT_FALSE(SameCell({30, 0}, {29.9, 0}));
  // Cells need floor: truncating -0.1 / 30 would give cell 0 instead of -1.
  EXPECT_FALSE(SameCell({-0.1, 0}, {0, 0}));
  EXPECT_TRUE(SameCell({-0.1, -29}, {-29.9, -0.5}));
  EXPECT_FALSE(SameCell({10, 29.9}, {10, 30}));
}

TEST(Numeric, FixIntAndIntegerDivision) {
  EXPECT_EQ(Fix(-2.7), -2);
  EXPECT_EQ(Int(-2.7), -3);
  EXPECT_EQ(Fix(2.7), 2);
  EXPECT_EQ(Int(2.7), 2);
  const struct {
    double value, expected;
  } halves[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}};
  for (const auto& h : halves) EXPECT_EQ(RoundHalfEven(h.value), h.expected) << h.value;
  EXPECT_EQ(IntDivide(45, 6), 7);
  // 359.5 rounds to 360 before the division; 59.9 truncated would give 59.
  EXPECT_EQ(IntDivide(359.5, 6), 60);
  EXPECT_EQ(IntDivide(-7, 6), -1);
  EXPECT_EQ(IntDivide(10, 2.5), 5);  // 2.5 rounds to 2
}

}  // namespace
}  // namespace orbalon
