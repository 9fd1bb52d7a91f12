// The label buttons New Game and New Round on the real window.
#include "game/pictures.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

using RoundsTest = WindowTest;

TEST_F(RoundsTest, NewGameStartsARunningRound) {
  Open();
  Click(Element::Command2);
  EXPECT_FALSE(W().IsVisible(Element::Scene));
  EXPECT_TRUE(W().IsVisible(Element::Sphere));
  EXPECT_TRUE(RoundInPlay(S()));
  EXPECT_EQ(S().RoundNo, 1);
  EXPECT_EQ(Caption(Element::GameRounds), "Round 1");
  EXPECT_EQ(Caption(Element::Message), "Game is running");
  EXPECT_EQ(W().Left(Element::Sphere), 205);
  EXPECT_EQ(W().Top(Element::Sphere), 155);
  EXPECT_TRUE(Contains(W().pictures, NeutralPicture(1)));
  EXPECT_TRUE(Contains(W().pictures, NeutralPicture(2)));
  EXPECT_TRUE(Contains(W().pictures, SpherePicture(S().SphereTarget)));
  EXPECT_TRUE(Contains(W().waves, AssetDir() + asset::kStart));
  const std::vector<std::string> music = {
      "stop music", "close music", "Open " + AssetDir() + asset::kMusic + " alias music",
      "Play music"};
  EXPECT_EQ(W().commands, music);

  // The sphere shows the picture loaded for it, from "\Data\".
  EXPECT_EQ(Widget(Element::Sphere)->size(), QSize(20, 20));
  QTimer* tick = W().Timer(Element::GameTimer);
  EXPECT_TRUE(tick->isActive());
  EXPECT_EQ(tick->interval(), 500);
  // After the first game tick the round ticks every 50 ms, until it is
  // decided.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tick->interval() == 50 || S().RoundOver; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return S().RoundOver == kTrue; }, 20000));
  EXPECT_FALSE(tick->isActive());
  const QString message = Caption(Element::Message);
  EXPECT_TRUE(message == "Round To Player" || message == "Round To Computer")
      << message.toStdString();
}

TEST_F(RoundsTest, ButtonsActOnlyWhenTheirRoundStateAllows) {
  Open();
  // New Round before the first game: nothing.
  Click(Element::Command1);
  EXPECT_EQ(S().RoundNo, 0);
  EXPECT_TRUE(W().IsVisible(Element::Scene));

  StartHeldRound();
  const std::size_t commands = W().commands.size();
  // During a round in play neither button does anything.
  Click(Element::Command2);
  Click(Element::Command1);
  EXPECT_EQ(S().RoundNo, 1);
  EXPECT_EQ(W().commands.size(), commands);

  // A decided round: New Round starts the next, keeping the music.
  S().RoundOver = kTrue;
  S().Running = kFalse;
  Click(Element::Command1);
  EXPECT_EQ(S().RoundNo, 2);
  EXPECT_EQ(W().commands.size(), commands);
  EXPECT_EQ(Caption(Element::GameRounds), "Round 2");

  // With the panel open both buttons are ignored.
  W().SetInterval(Element::GameTimer, 0);
  S().RoundOver = kTrue;
  S().Running = kFalse;
  W().SetVisible(Element::Configure, true);
  Click(Element::Command1);
  Click(Element::Command2);
  EXPECT_EQ(S().RoundNo, 2);

  // Closed again, New Game starts a new game from round 1.
  W().SetVisible(Element::Configure, false);
  Click(Element::Command2);
  EXPECT_EQ(S().RoundNo, 1);
  EXPECT_GT(W().commands.size(), commands);
}

}  // namespace
}  // namespace orbalon::ui::test
