// Closing the window, also in the middle of a handler that pumps events,
// and the stop on a picture that cannot be read.
#include <QTimer>
#include <iostream>

#include "game/pictures.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

using CloseTest = WindowTest;

TEST_F(CloseTest, ClosingStopsAndClosesTheMusicThenActsOnNothing) {
  Open();
  EXPECT_TRUE(W().close());
  EXPECT_TRUE(W().Closed());
  EXPECT_FALSE(W().isVisible());
  const std::vector<std::string> sent = {"stop music", "close music"};
  EXPECT_EQ(W().commands, sent);
  for (Element e : {Element::Timer1, Element::PhaserMove, Element::Phaser2Move, Element::GameTimer})
    EXPECT_FALSE(W().Timer(e)->isActive()) << ElementName(e);

  // What a handler still running would do now changes nothing and cannot
  // fail, not even on a picture that does not exist.
  W().SetVisible(Element::Sphere, true);
  W().SetInterval(Element::GameTimer, 50);
  W().SetCaption(Element::Message, "late");
  EXPECT_NO_THROW(W().SetPicture(Element::Player1, "\\data\\missing.bmp"));
  W().PumpEvents();
  EXPECT_FALSE(W().IsVisible(Element::Sphere));
  EXPECT_FALSE(W().Timer(Element::GameTimer)->isActive());
  EXPECT_EQ(Caption(Element::Message), "");
  // The clock goes on, so a pending Wait comes to its end.
  const auto start = W().TickCount();
  W().Game().Wait(20);
  EXPECT_GE(W().TickCount() - start, 20u);
}

TEST_F(CloseTest, CloseDuringTheUsersLaunchEndsItQuietly) {
  Open();
  StartHeldRound();
  const std::size_t waves = W().waves.size();
  // The close arrives while the launch pumps events for its turn.
  QTimer::singleShot(0, window_.get(), [this] { W().close(); });
  Press(At(Element::Player2));
  Release(At(Element::Player2));
  EXPECT_TRUE(W().Closed());
  EXPECT_EQ(W().commands.back(), "close music");
  // The launch went on to its end without acting on the window.
  EXPECT_FALSE(W().IsVisible(Element::Phaser));
  EXPECT_FALSE(W().Timer(Element::PhaserMove)->isActive());
  EXPECT_EQ(W().waves.size(), waves);
}

TEST_F(CloseTest, CloseDuringTheComputersLaunchEndsTheTickQuietly) {
  Open();
  StartHeldRound();
  // The computer fires from inside a game tick; the close comes while its
  // launch pumps events.
  S().SphereX = 350;
  S().SphereY = 280;
  QTimer::singleShot(0, window_.get(), [this] { W().close(); });
  W().Game().Player1Shoot();
  EXPECT_TRUE(W().Closed());
  EXPECT_FALSE(W().IsVisible(Element::Phaser2));
  EXPECT_FALSE(W().Timer(Element::Phaser2Move)->isActive());
}

TEST(PictureErrorTest, AnUnreadablePictureStopsTheProgramWithItsMessage) {
  EXPECT_EXIT(
      {
        RecordingWindow window(EmptyDir());
        window.SetErrorDialog([](const std::string& text) { std::cerr << "dialog: " << text; });
        window.show();
        // New Game loads the first player picture, which is not there.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          window.Widget(Element::Command2)->geometry().center());
        std::exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1), "dialog: .*OrbalonPlayer1\\.bmp");
}

}  // namespace
}  // namespace orbalon::ui::test
