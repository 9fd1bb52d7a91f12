// The configuration panel on the real window: typing, the key filter, the
// correction when the focus moves, Ok and Cancel.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "game/pictures.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

// Each test starts with the window open and the panel showing, then drives it with real clicks and
// keys. Results are read back from the boxes, from the beeps and waves the window records, and
// from the settings in S(), which Ok changes and Cancel leaves alone. The order of clicks matters:
// a box is corrected when the focus leaves it, not while it is being typed in.
class PanelTest : public WindowTest {
 protected:
  void SetUp() override {
    Open();
    OpenPanel();
  }

  void OpenPanel() {
    // Successive openings double-click at y 10, 11, 12 and then 10 again, so no two in a row hit
    // the same point.
    DoubleClick(At(Element::Orbalon, {10, 10 + opened_++ % 3}));
    ASSERT_TRUE(W().IsVisible(Element::Configure));
  }

  // The cast is unchecked, so pass only the four entry boxes, not a label or the panel.
  QLineEdit* Box(Element box) { return static_cast<QLineEdit*>(Widget(box)); }

  // Clicks into a box and empties it with keys that type no character.
  void Empty(Element box) {
    // Delete is used because the sphere speed box discards Backspace. Eight presses clear up to
    // eight characters, and those past the end do nothing. The click also takes the focus from the
    // box before, which may correct that one.
    Click(At(box));
    ASSERT_EQ(QApplication::focusWidget(), Widget(box));
    QTest::keyClick(Widget(box), Qt::Key_Home);
    for (int i = 0; i < 8; ++i) QTest::keyClick(Widget(box), Qt::Key_Delete);
    ASSERT_EQ(Box(box)->text(), "");
  }

  // Types at the cursor without moving the focus, so click into the box first if leaving it is to
  // be tested.
  void Type(Element box, const char* text) { QTest::keyClicks(Widget(box), text); }

  int opened_ = 0;
};

// The panel is made after the window's first paint; whatever asks for one
// of its elements before finds it as it would have been from the start.
TEST(PanelBeforeTheWindowShows, ItsElementsAreThereWhenAskedFor) {
  // The window is never shown here, so each lookup has to work without a first paint.
  RecordingWindow window(AssetDir());
  EXPECT_EQ(window.Text(Element::SetPlayer), "0");
  window.SetText(Element::SetFrequency, "120");
  EXPECT_EQ(window.Text(Element::SetFrequency), "120");
  auto* label = qobject_cast<QLabel*>(window.Widget(Element::Label3));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Sphere speed");
  EXPECT_EQ(label->buddy(), window.Widget(Element::SetSphereSpeed));
  EXPECT_EQ(label->parentWidget(), window.Widget(Element::Configure));
  window.SetCaption(Element::Label2, "Settings");
  EXPECT_EQ(qobject_cast<QLabel*>(window.Widget(Element::Label2))->text(), "Settings");
}

TEST_F(PanelTest, FocusMovesThroughTheBoxesInRowOrder) {
  Click(At(Element::SetSphereSpeed));
  const Element order[] = {Element::SetPlayer, Element::SetOpponent, Element::SetFrequency};
  for (Element next : order) {
    // The key goes to whichever widget has the focus, so each Tab continues from where the last
    // one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Widget(next)) << ElementName(next);
  }
  // A click on a label keeps the focus where it is.
  Click(At(Element::Label3));
  EXPECT_EQ(QApplication::focusWidget(), Widget(Element::SetFrequency));
  Click(At(Element::Configure, {400, 10}));
  EXPECT_EQ(QApplication::focusWidget(), Widget(Element::SetFrequency));
  // Three boxes were left by Tab, and none held a zero to correct.
  EXPECT_EQ(W().beeps, 0);
}

