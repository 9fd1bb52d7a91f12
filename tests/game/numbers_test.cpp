/*
 * Checks how directions, picture names and numbers become text, how text is read back as numbers,
 * and how the default random source behaves. Each conversion runs through a table of inputs and
 * expected results. The picture names end in the index that the first table fixes, so a change in
 * rounding shows up in both. Number writing and reading are tested apart and then chained.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/number_text.h"
#include "game/pictures.h"
#include "game/random_source.h"

namespace orbalon {
namespace {

// The direction is rounded to a whole degree, ties to even, and the division by 6 then drops its
// remainder. So 11.5 becomes 12 and gives 002, while 45 / 6 = 7.5 gives 007. A full turn keeps its
// own index 060 and does not wrap to 000.
TEST(PictureIndex, DirectionRoundedHalfEvenThenDividedBySix) {
  const struct {
    double direction;
    const char* expected;
  } cases[] = {
      {0, "000"},     {2.9, "000"},    {4.5, "000"},  // 4.5 rounds down to 4
      {5.5, "001"},   {6.5, "001"},                   // both round to 6
      {11.4, "001"},  {11.5, "002"},   {12.5, "002"}, {17.5, "003"},
      {45, "007"},    {90.24, "015"},  {135, "022"},  {225, "037"},
      {315, "052"},   {315.12, "052"}, {359.4, "059"}, {359.5, "060"},
      {360, "060"},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureIndex(c.direction), c.expected) << c.direction;
}

TEST(PictureNames, PlayerStemsFramesAndPoses) {
  const struct {
    std::string actual;
    const char* expected;
  } cases[] = {
      {StandingPicture(1, 225), "\\data\\playred037.bmp"},
      {StandingPicture(2, 0), "\\data\\playblue000.bmp"},
      {StandingPicture(2, 360), "\\data\\playblue060.bmp"},
      {WalkingPicture(1, 1, 0), "\\data\\playred1-000.bmp"},
      {WalkingPicture(1, 2, 225), "\\data\\playred2-037.bmp"},
      {WalkingPicture(2, 1, 90.24), "\\data\\playblue1-015.bmp"},
      {WalkingPicture(2, 2, 315.12), "\\data\\playblue2-052.bmp"},
      {FiringPicture(1, 45), "\\data\\playred-s007.bmp"},
      {FiringPicture(2, 359.5), "\\data\\playblue-s060.bmp"},
      {NeutralPicture(1), "\\data\\OrbalonPlayer1.bmp"},
      {NeutralPicture(2), "\\data\\OrbalonPlayer2.bmp"},
      // The sphere's pictures are named with a capital D.
      {SpherePicture(1), "\\Data\\OrbalonSphere1.bmp"},
      {SpherePicture(2), "\\Data\\OrbalonSphere2.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(NumberToText, PlainDecimalWithoutTrailingZeros) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {100, "100"},
      {1.5, "1.5"},
      {-5, "-5"},
      {0, "0"},
      {-0.0, "0"},
      {50, "50"},
      {1000, "1000"},  // no thousands separator
      {-0.05, "-0.05"},
      {0.000125, "0.000125"},
      {1234567.5, "1234567.5"},
      {123456789012345, "123456789012345"},
      {1e15, "1000000000000000"},
      // Fifteen significant digits hide the binary noise of per-cent sums.
      {100 * 0.015, "1.5"},
      {100 * 0.07, "7"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value), c.expected) << c.expected;
}

TEST(TextToNumber, LongestLeadingDecimalNumber) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"100", 100},  {"12x", 12},    {"abc", 0},     {"", 0},       {"-5", -5},
      {"1.5", 1.5},  {"  42", 42},   {"\t7", 7},     {"+7", 7},     {".5", 0.5},
      {"5.", 5},     {"-.5", -0.5},  {"1.2.3", 1.2}, {"1,5", 1},    {"0", 0},
      {"-", 0},      {".", 0},       {"- 5", 0},     {"x12", 0},    {"1e2", 100},
      {"1E2", 100},  {"2e-1", 0.2},  {"3e+1", 30},   {"1e", 1},     {"1e+", 1},
      {"4ex", 4},    {"007", 7},     {"0x10", 0},
  };
  // An exponent counts only when digits follow it: "1e+" reads as 1, "2e-1" as 0.2. Hexadecimal is
  // not recognised, so "0x10" stops at the x and gives 0, where strtod would give 16.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToNumber, ReadsBackWhatNumberToTextWrites) {
  // These values fit into fifteen significant digits. 1.0 / 3 would fail here: its text is about
  // six units in the last place off, and EXPECT_DOUBLE_EQ allows four.
  for (double v : {100.0, 1.5, -5.0, 0.015, 37.25, 250.0, -0.05}) {
    EXPECT_DOUBLE_EQ(TextToNumber(NumberToText(v)), v) << v;
  }
}

TEST(DefaultRandom, TwoSourcesDrawTheSameSequence) {
  DefaultRandom a, b;
  // The draws alternate, so a generator state shared by the two sources would break the match.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next()) << "draw " << i;
}

TEST(DefaultRandom, UniformInTheHalfOpenUnitInterval) {
  DefaultRandom r;
  double low = 1, high = 0;
  int below = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double x = r.Next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    low = std::min(low, x);
    high = std::max(high, x);
    if (x < 0.5) ++below;
  }
  // The whole interval is reached and both halves are equally likely.
  EXPECT_LT(low, 0.001);
  EXPECT_GT(high, 0.999);
  // About 10000 of the 20000 draws should fall below 0.5. The tolerance of 400 is more than five
  // standard deviations (about 71 each).
  EXPECT_NEAR(below, n / 2, n / 50);
}

}  // namespace
}  // namespace orbalon
