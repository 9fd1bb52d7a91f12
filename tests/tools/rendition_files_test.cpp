// The high-resolution renditions beside the data directory: one for every
// picture of the game and for nothing else, each an opaque bitmap of twice
// the size, drawn from the same art (scaled down it is its picture) and at
// its own resolution (it holds detail that enlarging the picture cannot
// give).
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include "data_dir.h"
#include "picture_metrics.h"

namespace orbalon::test {
namespace {

// A rendition scaled down differs from its picture by the way the edges
// fall on the coarser pixels (at most about 2 for the small sphere).
constexpr double kSameArt = 3.0;
// A rendition differs from its picture enlarged by far more than it
// differs from the picture when scaled down; an enlarged copy does not.
constexpr double kDetailFactor = 2.0;

std::set<std::string> FileNames(const std::string& dir, const std::string& suffix) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.insert(name);
  }
  return names;
}

TEST(RenditionFiles, EveryPictureHasOneAndNothingElseHas) {
  ASSERT_NE(std::filesystem::weakly_canonical(RenditionDir()).parent_path(),
            std::filesystem::weakly_canonical(DataDir()))
      << "the renditions must not be inside the data directory";
  const std::set<std::string> pictures = FileNames(DataDir(), ".bmp");
  ASSERT_EQ(pictures.size(), 497u);  // the 505 files without the 6 sounds and 2 pieces of music
  const std::set<std::string> renditions = FileNames(RenditionDir(), "");
  for (const std::string& name : pictures) EXPECT_TRUE(renditions.count(name)) << "no rendition of " << name;
  for (const std::string& name : renditions) EXPECT_TRUE(pictures.count(name)) << "unexpected " << name;
}

TEST(RenditionFiles, AreOpaqueBitmapsOfTwiceTheSize) {
  for (const std::string& name : FileNames(DataDir(), ".bmp")) {
    SCOPED_TRACE(name);
    const QSize size = QImageReader(QString::fromStdString(DataFile(name))).size();
    QImageReader reader(QString::fromStdString(RenditionFile(name)));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage rendition = reader.read();
    ASSERT_FALSE(rendition.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(rendition.size(), size * 2);
    EXPECT_FALSE(rendition.hasAlphaChannel());
  }
}

class Renditions : public ::testing::Test {
 protected:
  struct Pair {
    QImage picture, rendition;
  };
  static void SetUpTestSuite() {
    pairs_ = new std::map<std::string, Pair>;
    for (const std::string& name : FileNames(DataDir(), ".bmp"))
      (*pairs_)[name] = {LoadPicture(name), LoadRendition(name)};
  }
  static void TearDownTestSuite() {
    delete pairs_;
    pairs_ = nullptr;
  }
  static const std::map<std::string, Pair>& Pairs() { return *pairs_; }

 private:
  static std::map<std::string, Pair>* pairs_;
};

std::map<std::string, Renditions::Pair>* Renditions::pairs_ = nullptr;

TEST_F(Renditions, ScaledDownAreTheirPictures) {
  for (const auto& [name, pair] : Pairs()) {
    ASSERT_EQ(pair.rendition.size(), pair.picture.size() * 2) << name;
    EXPECT_LT(MeanDifference(HalfSize(pair.rendition), pair.picture), kSameArt) << name;
  }
}

// A player's rendition scaled down is nearer its own picture than the same
// player's other poses at that facing and its pictures at the neighbouring
// facings: each name holds its own facing and pose.
TEST_F(Renditions, PlayerRenditionsShowTheirOwnFacingAndPose) {
  const std::vector<PlayerFamily> families = PlayerFamilies();
  for (const PlayerFamily& family : families) {
    const std::string side = family.prefix.rfind("playred", 0) == 0 ? "playred" : "playblue";
    for (int i = 0; i <= 60; ++i) {
      const std::string name = family.File(i);
      SCOPED_TRACE(name);
      const QImage half = HalfSize(Pairs().at(name).rendition);
      const double own = MeanDifference(half, Pairs().at(name).picture);
      for (const PlayerFamily& other : families) {
        if (other.prefix.compare(0, side.size(), side) != 0) continue;  // the other player
        for (int j : {i - 1, i, i + 1}) {
          if (j < 0 || j > 60 || (other.prefix == family.prefix && j == i)) continue;
          EXPECT_LT(own, MeanDifference(half, Pairs().at(other.File(j)).picture)) << "vs " << other.File(j);
        }
      }
    }
  }
}

TEST_F(Renditions, HoldDetailThatEnlargingThePictureCannotGive) {
  for (const auto& [name, pair] : Pairs()) {
    SCOPED_TRACE(name);
    const QSize size = pair.rendition.size();
    const double own = MeanDifference(HalfSize(pair.rendition), pair.picture);
    for (Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
      const QImage enlarged = pair.picture.scaled(size, Qt::IgnoreAspectRatio, mode);
      EXPECT_GT(MeanDifference(pair.rendition, enlarged), kDetailFactor * own)
          << (mode == Qt::FastTransformation ? "pixel-doubled" : "smoothly enlarged");
    }
  }
}

}  // namespace
}  // namespace orbalon::test
