/*
 * Plays rounds and whole games through the two button handlers and a fake clock, then checks the
 * game state and the log of calls the fake recorded. PlayGame starts a game, DecideRound forces
 * the outcome of the round in play, and Command1_Click leads from one decided round to the next.
 * Positions, speeds and targets are plain fields of the shared state, and a round start writes the
 * positions anew, so a test has to arrange them after the click and before the clock runs. An
 * empty log after a click is the sign that the button was ignored.
 */
#include "game_fixture.h"

namespace orbalon::testing {
namespace {

class RoundsTest : public GameTest {
 protected:
  // Lets the first tick of the round that has just started decide it: the
  // sphere is put on the loser, so the other player wins the round.
  void DecideRound(int winner) {
    // An interval of 500 is what a round start arms, so this confirms that the first tick is still
    // to come. A failed assertion leaves this helper but not the test that called it.
    ASSERT_EQ(fake.Interval(Element::GameTimer), 500);
    // With no shots and no movement, the places set below still hold when the tick looks for a
    // touch.
    s.FireFrequency = 0, s.SphereSpeed = 0, s.OpponentSpeed = 0;
    // The user's player stays on its start place (it stands in its
    // target's cell and the target does not change).
    s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 250;
    // The sphere goes on the loser: for winner 2 it chases player 1 and sits 3 units above that
    // player's position.
    if (winner == 2) {
      s.SphereTarget = 1;
      s.SphereX = s.Player1X, s.SphereY = s.Player1Y - 3;
    } else {
      s.SphereTarget = 2;
      s.SphereX = s.Player2X, s.SphereY = s.Player2Y - 3;
    }
    fake.RunFor(500);
    ASSERT_EQ(s.RoundOver, kTrue);
  }
  // A whole game in which the user wins the rounds marked 2.
  void PlayGame(const std::vector<int>& winners) {
    // Whichever target is drawn here does not matter, because DecideRound overwrites SphereTarget.
    NewGame();
    for (std::size_t i = 0; i < winners.size(); ++i) {
      // New Game has already started round 1, so the click is needed from the second round on. The
      // last round in the list is left decided, with no new one started.
      if (i > 0) game.Command1_Click();
      DecideRound(winners[i]);
    }
  }
};

TEST_F(RoundsTest, NewGameRunsItsStepsInOrder) {
  NewGame(2);
  // The players' elements are placed 5 less than their positions on both axes, so (200, 50) is
  // logged as 195 45, while the sphere's position (205, 155) is logged unchanged. The player
  // pictures appear twice because the round start sets them again.
  const std::vector<std::string> expected = {
      "Picture Player1 \\data\\OrbalonPlayer1.bmp",
      "Picture Player2 \\data\\OrbalonPlayer2.bmp",
      "Hide Sphere",
      "Hide Scene",
      "Pump",
      Wave("inputok.wav"),
      "Mci stop music",
      "Mci close music",
      "Mci Open /opt/orbalon\\data\\music.mid alias music",
      "Mci Play music",
      "Caption Player1Score 0",
      "Caption Player2Score 0",
      "Caption GameRounds     ",
      // The round start.
      "Move Player1 195 45",
      "Move Player2 195 245",
      "Picture Player1 \\data\\OrbalonPlayer1.bmp",
      "Picture Player2 \\data\\OrbalonPlayer2.bmp",
      "Hide Sphere",
      "Caption Message Preparing ...",
      Wave("start.wav", true),
      "Move Sphere 205 155",
      "Caption GameRounds Round 1",
      "Caption Message Game is running",
      "Picture Sphere \\Data\\OrbalonSphere2.bmp",
      "Show Sphere",
      "Interval GameTimer 500",
  };
  // Comparing the whole log makes an extra, missing or reordered call fail, not just a wrong text.
  EXPECT_EQ(fake.log, expected);
  EXPECT_EQ(s.RoundNo, 1);
  EXPECT_EQ(s.Running, kTrue);
  EXPECT_EQ(s.RoundOver, kFalse);
  EXPECT_EQ(s.SphereTarget, 2);
  EXPECT_EQ(fake.randomDraws, 1);
  // The start sound held the event thread for its length.
  EXPECT_EQ(fake.Now(), 1500u + 1);
}

TEST_F(RoundsTest, RoundStartPlacesEveryoneAndKeepsWhatCarriesOver) {
  // These values differ from what a round start would place, so a field that is reset by mistake
  // shows up below.
  s.Player1Dir = 45, s.Player2Dir = 135, s.TargetX = 50, s.TargetY = 60;
  s.PhaserX = 7, s.LastPlayer1X = 9, s.Player2Frame = 2;
  NewGame(1);
  EXPECT_EQ(s.Player1X, 200);
  EXPECT_EQ(s.Player1Y, 50);
  EXPECT_EQ(s.Player2X, 200);
  EXPECT_EQ(s.Player2Y, 250);
  EXPECT_EQ(s.SphereX, 205);
  EXPECT_EQ(s.SphereY, 155);
  // The sphere starts out heading for player 1: from (205, 155) to (200, 50) is 5 left and 105 up,
  // and 360 - atan(5 / 105) in degrees is about 357.2737.
  EXPECT_NEAR(s.SphereDir, 357.2737, 1e-4);
  EXPECT_EQ(s.Player1Dir, 45);
  EXPECT_EQ(s.Player2Dir, 135);
  EXPECT_EQ(s.TargetX, 50);
  EXPECT_EQ(s.TargetY, 60);
  EXPECT_EQ(s.PhaserX, 7);
  EXPECT_EQ(s.LastPlayer1X, 9);
  EXPECT_EQ(s.Player2Frame, 2);
}

// The range is split in half, with 0.5 itself belonging to player 2.
TEST_F(RoundsTest, RandomDrawChoosesTheTarget) {
  const struct {
    double r;
    int target;
  } cases[] = {{0.0, 1}, {0.4999, 1}, {0.5, 2}, {0.9999, 2}};
  for (const auto& c : cases) {
    s.RoundOver = kTrue;  // allow New Game again
    fake.randoms.push_back(c.r);
    game.Command2_Click();
    EXPECT_EQ(s.SphereTarget, c.target) << c.r;
  }
}

TEST_F(RoundsTest, StartSoundOnlyAtTheFirstRoundAndRoundCaptions) {
  PlayGame({2, 1, 2, 1, 2, 1, 2, 1, 2});
  EXPECT_EQ(Count(Wave("start.wav", true)), 1);
  // The prefix leaves out the blank caption that New Game writes first, so the count is one
  // caption per round.
  const auto rounds = Logged("Caption GameRounds Round");
  ASSERT_EQ(rounds.size(), 9u);
  EXPECT_EQ(rounds.front(), "Caption GameRounds Round 1");
  EXPECT_EQ(rounds.back(), "Caption GameRounds Round 9");
  // The tenth round is announced by name instead of as "Round 10".
  game.Command1_Click();
  EXPECT_EQ(fake.At(Element::GameRounds).caption, "Final Round");
  EXPECT_EQ(s.RoundNo, 10);
}

TEST_F(RoundsTest, NewRoundAcceptedOnlyAfterADecidedRoundOfAGame) {
  // Before the first game.
  game.Command1_Click();
  EXPECT_TRUE(fake.log.empty());
  // During a round in play.
  NewGame();
  fake.ClearLog();
  game.Command1_Click();
  EXPECT_TRUE(fake.log.empty());
  // After a decided round: the acknowledgement, then the round start.
  DecideRound(2);
  fake.ClearLog();
  game.Command1_Click();
  ASSERT_FALSE(fake.log.empty());
  EXPECT_EQ(fake.log.front(), Wave("inputok.wav"));
  EXPECT_EQ(s.RoundNo, 2);
  EXPECT_EQ(s.Score2, 1);  // scores kept
  // A new round leaves the music playing and the Scene alone; both belong to the start of a game.
  EXPECT_TRUE(Logged("Mci").empty());
  EXPECT_TRUE(Logged("Hide Scene").empty());
}

// The tenth round is decided like the others, so RoundOver alone would let the button through; the
// round number has to stop it.
TEST_F(RoundsTest, NewRoundIgnoredAfterTheTenthRound) {
  PlayGame({2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  fake.ClearLog();
  game.Command1_Click();
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(s.RoundNo, 10);
}

TEST_F(RoundsTest, NewGameIgnoredInPlayButDiscardsADecidedGame) {
  NewGame();
  fake.ClearLog();
  game.Command2_Click();
  EXPECT_TRUE(fake.log.empty());
  // One decided round is enough for New Game to be accepted, even with rounds left to play.
  DecideRound(1);
  game.Command1_Click();
  DecideRound(1);
  EXPECT_EQ(s.Score1, 2);
  game.Command2_Click();
  EXPECT_EQ(s.Score1, 0);
  EXPECT_EQ(s.RoundNo, 1);
  EXPECT_EQ(fake.At(Element::Player1Score).caption, "0");
}

// Each click is made in a state where it would otherwise be accepted, so the open panel is the one
// reason for the empty log.
TEST_F(RoundsTest, BothButtonsIgnoredWhileThePanelIsOpen) {
  fake.At(Element::Configure).visible = true;
  game.Command2_Click();
  EXPECT_TRUE(fake.log.empty());
  fake.At(Element::Configure).visible = false;
  NewGame();
  DecideRound(2);
  fake.At(Element::Configure).visible = true;
  fake.ClearLog();
  game.Command1_Click();
  game.Command2_Click();
  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(s.RoundNo, 1);
}

TEST_F(RoundsTest, ResetGameBlanksTheRoundCaptionAndTouchesNothingElse) {
  s.RoundNo = 4, s.Score1 = 2, s.Score2 = 1, s.Running = kTrue, s.Player1X = 33;
  game.ResetGame();
  EXPECT_EQ(s.RoundNo, 0);
  EXPECT_EQ(s.Score1, 0);
  EXPECT_EQ(s.Score2, 0);
  EXPECT_EQ(fake.At(Element::GameRounds).caption, "    ");
  EXPECT_EQ(s.Running, kTrue);
  EXPECT_EQ(s.Player1X, 33);
  EXPECT_EQ(fake.log.size(), 3u);  // the three captions
}

struct ResultCase {
  const char* name;
  std::vector<int> winners;
  const char* message;
  const char* picture;
  bool victoryMusic;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name << " (\"" << c.message << "\")"; }

class GameResultTest : public RoundsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(GameResultTest, TenRoundsEndWithTheResult) {
  const ResultCase& c = GetParam();
  PlayGame(c.winners);
  EXPECT_EQ(s.RoundNo, 10);
  EXPECT_EQ(fake.At(Element::Message).caption, c.message);
  EXPECT_EQ(fake.At(Element::GameRounds).caption, "");
  EXPECT_EQ(fake.At(Element::Scene).picture, c.picture);
  EXPECT_TRUE(fake.IsVisible(Element::Scene));
  EXPECT_EQ(fake.Interval(Element::GameTimer), 0);
  // The music is stopped through the one-shot command first.
  const long executeStop = IndexOf("Execute stop music");
  ASSERT_GE(executeStop, 0);
  EXPECT_EQ(fake.log[executeStop + 1], "Execute close music");
  const std::vector<std::string> victory = {
      "Mci stop music", "Mci close music",
      "Mci Open /opt/orbalon\\data\\victory.mid alias music", "Mci Play music"};
  // Cutting the log here keeps the Mci lines of the game's own start out of the comparison.
  std::vector<std::string> after(fake.log.begin() + executeStop, fake.log.end());
  std::vector<std::string> mci;
  for (const auto& l : after) {
    if (l.rfind("Mci", 0) == 0) mci.push_back(l);
  }
  // Just the user's win brings new music; after a loss or a draw no Mci command may follow.
  EXPECT_EQ(mci, c.victoryMusic ? victory : std::vector<std::string>{});
  // The players and the sphere stay under the Scene; nothing runs on.
  EXPECT_TRUE(fake.IsVisible(Element::Sphere));
  // A tick that re-arms its timer logs another interval line, so an unchanged count over 5000 ms,
  // ten times the starting interval, shows that the timer stays off.
  const auto intervals = Logged("Interval GameTimer").size();
  fake.RunFor(5000);
  EXPECT_EQ(Logged("Interval GameTimer").size(), intervals);  // no tick ran
  EXPECT_EQ(s.RoundNo, 10);
  // New Game hides the Scene again and starts over.
  game.Command2_Click();
  EXPECT_FALSE(fake.IsVisible(Element::Scene));
  EXPECT_EQ(s.RoundNo, 1);
}

// The lists give the user 7 to 3, the computer 8 to 2 and a draw at 5 to 5. The names become part
// of the test names, so they must be plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Results, GameResultTest,
    ::testing::Values(
        ResultCase{"UserWins", {2, 2, 1, 2, 2, 1, 2, 2, 1, 2}, "Winner Player",
                   "\\data\\winner2.bmp", true},
        ResultCase{"ComputerWins", {1, 1, 2, 1, 1, 1, 2, 1, 1, 1}, "Winner Computer",
                   "\\data\\winner1.bmp", false},
        ResultCase{"Drawn", {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, "Game Drawn",
                   "\\data\\nowinner.bmp", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundsTest, BothTouchedInOneTickCanDrawTheGame) {
  // Eight rounds at 4 to 4, then two rounds in each of which the sphere
  // touches both players in one tick: 6 to 6 after ten rounds.
  PlayGame({2, 1, 2, 1, 2, 1, 2, 1});
  for (int round = 9; round <= 10; ++round) {
    game.Command1_Click();
    // DecideRound cannot be used here, since it puts the sphere on a single player.
    s.FireFrequency = 0, s.SphereSpeed = 0, s.OpponentSpeed = 0;
    // Player 1 stands at y 50 and player 2 is brought up to y 70 in the same column. The sphere at
    // y 57 is then 7 below the one and 13 above the other, close enough to touch both.
    s.Player2Y = 70;
    s.TargetX = s.LastTargetX = 200, s.TargetY = s.LastTargetY = 70;
    s.SphereTarget = 2, s.SphereX = 200, s.SphereY = 57;
    fake.RunFor(500);
    ASSERT_EQ(s.RoundOver, kTrue);
  }
  // Each of the two rounds adds a point to both scores, 4 + 2 = 6, which is why ten rounds can
  // give twelve points.
  EXPECT_EQ(s.Score1, 6);
  EXPECT_EQ(s.Score2, 6);
  EXPECT_EQ(fake.At(Element::Message).caption, "Game Drawn");
  EXPECT_EQ(fake.At(Element::Scene).picture, "\\data\\nowinner.bmp");
}

}  // namespace
}  // namespace orbalon::testing
