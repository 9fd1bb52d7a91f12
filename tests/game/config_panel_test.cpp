// The configuration panel: opening, the key filter, the correction on
// focus loss, Ok, Cancel and the double-click gate.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace orbalon::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr Element kBoxes[] = {Element::SetSphereSpeed, Element::SetPlayer, Element::SetOpponent,
                              Element::SetFrequency};

// The helpers work on the fake window directly, so each test decides which of the game's handlers
// run and in what order.
class ConfigPanelTest : public GameTest {
 protected:
  // Writes the text without a log line, and without the key filter or the focus-loss correction,
  // so a test can leave any text in a box.
  void Type(Element box, const std::string& text) { fake.At(box).text = text; }
  std::string Box(Element box) { return fake.At(box).text; }
  // Clears the log at the end, so that what a test counts afterwards comes only from its own
  // steps.
  void Open() {
    game.Form_DblClick();
    ASSERT_TRUE(fake.IsVisible(Element::Configure));
    fake.ClearLog();
  }
  // A double click on the window; whether it opened the panel (which is
  // then closed again by Cancel).
  bool DoubleClickOpens() {
    // An empty log is what proves a refusal below, so earlier lines have to go first. Callers lose
    // whatever was logged before this call.
    fake.ClearLog();
    game.Form_DblClick();
    const bool opened = fake.IsVisible(Element::Configure);
    if (opened) {
      EXPECT_EQ(Count(Wave("inputok.wav")), 1);
      // Closes the panel again; left open, it would make the next call report an opening even when
      // the double click was refused.
      game.Label8_Click();
    } else {
      EXPECT_TRUE(fake.log.empty());  // not even the sound
    }
    return opened;
  }
};

TEST_F(ConfigPanelTest, OpeningFillsTheBoxesThenPlaysTheSoundThenShows) {
  game.Form_DblClick();
  EXPECT_EQ(fake.log, (Lines{"Text SetSphereSpeed 100", "Text SetPlayer 100",
                             "Text SetOpponent 100", "Text SetFrequency 100",
                             Wave("inputok.wav"), "Show Configure"}));
  EXPECT_TRUE(fake.IsVisible(Element::Configure));
}

TEST_F(ConfigPanelTest, EachBoxShowsItsOwnSettingInPerCent) {
  s.SphereSpeed = 0.5;
  s.PlayerSpeed = 0.015;
  s.OpponentSpeed = -0.05;
  s.FireFrequency = 2.5;
  // Stale text in every box shows that opening overwrites all four. A setting is shown times 100,
  // so 0.015 becomes "1.5" and -0.05 becomes "-5".
  for (Element box : kBoxes) Type(box, "abc");
  game.Form_DblClick();
  EXPECT_EQ(Box(Element::SetSphereSpeed), "50");
  EXPECT_EQ(Box(Element::SetPlayer), "1.5");
  EXPECT_EQ(Box(Element::SetOpponent), "-5");
  EXPECT_EQ(Box(Element::SetFrequency), "250");
}

TEST_F(ConfigPanelTest, OpeningAgainWhileShownRefillsTheBoxes) {
  Open();
  Type(Element::SetPlayer, "77");
  game.Form_DblClick();
  EXPECT_EQ(Box(Element::SetPlayer), "100");
  // Open() cleared the log, so this one sound belongs to the second double click.
  EXPECT_EQ(Count(Wave("inputok.wav")), 1);
}

TEST_F(ConfigPanelTest, SphereSpeedBoxTakesOnlyDigits) {
  for (int c = '0'; c <= '9'; ++c) EXPECT_EQ(game.SetSphereSpeed_KeyPress(c), c) << char(c);
  // A result of 0 swallows the key. That goes for Backspace and Enter too, and for the sign, point
  // and exponent that a number could otherwise contain.
  for (int c : {int('a'), int('Z'), int('-'), int('+'), int('.'), int(','), int(' '), int('/'),
                int(':'), int('e'), 8 /* Backspace */, 13, 127}) {
    EXPECT_EQ(game.SetSphereSpeed_KeyPress(c), 0) << c;
  }
  EXPECT_TRUE(fake.log.empty());
}