struct TypingCase {
  const char* name;
  Element box;
  const char* start;  // set by the program
  std::vector<int> keys;  // Qt keys; letters and digits type themselves
  const char* expected;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes; it is found because
// it shares the namespace of the type.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }


// PanelTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TypingTest : public PanelTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, TypesAsTheBoxAllows) {
  const TypingCase& c = GetParam();
  W().SetText(c.box, c.start);
  Click(At(c.box));
  // The click may put the cursor anywhere in the text; End gives every case the same starting
  // point.
  QTest::keyClick(Widget(c.box), Qt::Key_End);
  for (int key : c.keys) {
    // Qt's codes for keys such as Home or Backspace lie far above 127, so smaller values are
    // characters and are typed as such.
    if (key < 128) QTest::keyClick(Widget(c.box), static_cast<char>(key));
    else QTest::keyClick(Widget(c.box), static_cast<Qt::Key>(key));
  }
  EXPECT_EQ(Box(c.box)->text().toStdString(), c.expected);
}

// The limit of three applies to typing, not to text set by the program: "1000" stays but refuses a
// 7. In the player box two Backspaces turn "1000" into "10", which leaves room for the x.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(
        TypingCase{"DigitsGetIn", Element::SetSphereSpeed, "", {'4', '2'}, "42"},
        TypingCase{"LettersAndSignsAreDiscarded", Element::SetSphereSpeed, "5", {'a', '-', '.'}, "5"},
        TypingCase{"BackspaceIsDiscarded", Element::SetSphereSpeed, "100", {Qt::Key_Backspace}, "100"},
        TypingCase{"DeleteStillErases", Element::SetSphereSpeed, "100",
                   {Qt::Key_Home, Qt::Key_Delete}, "00"},
        TypingCase{"ArrowsMoveTheCursor", Element::SetSphereSpeed, "10",
                   {Qt::Key_Left, '5'}, "150"},
        TypingCase{"AtMostThreeTyped", Element::SetSphereSpeed, "", {'1', '2', '3', '4'}, "123"},
        TypingCase{"LongerTextFromTheProgramStays", Element::SetSphereSpeed, "1000", {'7'}, "1000"},
        TypingCase{"ErasingMakesRoomAgain", Element::SetPlayer, "1000",
                   {Qt::Key_Backspace, Qt::Key_Backspace, 'x'}, "10x"},
        TypingCase{"OtherBoxesTakeEveryCharacter", Element::SetPlayer, "", {'1', '.', '5'}, "1.5"},
        TypingCase{"MinusInOpponent", Element::SetOpponent, "", {'-', '5'}, "-5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box opens full with "100". Typing 7 over the selection replaces all three characters, so the
// limit does not block it, and 5 then makes "75".
TEST_F(PanelTest, ASelectionIsReplacedWithinTheLimit) {
  Click(At(Element::SetSphereSpeed));
  QTest::keyClick(Widget(Element::SetSphereSpeed), Qt::Key_Home);
  QTest::keyClick(Widget(Element::SetSphereSpeed), Qt::Key_End, Qt::ShiftModifier);
  Type(Element::SetSphereSpeed, "75");
  EXPECT_EQ(Box(Element::SetSphereSpeed)->text(), "75");
}

struct CorrectionCase {
  const char* name;
  Element box;
  const char* typed;
  bool byTab;  // else a click into the next box
  const char* expected;
  int beeps;
};

void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << c.name; }


class CorrectionTest : public PanelTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionTest, LeavingABoxCorrectsAZero) {
  const CorrectionCase& c = GetParam();
  Empty(c.box);
  Type(c.box, c.typed);
  if (c.byTab) {
    QTest::keyClick(Widget(c.box), Qt::Key_Tab);
  } else {
    // The click must land in a different box, or the focus would not leave the one under test.
    const Element other = c.box == Element::SetSphereSpeed ? Element::SetOpponent : Element::SetSphereSpeed;
    Click(At(other));
    EXPECT_EQ(QApplication::focusWidget(), Widget(other));
  }
  EXPECT_EQ(Box(c.box)->text().toStdString(), c.expected);
  EXPECT_EQ(W().beeps, c.beeps);
}

