// The players' sprites: walking and standing pictures, the Tag that
// remembers player 2's standing picture, and where the sprites are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/geometry.h"
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

using Lines = std::vector<std::string>;

// Drives the player animation directly or through Timer1, then checks the drawing calls recorded
// in the fake's log as well as the resulting state.
class SpritesTest : public GameTest {
 protected:
  // Puts the game in mid-round so that tests can call the timers without NewGame. Tests that do
  // start a game set Running back to kFalse first.
  SpritesTest() {
    s.Running = kTrue;
    s.RoundOver = kFalse;
  }
  // What one Timer1 tick did to player 2's sprite.
  Lines Player2Tick() {
    // Dropping earlier entries limits the result to this one tick. The log is kept afterwards, so
    // a caller can still check what the same tick did to other elements.
    fake.ClearLog();
    game.Timer1_Timer();
    Lines lines;
    for (const auto& line : fake.log) {
      // The blanks on both sides match the whole element name. A cleared Tag still matches,
      // because its line "Tag Player2 " ends in a blank.
      if (line.find(" Player2 ") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(SpritesTest, WalkingStepShowsTheFramePictureAndMovesTheCorner) {
  s.Player2X = 115, s.Player2Y = 100;
  // The picture number is the direction divided by 6, cut to a whole number: 90.24 / 6 = 15.04
  // gives 015.
  s.Player2Dir = 90.24;
  s.Player2Frame = 1;
  s.TargetX = 385, s.TargetY = 100;
  fake.At(Element::Player2).tag = "x";
  game.AnimatePlayers();
  EXPECT_EQ(Logged("Tag Player2"), Lines{"Tag Player2 "});
  EXPECT_EQ(Logged("Picture Player2"), Lines{"Picture Player2 \\data\\playblue1-015.bmp"});
  // The sprite's corner lies 10 units left of and above the player's position: (115, 100) is drawn
  // at (105, 90).
  EXPECT_EQ(Logged("Move Player2"), Lines{"Move Player2 105 90"});
  EXPECT_LT(IndexOf("Tag Player2 "), IndexOf("Picture Player2 \\data\\playblue1-015.bmp"));
}

TEST_F(SpritesTest, InTheTargetsCellTheStandingPictureIsLoadedOnce) {
  s.Player2X = 200, s.Player2Y = 250;
  // 315.12 / 6 = 52.52 gives picture 052, so the fraction is dropped, not rounded.
  s.Player2Dir = 315.12;
  s.TargetX = 205, s.TargetY = 255;
  // An arbitrary corner that no placement would produce here; finding it unchanged at the end
  // proves that standing does not move the sprite.
  fake.At(Element::Player2).left = 123;
  game.AnimatePlayers();
  EXPECT_EQ(Logged("Picture Player2"), Lines{"Picture Player2 \\data\\playblue052.bmp"});
  EXPECT_EQ(fake.At(Element::Player2).tag, "x");
  EXPECT_TRUE(Logged("Move Player2").empty());
  fake.ClearLog();
  // The Tag is now "x", which marks the standing picture as already showing, so the second call
  // writes neither picture nor Tag.
  game.AnimatePlayers();
  EXPECT_TRUE(Logged("Picture Player2").empty());
  EXPECT_TRUE(Logged("Tag Player2").empty());
  EXPECT_EQ(fake.At(Element::Player2).left, 123);
}

TEST_F(SpritesTest, ArrivalLeavesTheSpriteOneStepShort) {
  // The distance of 45 takes three steps of 15: y goes 250, 235, 220, 205. The first two steps
  // draw the corner at 225 and 210.
  Walk(200, 250, 200, 205);
  EXPECT_EQ(Player2Tick(), (Lines{"Tag Player2 ", "Picture Player2 \\data\\playblue1-000.bmp",
                                  "Move Player2 190 225"}));
  EXPECT_EQ(Player2Tick(), (Lines{"Tag Player2 ", "Picture Player2 \\data\\playblue2-000.bmp",
                                  "Move Player2 190 210"}));
  // The arrival step: standing picture, Tag set, the sprite stays.
  EXPECT_EQ(Player2Tick(), (Lines{"Picture Player2 \\data\\playblue000.bmp", "Tag Player2 x"}));
  EXPECT_DOUBLE_EQ(s.Player2Y, 205);
  // The player is at 205, which would put the corner at 195, but the arrival step does not place
  // the sprite, so it keeps 210 from the step before.
  EXPECT_EQ(fake.At(Element::Player2).top, 210);
  EXPECT_TRUE(Player2Tick().empty());
  // This looks at the whole log, not just player 2's lines: once player 2 is on the target, the
  // tick draws nothing for player 1 either.
  EXPECT_TRUE(fake.log.empty());
}

TEST_F(SpritesTest, TargetMovedWithinTheCellWithTheTagSetChangesNoPicture) {
  Walk(200, 250, 200, 205);
  // The bound of 10 turns a walk that does not arrive into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 10 && !InTargetCell(); ++i) game.Timer1_Timer();
  ASSERT_TRUE(InTargetCell());
  ASSERT_EQ(fake.At(Element::Player2).tag, "x");
  game.field_MouseMove(0, 0, 205, 195);
  // Kept to prove that player 2 really steps in the next tick; without a step, an empty result
  // would say nothing about the Tag.
  const double y0 = s.Player2Y;
  EXPECT_TRUE(Player2Tick().empty());
  ASSERT_NE(s.Player2Y, y0);  // it did step
  ASSERT_TRUE(InTargetCell());
  // Player 1's sprite is still updated in that tick.
  EXPECT_EQ(Logged("Picture Player1").size(), 1u);
}

TEST_F(SpritesTest, PointerOverTheSpriteMakesTheNextArrivalLoadTheStandingPictureAgain) {
  s.Player2X = 195, s.Player2Y = 195;
  s.TargetX = s.LastTargetX = 195;
  s.TargetY = s.LastTargetY = 195;
  fake.At(Element::Player2).left = 185;
  fake.At(Element::Player2).top = 185;
  fake.At(Element::Player2).tag = "x";
  // The pointer position is relative to the sprite's corner: 185 + 12 = 197 and 185 + 8 = 193. The
  // handler also clears the Tag, which is what lets the next arrival load a picture.
  game.Player2_MouseMove(0, 0, 12, 8);  // target (197, 193), same cell
  ASSERT_EQ(fake.At(Element::Player2).tag, "");
  const Lines lines = Player2Tick();
  ASSERT_TRUE(InTargetCell());
  // From (195, 195) to (197, 193) is up and to the right at 45 degrees, and 45 / 6 = 7.5 gives
  // picture 007.
  EXPECT_EQ(lines, (Lines{"Picture Player2 \\data\\playblue007.bmp", "Tag Player2 x"}));
  EXPECT_EQ(fake.At(Element::Player2).left, 185);
}

TEST_F(SpritesTest, PlayerOneWalksOnTheStepAfterAMoveAndStandsBetween) {
  // Player 2 stands with its picture showing, so only player 1 changes.
  s.Player2X = 200, s.Player2Y = 250;
  s.TargetX = 205, s.TargetY = 255;
  fake.At(Element::Player2).tag = "x";
  s.Player1X = 200, s.Player1Y = 50;
  s.LastPlayer1X = 200, s.LastPlayer1Y = 50;

  // Places the sphere relative to player 1 before each tick, so that every tick moves the player
  // by the same 15 left and 15 down.
  const auto gameTick = [&](double sx, double sy) {
    s.SphereTarget = 1;
    s.SphereX = sx, s.SphereY = sy;
    game.GameTimer_Timer();
  };
  fake.ClearLog();
  gameTick(s.Player1X + 60, s.Player1Y - 30);  // to (185, 65), facing 225
  ASSERT_EQ(s.Player1Dir, 225);
  for (int i = 0; i < 3; ++i) game.AnimatePlayers();
  gameTick(s.Player1X + 60, s.Player1Y - 30);  // to (170, 80)
  for (int i = 0; i < 2; ++i) game.AnimatePlayers();
  gameTick(s.Player1X + 60, s.Player1Y - 30);  // to (155, 95)
  game.AnimatePlayers();
  // Six animation calls give six pictures. The first call after each move walks, alternating
  // frames 1, 2, 1, and further calls without a move stand. Direction 225 gives 225 / 6 = 37.5, so
  // 037.
  EXPECT_EQ(Logged("Picture Player1"), (Lines{
                                           "Picture Player1 \\data\\playred1-037.bmp",
                                           "Picture Player1 \\data\\playred037.bmp",
                                           "Picture Player1 \\data\\playred037.bmp",
                                           "Picture Player1 \\data\\playred2-037.bmp",
                                           "Picture Player1 \\data\\playred037.bmp",
                                           "Picture Player1 \\data\\playred1-037.bmp",
                                       }));
  EXPECT_EQ(s.Player1Frame, 1);
  EXPECT_EQ(s.LastPlayer1X, 155);
  EXPECT_EQ(s.LastPlayer1Y, 95);
  // The animation never places player 1; only the game ticks do.
  EXPECT_EQ(Logged("Move Player1").size(), 3u);
  EXPECT_TRUE(Logged("Picture Player2").empty());
}

TEST_F(SpritesTest, MovesWithinTheSameWholeNumberShowNoWalkingPicture) {
  s.OpponentSpeed = 0.05;  // 0.75 units per step
  s.Player2X = 200, s.Player2Y = 250;
  s.TargetX = 205, s.TargetY = 255;
  fake.At(Element::Player2).tag = "x";
  // Last and current position start out equal, so only the steps below can cause a walking
  // picture.
  s.Player1X = s.LastPlayer1X = 200.9;
  s.Player1Y = s.LastPlayer1Y = 24;  // too high up for a vertical step
  const auto stepLeft = [&] {
    s.SphereTarget = 1;
    s.SphereX = 300, s.SphereY = 200;
    fake.randoms = {0.0, 0.99};  // no shot
    game.GameTimer_Timer();
    game.AnimatePlayers();
  };
  fake.ClearLog();
  stepLeft();  // 200.15: still 200
  EXPECT_DOUBLE_EQ(s.Player1X, 200.15);
  // A standing picture leaves the remembered position alone, so small moves add up: the next step
  // compares 199.4 with 200.9, not with 200.15, and 199 differs from 200.
  EXPECT_EQ(s.LastPlayer1X, 200.9);
  EXPECT_EQ(s.Player1Frame, 0);
  stepLeft();  // 199.4
  EXPECT_EQ(Logged("Picture Player1"), (Lines{"Picture Player1 \\data\\playred045.bmp",
                                              "Picture Player1 \\data\\playred1-045.bmp"}));
  // The walking step remembers the exact position; only the comparison uses whole numbers.
  EXPECT_DOUBLE_EQ(s.LastPlayer1X, 199.4);
}

// A change of player 1's whole-number position on either axis alone is a
// walking step; a move that keeps both whole numbers is not.
TEST_F(SpritesTest, PlayerOneWalksWhenEitherWholeNumberChanges) {
  struct Case {
    const char* name;
    double x, y;  // moved to, from (200.5, 50.5)
    bool walks;
  };
  // Distance does not decide: 50.5 to 49.9 is only 0.6 but goes from 50 to 49 and walks, while 0.4
  // on both axes stays within 200 and 50.
  const Case cases[] = {
      {"down alone", 200.5, 65.5, true},
      {"up alone, across a whole number", 200.5, 49.9, true},
      {"right alone", 215.5, 50.5, true},
      {"left alone, across a whole number", 199.9, 50.5, true},
      {"within both whole numbers", 200.9, 50.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Player2X = 200, s.Player2Y = 250;
    s.TargetX = 205, s.TargetY = 255;
    fake.At(Element::Player2).tag = "x";
    s.Player1Dir = 180;
    // Frame and last position are set anew for each case, because a walking step changes both.
    s.Player1Frame = 0;
    s.LastPlayer1X = 200.5, s.LastPlayer1Y = 50.5;
    s.Player1X = c.x, s.Player1Y = c.y;
    fake.ClearLog();
    game.AnimatePlayers();
    EXPECT_EQ(Logged("Picture Player1"),
              (Lines{c.walks ? "Picture Player1 \\data\\playred1-030.bmp"
                             : "Picture Player1 \\data\\playred030.bmp"}));
    EXPECT_EQ(s.Player1Frame, c.walks ? 1 : 0);
    // Without a walking step the remembered y stays 50.5 even though the player is now at 50.9.
    EXPECT_EQ(s.LastPlayer1Y, c.walks ? c.y : 50.5);
  }
}

// Player 1 counts as walking here because the remembered position still differs from the start
// place; this first step then stores (200, 50).
TEST_F(SpritesTest, FirstAnimationOfTheFirstRoundShowsPlayerOneWalking) {
  s.Running = kFalse;
  NewGame(1);
  fake.ClearLog();
  // Timer1 is long due after the start sound; its first tick comes at once.
  fake.RunFor(1);
  ASSERT_FALSE(Logged("Picture Player1").empty());
  EXPECT_EQ(Logged("Picture Player1").front(), "Picture Player1 \\data\\playred1-000.bmp");
  EXPECT_EQ(s.Player1Frame, 1);
  EXPECT_EQ(s.LastPlayer1X, 200);
  EXPECT_EQ(s.LastPlayer1Y, 50);
}

TEST_F(SpritesTest, NeutralPicturesStayWhileTheTargetCellHoldsTheStartPlace) {
  // The pointer was left over player 2's start place in an earlier round.
  s.Running = kFalse;
  s.TargetX = s.LastTargetX = 205;
  s.TargetY = s.LastTargetY = 255;
  NewGame(2);
  fake.ClearLog();
  fake.RunFor(1000);
  ASSERT_FALSE(Logged("Move Sphere").empty());  // game ticks have run
  // The prefix without a number covers both players: while player 2 stands in the target's cell
  // from the start, player 1 keeps its neutral picture too, although game ticks are running.
  EXPECT_TRUE(Logged("Picture Player").empty());
  EXPECT_EQ(fake.At(Element::Player1).picture, "\\data\\OrbalonPlayer1.bmp");
  EXPECT_EQ(fake.At(Element::Player2).picture, "\\data\\OrbalonPlayer2.bmp");
  // The corner is also still the one from the start of the round, since no walking step has placed
  // the sprite.
  EXPECT_EQ(fake.At(Element::Player2).left, 195);
  EXPECT_EQ(fake.At(Element::Player2).top, 245);
}

}  // namespace
}  // namespace orbalon::testing
