// The window as a screen reader finds it, through Qt's accessibility tree:
// the label buttons are buttons with a press action, the round, the message
// and the scores read as static text, the panel's boxes are named by their
// labels.
#include <QAccessible>
#include <QAccessibleActionInterface>

#include "game/pictures.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

class AccessibilityTest : public WindowTest {
 protected:
  // Every interface below the window's, depth first.
  std::vector<QAccessibleInterface*> Tree() {
    std::vector<QAccessibleInterface*> all;
    std::vector<QAccessibleInterface*> open = {QAccessible::queryAccessibleInterface(&W())};
    while (!open.empty()) {
      QAccessibleInterface* i = open.back();
      open.pop_back();
      if (!i) continue;
      all.push_back(i);
      for (int c = 0; c < i->childCount(); ++c) open.push_back(i->child(c));
    }
    return all;
  }

  // The one interface in the tree with this name, or nullptr.
  QAccessibleInterface* Named(const QString& name) {
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* i : Tree()) {
      if (i->text(QAccessible::Name) != name) continue;
      EXPECT_EQ(found, nullptr) << "two elements named " << name.toStdString();
      found = i;
    }
    return found;
  }

  QAccessibleInterface* Of(Element element) {
    return QAccessible::queryAccessibleInterface(Widget(element));
  }
};

TEST_F(AccessibilityTest, LabelButtonsAreButtonsThatPressLikeAClick) {
  Open();
  struct Button {
    Element element;
    const char* name;
  };
  for (const Button& b : {Button{Element::Command1, "New Round"}, Button{Element::Command2, "New Game"},
                          Button{Element::Label7, "Ok"}, Button{Element::Label8, "Cancel"}}) {
    SCOPED_TRACE(b.name);
    QAccessibleInterface* i = Of(b.element);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->text(QAccessible::Name), b.name);
    EXPECT_FALSE(i->text(QAccessible::Description).isEmpty());
    ASSERT_NE(i->actionInterface(), nullptr);
    EXPECT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
  // The bottom row's buttons are found from the window down.
  ASSERT_NE(Named("New Game"), nullptr);
  EXPECT_EQ(Named("New Game")->object(), Widget(Element::Command2));
  EXPECT_EQ(Named("New Round")->object(), Widget(Element::Command1));

  // Labels that only show text have no action.
  for (Element e : {Element::Label3, Element::Label9, Element::Message, Element::Player1Score}) {
    QAccessibleInterface* i = Of(e);
    EXPECT_EQ(i->role(), QAccessible::StaticText) << ElementName(e);
    EXPECT_FALSE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << ElementName(e);
  }

  // New Game's press action starts a game as a click does.
  QAccessibleInterface* newGame = Named("New Game");
  newGame->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(S().RoundNo, 1);
  EXPECT_TRUE(RoundInPlay(S()));
  EXPECT_FALSE(W().IsVisible(Element::Scene));
  // In play, pressing it again does what a click does then: nothing.
  W().SetInterval(Element::GameTimer, 0);
  const std::size_t commands = W().commands.size();
  newGame->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(W().commands.size(), commands);
}

TEST_F(AccessibilityTest, RoundMessageAndScoresReadAsTheyStand) {
  Open();
  Of(Element::Command2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  W().SetInterval(Element::GameTimer, 0);
  struct Text {
    const char* name;
    Element element;
    const char* value;
  };
  for (const Text& t : {Text{"Round 1", Element::GameRounds, "Round 1"},
                        Text{"Game is running", Element::Message, "Game is running"},
                        Text{"Computer's score: 0", Element::Player1Score, "0"},
                        Text{"Your score: 0", Element::Player2Score, "0"}}) {
    SCOPED_TRACE(t.name);
    QAccessibleInterface* i = Named(QString::fromUtf8(t.name));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->object(), Widget(t.element));
    EXPECT_EQ(i->role(), QAccessible::StaticText);
    EXPECT_EQ(i->text(QAccessible::Value), t.value);
  }
  // The names follow the captions.
  W().SetCaption(Element::Player2Score, "1");
  W().SetCaption(Element::Message, "Round To Player");
  EXPECT_EQ(Of(Element::Player2Score)->text(QAccessible::Name), "Your score: 1");
  EXPECT_EQ(Of(Element::Message)->text(QAccessible::Name), "Round To Player");
}

TEST_F(AccessibilityTest, PanelBoxesAreNamedByTheirLabels) {
  Open();
  struct Box {
    Element element;
    const char* name;
  };
  for (const Box& b : {Box{Element::SetSphereSpeed, "Sphere speed"}, Box{Element::SetPlayer, "Player speed"},
                       Box{Element::SetOpponent, "Opponent speed"},
                       Box{Element::SetFrequency, "Fire frequency"}}) {
    SCOPED_TRACE(b.name);
    QAccessibleInterface* i = Of(b.element);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::EditableText);
    EXPECT_EQ(i->text(QAccessible::Name), b.name);
    EXPECT_EQ(i->text(QAccessible::Description), "per cent");
    EXPECT_EQ(i->text(QAccessible::Value), "0");
  }
  W().SetText(Element::SetPlayer, "150");
  EXPECT_EQ(Of(Element::SetPlayer)->text(QAccessible::Value), "150");
}

}  // namespace
}  // namespace orbalon::ui::test