TEST_F(ConfigPanelTest, FocusLossTurnsAZeroIntoOneWithABeep) {
  // What counts is the number the text starts with, not whether the whole text is one: "12x" reads
  // as 12 and stays, while "abc", "." and the empty text read as 0 and become "1". Negative values
  // and fractions are left alone.
  const struct {
    const char* text;
    bool corrected;
  } cases[] = {
      {"0", true},    {"", true},     {"abc", true},  {"00", true},   {"-0", true},
      {"0.0", true},  {".", true},    {"-5", false},  {"1.5", false}, {"12x", false},
      {"100", false}, {" 7", false},  {"0.5", false},
  };
  for (Element box : kBoxes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << ElementName(box) << " \"" << c.text << '"');
      Type(box, c.text);
      fake.ClearLog();
      game.SetBox_LostFocus(box);
      if (c.corrected) {
        // The order matters here: the beep comes first, then the new text.
        EXPECT_EQ(fake.log, (Lines{"Beep", "Text " + std::string(ElementName(box)) + " 1"}));
        EXPECT_EQ(Box(box), "1");
      } else {
        EXPECT_TRUE(fake.log.empty());
        EXPECT_EQ(Box(box), c.text);
      }
    }
  }
}

TEST_F(ConfigPanelTest, OkAppliesTheFourEntriesInPerCentAndCloses) {
  Open();
  Type(Element::SetSphereSpeed, "50");
  Type(Element::SetPlayer, "1.5");
  Type(Element::SetOpponent, "-5");
  Type(Element::SetFrequency, "300");
  game.Label7_Click();
  // Each entry is divided by 100, so "1.5" gives 0.015; a negative entry keeps its sign.
  EXPECT_DOUBLE_EQ(s.SphereSpeed, 0.5);
  EXPECT_DOUBLE_EQ(s.PlayerSpeed, 0.015);
  EXPECT_DOUBLE_EQ(s.OpponentSpeed, -0.05);
  EXPECT_DOUBLE_EQ(s.FireFrequency, 3);
  EXPECT_EQ(fake.log, (Lines{Wave("inputok.wav"), "Hide Configure"}));
  EXPECT_FALSE(fake.IsVisible(Element::Configure));

  // Reopening shows what was applied.
  game.Form_DblClick();
  EXPECT_EQ(Box(Element::SetSphereSpeed), "50");
  EXPECT_EQ(Box(Element::SetPlayer), "1.5");
  EXPECT_EQ(Box(Element::SetOpponent), "-5");
  EXPECT_EQ(Box(Element::SetFrequency), "300");
}

TEST_F(ConfigPanelTest, OkTakesUncorrectedTextsAsTheyStand) {
  Open();
  // No focus loss is simulated, so the zeros reach Ok without being turned into 1.
  Type(Element::SetSphereSpeed, "0");  // typed into the box with the focus
  Type(Element::SetPlayer, "");
  Type(Element::SetOpponent, "abc");
  Type(Element::SetFrequency, "12x");
  game.Label7_Click();
  EXPECT_EQ(s.SphereSpeed, 0);
  EXPECT_EQ(s.PlayerSpeed, 0);
  EXPECT_EQ(s.OpponentSpeed, 0);
  // The leading 12 of "12x" is used, and 12 per cent is 0.12.
  EXPECT_DOUBLE_EQ(s.FireFrequency, 0.12);
  EXPECT_EQ(Count("Beep"), 0);
}

TEST_F(ConfigPanelTest, CancelKeepsTheSettingsAndTheTypedTexts) {
  Open();
  for (Element box : kBoxes) Type(box, "5");
  game.Label8_Click();
  EXPECT_EQ(s.SphereSpeed, 1);
  EXPECT_EQ(s.PlayerSpeed, 1);
  EXPECT_EQ(s.OpponentSpeed, 1);
  EXPECT_EQ(s.FireFrequency, 1);
  EXPECT_EQ(fake.log, (Lines{Wave("inputok.wav"), "Hide Configure"}));
  // Cancel leaves the typed texts in the hidden boxes; it is the next opening that replaces them
  // with the settings.
  for (Element box : kBoxes) EXPECT_EQ(Box(box), "5");
  game.Form_DblClick();
  for (Element box : kBoxes) EXPECT_EQ(Box(box), "100");
}

