// The background keeps the bottom row readable, and the title and result
// pictures are real, distinct pictures.
#include <gtest/gtest.h>

#include "picture_metrics.h"

namespace orbalon::test {
namespace {

// The labels of the bottom row, in pixels of the client area: the two
// buttons, the round caption and status line, and the score.
struct LabelArea {
  const char* label;
  QRect area;
};

TEST(Playfield, BottomRowStaysDarkBehindTheLightLabels) {
  const QImage playfield = LoadPicture("playfield.bmp");
  for (const LabelArea& label : {LabelArea{"New Round", QRect(16, 402, 122, 27)},
                                 LabelArea{"New Game", QRect(16, 428, 122, 27)},
                                 LabelArea{"round caption", QRect(140, 402, 262, 27)},
                                 LabelArea{"status line", QRect(140, 428, 262, 27)},
                                 LabelArea{"score", QRect(415, 400, 85, 40)}}) {
    const Brightness b = BrightnessIn(playfield, label.area);
    EXPECT_LT(b.mean, 30.0) << label.label;
    EXPECT_LT(b.max, 70) << label.label;
  }
}

TEST(Playfield, FramesTheFieldWithAVisibleConsole) {
  const QImage playfield = LoadPicture("playfield.bmp");
  // Left, right and top of the field the console shows.
  EXPECT_GT(BrightnessIn(playfield, QRect(0, 31, 45, 325)).mean, 15.0);
  EXPECT_GT(BrightnessIn(playfield, QRect(473, 31, 47, 325)).mean, 15.0);
  EXPECT_GT(BrightnessIn(playfield, QRect(0, 0, 520, 26)).mean, 15.0);
}

TEST(ScenePictures, TitleAndResultsAreDistinctPictures) {
  const char* names[] = {"title.bmp", "winner1.bmp", "winner2.bmp", "nowinner.bmp"};
  for (const char* name : names) {
    const Brightness b = BrightnessIn(LoadPicture(name), QRect(0, 0, 420, 325));
    EXPECT_GT(b.mean, 8.0) << name << " is nearly black";
    EXPECT_GT(b.max, 200) << name << " has no bright lettering";
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      EXPECT_GT(MeanDifference(LoadPicture(names[i]), LoadPicture(names[j])), 8.0) << names[i] << " vs " << names[j];
}

// The computer's win is told in its red, the user's in its blue.
TEST(ScenePictures, ResultsAreInTheWinnersColours) {
  const auto computer = MarkingHue(LoadPicture("winner1.bmp"));
  const auto user = MarkingHue(LoadPicture("winner2.bmp"));
  ASSERT_TRUE(computer && user);
  EXPECT_LT(HueDistance(*computer, 0.0), 30.0) << *computer;
  EXPECT_LT(HueDistance(*user, 215.0), 40.0) << *user;
}

}  // namespace
}  // namespace orbalon::test
