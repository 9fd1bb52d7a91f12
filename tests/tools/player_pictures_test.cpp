// The players' pictures show where each player faces and what it does:
// every facing index is the figure turned by six degrees a step, the
// walking frames and the firing pose differ from standing, and the two
// sides differ in colour.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "data_dir.h"
#include "picture_metrics.h"

namespace orbalon::test {
namespace {

// A picture turned by resampling differs from one drawn at that angle by a
// little blur at the edges; a wrong facing differs by far more.
constexpr double kSameFacing = 4.0;
// Two facings or poses that a player can tell apart.
constexpr double kVisiblyDifferent = 2.0;

class PlayerPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pictures_ = new std::map<std::string, std::vector<QImage>>;
    for (const PlayerFamily& family : PlayerFamilies()) {
      auto& row = (*pictures_)[family.prefix];
      for (int i = 0; i <= 60; ++i) row.push_back(LoadPicture(family.File(i)));
    }
  }
  static void TearDownTestSuite() {
    delete pictures_;
    pictures_ = nullptr;
  }
  static const std::vector<QImage>& Family(const std::string& prefix) { return pictures_->at(prefix); }

 private:
  static std::map<std::string, std::vector<QImage>>* pictures_;
};

std::map<std::string, std::vector<QImage>>* PlayerPictures::pictures_ = nullptr;

// Index i shows the index-0 picture turned clockwise by i x 6 degrees (0
// up, 15 right, 30 down, 45 left), and no other turn fits it better.
TEST_F(PlayerPictures, EachIndexIsTheFigureTurnedBySixDegreesAStep) {
  for (const PlayerFamily& family : PlayerFamilies()) {
    const std::vector<QImage>& row = Family(family.prefix);
    std::vector<QImage> turns;
    for (int k = 0; k < 60; ++k) turns.push_back(Turned(row[0], k * 6.0));
    for (int i = 1; i <= 60; ++i) {
      SCOPED_TRACE(family.File(i));
      const double own = MeanDifference(turns[i % 60], row[i]);
      EXPECT_LT(own, kSameFacing);
      int best = 0;
      for (int k = 1; k < 60; ++k)
        if (MeanDifference(turns[k], row[i]) < MeanDifference(turns[best], row[i])) best = k;
      EXPECT_EQ(best, i % 60) << "fits the turn of index " << best << " best";
    }
  }
}

// All standing pictures of a player look different from each other, except
// 000 and 060, which both face up.
TEST_F(PlayerPictures, StandingFacingsDifferFromEachOther) {
  for (const std::string prefix : {"playred", "playblue"}) {
    const std::vector<QImage>& row = Family(prefix);
    for (int i = 0; i <= 60; ++i)
      for (int j = i + 1; j <= 60; ++j) {
        const double d = MeanDifference(row[i], row[j]);
        if (i == 0 && j == 60)
          EXPECT_LT(d, 0.5) << prefix << ": 000 and 060 both face up";
        else
          EXPECT_GT(d, kVisiblyDifferent) << prefix << Index3(i) << " vs " << Index3(j);
      }
  }
}

// The two walking frames are different strides, and neither walking nor
// firing looks like standing, at every facing.
TEST_F(PlayerPictures, WalkingAndFiringPosesDifferFromStanding) {
  for (const std::string side : {"playred", "playblue"}) {
    const auto& standing = Family(side);
    const auto& walk1 = Family(side + "1-");
    const auto& walk2 = Family(side + "2-");
    const auto& firing = Family(side + "-s");
    for (int i = 0; i <= 60; ++i) {
      SCOPED_TRACE(side + Index3(i));
      EXPECT_GT(MeanDifference(walk1[i], walk2[i]), kVisiblyDifferent);
      EXPECT_GT(MeanDifference(walk1[i], standing[i]), kVisiblyDifferent);
      EXPECT_GT(MeanDifference(walk2[i], standing[i]), kVisiblyDifferent);
      EXPECT_GT(MeanDifference(firing[i], standing[i]), kVisiblyDifferent);
    }
  }
}

// The computer's pictures are marked red and the user's blue, in every
// family, the neutral pictures included.
TEST_F(PlayerPictures, ComputerIsRedAndUserIsBlue) {
  auto check = [](const QImage& picture, bool red, const std::string& name) {
    const auto hue = MarkingHue(picture);
    ASSERT_TRUE(hue.has_value()) << name << " has no coloured markings";
    if (red)
      EXPECT_LT(HueDistance(*hue, 0.0), 25.0) << name << " hue " << *hue;
    else
      EXPECT_LT(HueDistance(*hue, 220.0), 30.0) << name << " hue " << *hue;
  };
  for (const PlayerFamily& family : PlayerFamilies()) {
    const bool red = family.prefix.rfind("playred", 0) == 0;
    for (int i = 0; i <= 60; ++i) check(Family(family.prefix)[i], red, family.File(i));
  }
  check(LoadPicture("OrbalonPlayer1.bmp"), true, "OrbalonPlayer1.bmp");
  check(LoadPicture("OrbalonPlayer2.bmp"), false, "OrbalonPlayer2.bmp");
}

// The neutral pictures face the viewer: they are not one of the top-down
// standing pictures.
TEST_F(PlayerPictures, NeutralPicturesAreNotTopDownFacings) {
  for (auto [neutral, prefix] : {std::pair{"OrbalonPlayer1.bmp", "playred"},
                                 std::pair{"OrbalonPlayer2.bmp", "playblue"}}) {
    const QImage picture = LoadPicture(neutral);
    for (int i = 0; i < 60; ++i)
      EXPECT_GT(MeanDifference(picture, Family(prefix)[i]), kVisiblyDifferent) << neutral << " vs " << i;
  }
}

// The sphere's hue tells whom it hunts: the one chasing the computer has
// the computer's red, the one chasing the user the user's blue side of
// the colour circle; both glow with a bright core.
TEST(SpherePictures, HueTellsWhomTheSphereHunts) {
  const QImage hunter1 = LoadPicture("OrbalonSphere1.bmp");
  const QImage hunter2 = LoadPicture("OrbalonSphere2.bmp");
  const auto hue1 = MarkingHue(hunter1), hue2 = MarkingHue(hunter2);
  ASSERT_TRUE(hue1 && hue2);
  EXPECT_GT(HueDistance(*hue1, *hue2), 90.0);
  const double red = *MarkingHue(LoadPicture("playred000.bmp"));
  const double blue = *MarkingHue(LoadPicture("playblue000.bmp"));
  EXPECT_LT(HueDistance(*hue1, red), HueDistance(*hue1, blue));
  EXPECT_LT(HueDistance(*hue2, blue), HueDistance(*hue2, red));
  for (const QImage* sphere : {&hunter1, &hunter2}) {
    EXPECT_GT(BrightnessIn(*sphere, QRect(8, 8, 4, 4)).max, 220) << "no bright core";
    EXPECT_LT(BrightnessIn(*sphere, QRect(0, 0, 2, 2)).max, 20) << "the glow must fade into the black field";
  }
}

}  // namespace
}  // namespace orbalon::test