TEST_F(ConfigPanelTest, AppliedPlayerSpeedActsOnTheNextStep) {
  Open();
  Type(Element::SetPlayer, "50");
  game.Label7_Click();
  s.Running = kTrue;
  // The target lies straight to the right at the same height, so the whole step shows in X: at a
  // setting of 0.5 one tick goes from 200 to 207.5.
  s.Player2X = 200, s.Player2Y = 250;
  s.TargetX = 300, s.TargetY = 250;
  game.Timer1_Timer();
  EXPECT_NEAR(s.Player2X, 207.5, 1e-9);
}

TEST_F(ConfigPanelTest, DoubleClickIsRefusedOnlyWhileRunningAndNotDecided) {
  const struct {
    Flag running, roundOver;
    bool opens;
  } cases[] = {
      {kFalse, kFalse, true},
      {kTrue, kFalse, false},
      {kFalse, kTrue, true},
      // A round decided while a shot launch still held Running.
      {kTrue, kTrue, true},
  };
  // The flags are set by hand, which reaches all four combinations without playing a round. Only
  // Running set with RoundOver clear refuses the double click.
  for (const auto& c : cases) {
    s.Running = c.running;
    s.RoundOver = c.roundOver;
    EXPECT_EQ(DoubleClickOpens(), c.opens) << "Running " << c.running << " RoundOver "
                                           << c.roundOver;
  }
}

TEST_F(ConfigPanelTest, DoubleClickOpensWheneverNoRoundIsInPlay) {
  EXPECT_TRUE(DoubleClickOpens()) << "before the first game";

  NewGame(1);
  EXPECT_FALSE(DoubleClickOpens()) << "round in play";

  // In the pause in which the user's shot leaves player 2, Running is held
  // clear: a double click then opens the panel.
  bool tried = false, opened = false;
  // Looks at the flags once per simulated millisecond by scheduling itself again, until it meets
  // the pause and tries the double click once. It captures local variables by reference, itself
  // included, so it has to stay in scope while events are delivered.
  std::function<void()> poll = [&] {
    if (s.Running == kFalse && s.RoundOver == kFalse) {
      tried = true;
      game.Form_DblClick();
      opened = fake.IsVisible(Element::Configure);
    } else if (!tried) {
      fake.At(fake.Now() + 1, poll);
    }
  };
  // Due at the current time, it first runs when the game next lets events through, which is inside
  // the mouse handler below.
  fake.At(fake.Now(), poll);
  game.field_MouseDown(1, 0, 100, 100);
  ASSERT_EQ(Count(Wave("phaser.wav")), 1);
  EXPECT_TRUE(tried);
  EXPECT_TRUE(opened) << "during a shot's launch pause";
  // The panel opened during the pause is still showing; it must be closed before
  // DoubleClickOpens() can judge by visibility again.
  game.Label8_Click();
  EXPECT_FALSE(DoubleClickOpens()) << "round in play again after the launch";

  // Between rounds and after the game.
  while (true) {
    // The limit is 60000 ms of simulated time for each round, so a round that never ends fails the
    // test instead of hanging it.
    ASSERT_TRUE(fake.RunUntilTrue([&] { return s.RoundOver == kTrue; }, 60000));
    // Leaves before DoubleClickOpens() would clear the log, because the check after the loop looks
    // there for the closing of the music.
    if (s.RoundNo == 10) break;
    EXPECT_TRUE(DoubleClickOpens()) << "after round " << s.RoundNo;
    game.Command1_Click();
    ASSERT_EQ(s.RoundOver, kFalse);
  }
  ASSERT_FALSE(Logged("Execute close music").empty());  // the game is over
  EXPECT_TRUE(DoubleClickOpens()) << "after the game";
}

}  // namespace
}  // namespace orbalon::testing