// Empty text, "0" and "abc" all count as zero and become "1" with one beep, while "-5" and "12x"
// stay as typed without a beep.
INSTANTIATE_TEST_SUITE_P(
    Entries, CorrectionTest,
    ::testing::Values(CorrectionCase{"EmptiedByClick", Element::SetPlayer, "", false, "1", 1},
                      CorrectionCase{"ZeroByTab", Element::SetSphereSpeed, "0", true, "1", 1},
                      CorrectionCase{"LettersByTab", Element::SetOpponent, "abc", true, "1", 1},
                      CorrectionCase{"NegativeStays", Element::SetOpponent, "-5", true, "-5", 0},
                      CorrectionCase{"NumberStays", Element::SetPlayer, "12x", false, "12x", 0},
                      // From the last box the Tab key goes on to the field.
                      CorrectionCase{"LastBoxToField", Element::SetFrequency, "0", true, "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Empty clicks into the next box, so the earlier ones are left holding non-zero text and
// nothing beeps. The zero goes into the last box because leaving it for another box would turn it
// into "1".
TEST_F(PanelTest, OkTakesTheTextsAsTheyStand) {
  Empty(Element::SetSphereSpeed);
  Type(Element::SetSphereSpeed, "50");
  Empty(Element::SetPlayer);
  Type(Element::SetPlayer, "1.5");
  Empty(Element::SetOpponent);
  Type(Element::SetOpponent, "-5");
  Empty(Element::SetFrequency);
  Type(Element::SetFrequency, "0");  // keeps the focus: not corrected
  const std::size_t waves = W().waves.size();
  Click(Element::Label7);

  EXPECT_FALSE(W().IsVisible(Element::Configure));
  EXPECT_EQ(W().beeps, 0);
  EXPECT_EQ(W().waves.size(), waves + 1);
  // The speeds are typed in per cent and kept as fractions: "50" gives 0.5 and "1.5" gives 0.015.
  EXPECT_DOUBLE_EQ(S().SphereSpeed, 0.5);
  EXPECT_DOUBLE_EQ(S().PlayerSpeed, 0.015);
  EXPECT_DOUBLE_EQ(S().OpponentSpeed, -0.05);
  EXPECT_EQ(S().FireFrequency, 0);
  EXPECT_NE(QApplication::focusWidget(), Widget(Element::SetFrequency));

  // Reopening fills the boxes from the settings, so this checks the way back from fraction to per
  // cent.
  OpenPanel();
  EXPECT_EQ(W().Text(Element::SetSphereSpeed), "50");
  EXPECT_EQ(W().Text(Element::SetPlayer), "1.5");
  EXPECT_EQ(W().Text(Element::SetOpponent), "-5");
  EXPECT_EQ(W().Text(Element::SetFrequency), "0");
}

TEST_F(PanelTest, CancelKeepsTheSettings) {
  Empty(Element::SetSphereSpeed);
  Type(Element::SetSphereSpeed, "7");
  // Moving on leaves "7" in its box uncorrected, so Cancel has a finished entry to drop.
  Click(At(Element::SetPlayer));
  Click(Element::Label8);
  EXPECT_FALSE(W().IsVisible(Element::Configure));
  EXPECT_EQ(S().SphereSpeed, 1);
  EXPECT_EQ(W().Text(Element::SetSphereSpeed), "7");  // until the next opening
  OpenPanel();
  // The untouched speed of 1 is shown as 100 per cent again.
  EXPECT_EQ(W().Text(Element::SetSphereSpeed), "100");
}

TEST_F(PanelTest, ThePanelCoversTheFieldFromThePointer) {
  // With Scene hidden, a target that stays at 0 is the panel's doing and not Scene's.
  W().SetVisible(Element::Scene, false);
  MoveTo(FieldPoint(100, 100));
  EXPECT_EQ(S().TargetX, 0);
  EXPECT_EQ(S().TargetY, 0);
}

}  // namespace
}  // namespace orbalon::ui::test
