// The window's start-up and close handlers.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "game/orbalon.h"
#include "game/pictures.h"
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

using Lines = std::vector<std::string>;

// A window whose start-up has not run yet.
struct Unloaded {
  // Runs after all members are built, so the game already exists when it is attached.
  Unloaded() { fake.Attach(game); }
  // Must be declared before game, which is constructed with it; members are built in the order of
  // declaration.
  FakePlatform fake;
  Orbalon game{fake};
  // A reference, so tests can set fields before Form_Load and read the results through it
  // afterwards.
  GameState& s = game.State();
};

// Comparing the whole log fixes both the order of the steps and that nothing else is logged. The
// title picture is loaded before Scene is shown.
TEST(Startup, PlacesThePlayersAndShowsTheTitle) {
  Unloaded w;
  w.game.Form_Load();
  EXPECT_EQ(w.fake.log, (Lines{"Picture Orbalon \\data\\playfield.bmp", "Move Player1 195 45",
                               "Move Player2 195 245", "Picture Scene \\data\\title.bmp",
                               "Show Scene"}));
  EXPECT_EQ(w.fake.At(Element::Orbalon).picture, asset::kPlayfield);
  EXPECT_EQ(w.fake.At(Element::Scene).picture, asset::kTitle);
  EXPECT_TRUE(w.fake.IsVisible(Element::Scene));
  EXPECT_FALSE(w.fake.IsVisible(Element::Configure));
  EXPECT_FALSE(w.fake.IsVisible(Element::Sphere));
  // Only Timer1 runs; start-up arms none of the others.
  EXPECT_EQ(w.fake.Interval(Element::Timer1), 10);
  EXPECT_EQ(w.fake.Interval(Element::GameTimer), 0);
  EXPECT_EQ(w.fake.Interval(Element::PhaserMove), 0);
  EXPECT_EQ(w.fake.Interval(Element::Phaser2Move), 0);
}

// The fields set beforehand hold values other than 0, so reading 0 afterwards shows that Form_Load
// itself writes them.
TEST(Startup, ZeroesTheGameAndSetsTheFourSettingsToOne) {
  Unloaded w;
  // Whatever the record held, the flags and counts start at 0.
  w.s.RoundOver = kTrue;
  w.s.Running = kTrue;
  w.s.RoundNo = 7;
  w.s.Score1 = 3;
  w.s.Score2 = 4;
  w.game.Form_Load();
  const GameState& s = w.s;
  EXPECT_EQ(s.RoundOver, 0);
  EXPECT_EQ(s.Running, 0);
  EXPECT_EQ(s.RoundNo, 0);
  EXPECT_EQ(s.Score1, 0);
  EXPECT_EQ(s.Score2, 0);
  EXPECT_EQ(s.SphereSpeed, 1);
  EXPECT_EQ(s.OpponentSpeed, 1);
  EXPECT_EQ(s.FireFrequency, 1);
  EXPECT_EQ(s.PlayerSpeed, 1);
  // Every other field stays 0 until a round starts, although the two
  // player elements now stand on the field.
  const double zeros[] = {s.Player1X,  s.Player1Y,   s.Player2X,    s.Player2Y,   s.PhaserX,
                          s.PhaserY,   s.Phaser2X,   s.Phaser2Y,    s.SphereX,    s.SphereY,
                          s.Player1Dir, s.Player2Dir, s.SphereDir,  s.PhaserDir,  s.Phaser2Dir,
                          s.TargetX,   s.TargetY,    s.LastTargetX, s.LastTargetY,
                          s.LastPlayer1X, s.LastPlayer1Y};
  // The array holds copies taken after Form_Load. The index in the message tells which entry
  // failed, counting from 0 in the order listed above.
  for (size_t i = 0; i < std::size(zeros); ++i) EXPECT_EQ(zeros[i], 0) << "field " << i;
  EXPECT_EQ(s.SphereTarget, 0);
  EXPECT_EQ(s.Player1Frame, 0);
  EXPECT_EQ(s.Player2Frame, 0);
  EXPECT_EQ(w.fake.Tag(Element::Player2), "");
}

// Each text covers a whole group of log lines; Picture Player, for instance, stands for both
// players. Start-up also draws no random number.
TEST(Startup, LoadsNoPlayerPictureSoundOrMusic) {
  Unloaded w;
  w.game.Form_Load();
  EXPECT_TRUE(w.fake.Logged("Picture Player").empty());
  EXPECT_TRUE(w.fake.Logged("Picture Sphere").empty());
  EXPECT_TRUE(w.fake.Logged("Wave").empty());
  EXPECT_TRUE(w.fake.Logged("Mci").empty());
  EXPECT_TRUE(w.fake.Logged("Caption").empty());
  EXPECT_EQ(w.fake.randomDraws, 0);
}

// The playfield is the first step of start-up and the title picture the last but one, so the cases
// cover a failure at either end and both together.
TEST(Startup, GoesOnPastPicturesThatCannotBeRead) {
  const struct {
    bool playfield, title;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "missing playfield " << c.playfield << " title "
                                      << c.title);
    // A fresh window for each case keeps pictures and log lines of the previous case out of the
    // checks.
    Unloaded w;
    if (c.playfield) w.fake.unreadable.insert(asset::kPlayfield);
    if (c.title) w.fake.unreadable.insert(asset::kTitle);
    EXPECT_NO_THROW(w.game.Form_Load());
    EXPECT_EQ(w.fake.At(Element::Orbalon).picture, c.playfield ? "" : asset::kPlayfield);
    EXPECT_EQ(w.fake.At(Element::Scene).picture, c.title ? "" : asset::kTitle);
    // The steps after the failed one have all run.
    EXPECT_EQ(w.fake.At(Element::Player1).left, 195);
    EXPECT_EQ(w.fake.At(Element::Player2).top, 245);
    EXPECT_EQ(w.s.PlayerSpeed, 1);
    EXPECT_TRUE(w.fake.IsVisible(Element::Scene));
    // Scene is shown as the last step even when its picture could not be loaded.
    EXPECT_EQ(w.fake.log.back(), "Show Scene");
  }
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the closing test, which needs
// the fixture, has a suite apart from Startup.
class CloseTest : public GameTest {};

// Both commands are sent whether or not a game has started its music, and stop comes before close.
TEST_F(CloseTest, ClosingStopsThenClosesTheMusic) {
  game.Form_Unload();
  EXPECT_EQ(fake.log, (Lines{"Mci stop music", "Mci close music"}));

  // The same while a game plays its music.
  NewGame(1);
  fake.RunFor(1000);
  // Makes sure the music has really started; otherwise the second half would only repeat the
  // first.
  ASSERT_EQ(Count("Mci Play music"), 1);
  fake.ClearLog();
  game.Form_Unload();
  EXPECT_EQ(fake.log, (Lines{"Mci stop music", "Mci close music"}));
}

}  // namespace
}  // namespace orbalon::testing
