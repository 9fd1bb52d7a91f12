// Pointer input over the field and its images, and the double-click gate.
#include "game/pictures.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

using PointerTest = WindowTest;

TEST_F(PointerTest, MovesOverTheFieldWalkThePlayerThere) {
  Open();
  StartHeldRound();
  const double startLeft = W().Left(Element::Player2);
  const double startTop = W().Top(Element::Player2);
  MoveTo(FieldPoint(100, 150));  // no button held
  EXPECT_EQ(S().TargetX, 100);
  EXPECT_EQ(S().TargetY, 150);
  // Timer1 walks the player to the target's cell and stops there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SameCell({S().Player2X, S().Player2Y}, {100, 150}); },
                              5000));
  EXPECT_LT(W().Left(Element::Player2), startLeft - 50);
  EXPECT_LT(W().Top(Element::Player2), startTop - 50);
  EXPECT_TRUE(Contains(W().pictures, WalkingPicture(2, 1, S().Player2Dir)) ||
              Contains(W().pictures, WalkingPicture(2, 2, S().Player2Dir)));
  // The sprite is drawn where the element was moved.
  EXPECT_EQ(Widget(Element::Player2)->x(), static_cast<int>(std::floor(W().Left(Element::Player2))));
}

TEST_F(PointerTest, MovesOverPlayer2ArriveRelativeToItsCorner) {
  Open();
  StartHeldRound();
  // No movement tick may come between the move and the checks: one would
  // find the player in its target's cell and set the Tag again.
  W().SetInterval(Element::Timer1, 0);
  W().SetTag(Element::Player2, "x");
  const double left = W().Left(Element::Player2);
  const double top = W().Top(Element::Player2);
  MoveTo(At(Element::Player2, {3, 4}));
  EXPECT_EQ(W().Tag(Element::Player2), "");
  EXPECT_FLOAT_EQ(S().TargetX, static_cast<float>(left + 3));
  EXPECT_FLOAT_EQ(S().TargetY, static_cast<float>(top + 4));
}

TEST_F(PointerTest, PressOnPlayer2FiresTheShot) {
  Open();
  StartHeldRound();
  Press(At(Element::Player2));  // the whole launch runs inside the press
  Release(At(Element::Player2));
  EXPECT_TRUE(W().IsVisible(Element::Phaser));
  EXPECT_TRUE(W().Timer(Element::PhaserMove)->isActive());
  EXPECT_TRUE(Contains(W().waves, AssetDir() + asset::kPhaser));
  EXPECT_TRUE(RoundInPlay(S()));
  // The shot flies off the field and ends.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !W().Timer(Element::PhaserMove)->isActive(); }, 5000));
}

TEST_F(PointerTest, RightButtonOnTheFieldDoesNotFire) {
  Open();
  StartHeldRound();
  Click(FieldPoint(60, 60), Qt::RightButton);
  EXPECT_FALSE(W().IsVisible(Element::Phaser));
  EXPECT_FALSE(W().Timer(Element::PhaserMove)->isActive());
}

// The sphere, the computer's player and the shots take the pointer's events
// and do nothing with them; nothing reaches the field beneath.
class BlockingImageTest : public WindowTest, public ::testing::WithParamInterface<Element> {};

TEST_P(BlockingImageTest, MovesAndPressesOverItReachNothing) {
  Open();
  StartHeldRound();
  const Element image = GetParam();
  W().Move(image, 300, 120);
  W().SetVisible(image, true);
  const float targetX = S().TargetX;
  const float targetY = S().TargetY;
  const std::size_t waves = W().waves.size();

  MoveTo(At(image));
  Click(At(image));
  EXPECT_EQ(S().TargetX, targetX);
  EXPECT_EQ(S().TargetY, targetY);
  EXPECT_EQ(W().waves.size(), waves);  // no phaser sound: no shot
  EXPECT_FALSE(W().Timer(Element::PhaserMove)->isActive());

  // Hidden, it takes nothing: the field beneath gets the pointer.
  W().SetVisible(image, false);
  MoveTo(FieldPoint(305, 125));
  EXPECT_EQ(S().TargetX, 305);
  EXPECT_EQ(S().TargetY, 125);
}

INSTANTIATE_TEST_SUITE_P(Images, BlockingImageTest,
                         ::testing::Values(Element::Sphere, Element::Player1, Element::Phaser,
                                           Element::Phaser2),
                         [](const auto& info) { return std::string(ElementName(info.param)); });

TEST_F(PointerTest, TitleCoversTheFieldFromThePointer) {
  Open();
  MoveTo(FieldPoint(100, 100));  // over Scene, which shows the title
  EXPECT_EQ(S().TargetX, 0);
  EXPECT_EQ(S().TargetY, 0);
}

// Where a double click lands, and whether it opens the panel.
struct DoubleClickCase {
  const char* name;
  Element element;  // Orbalon: the window's background
  QPoint offset;
  bool opens;
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }


class DoubleClickTest : public WindowTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, OnlyTheBackgroundOpensThePanel) {
  Open();
  const DoubleClickCase& c = GetParam();
  if (c.element == Element::field) W().SetVisible(Element::Scene, false);
  DoubleClick(At(c.element, c.offset));
  EXPECT_EQ(W().IsVisible(Element::Configure), c.opens);
  EXPECT_EQ(Contains(W().waves, AssetDir() + asset::kInputOk), c.opens);
  if (c.opens) {
    EXPECT_EQ(W().Text(Element::SetSphereSpeed), "100");
    EXPECT_EQ(W().Text(Element::SetFrequency), "100");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, DoubleClickTest,
    ::testing::Values(DoubleClickCase{"Background", Element::Orbalon, {10, 10}, true},
                      DoubleClickCase{"BetweenLabels", Element::Orbalon, {139, 440}, true},
                      DoubleClickCase{"Scene", Element::Scene, {200, 150}, false},
                      DoubleClickCase{"Field", Element::field, {200, 150}, false},
                      DoubleClickCase{"Message", Element::Message, {100, 10}, false},
                      DoubleClickCase{"Score", Element::Player1Score, {5, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, DoubleClickOnBackgroundDuringARoundDoesNothing) {
  Open();
  StartHeldRound();
  const std::size_t waves = W().waves.size();
  DoubleClick(At(Element::Orbalon, {10, 10}));
  EXPECT_FALSE(W().IsVisible(Element::Configure));
  EXPECT_EQ(W().waves.size(), waves);
  // Between rounds it opens again.
  S().RoundOver = kTrue;
  S().Running = kFalse;
  DoubleClick(At(Element::Orbalon, {10, 12}));
  EXPECT_TRUE(W().IsVisible(Element::Configure));
}

}  // namespace
}  // namespace orbalon::ui::test
