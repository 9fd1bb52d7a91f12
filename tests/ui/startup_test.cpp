// The window as it opens: layout, pictures of its own, start-up state.
#include <QApplication>
#include <QScreen>

#include "game/pictures.h"
#include "ui/builtin_pictures.h"
#include "ui/config_box.h"
#include "ui/label_element.h"
#include "ui/picture_widget.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

using StartupTest = WindowTest;

TEST_F(StartupTest, OpensCentredWithTitleOverFieldAndPlayersPlaced) {
  Open();
  EXPECT_EQ(W().windowTitle(), "Orbalon");
  EXPECT_EQ(W().windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(W().windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(W().size(), QSize(520, 456));
  EXPECT_EQ(W().minimumSize(), W().maximumSize());
  // Centred before it was first shown. Here no window manager draws a
  // frame; under a real one the frame is known beforehand and the outer
  // frame is centred (the end-to-end test checks it under openbox).
  const QRect screen = W().screen()->geometry();
  const QRect outer = W().frameGeometry();
  EXPECT_NEAR(outer.center().x(), screen.center().x(), (outer.width() - 520) / 2 + 1);
  EXPECT_NEAR(outer.center().y(), screen.center().y(), (outer.height() - 456) / 2 + 1);

  EXPECT_TRUE(W().IsVisible(Element::Scene));
  EXPECT_TRUE(W().IsVisible(Element::field));
  for (Element hidden : {Element::Configure, Element::Sphere, Element::Phaser, Element::Phaser2})
    EXPECT_FALSE(W().IsVisible(hidden)) << ElementName(hidden);
  EXPECT_EQ(W().Left(Element::Player1), 195);
  EXPECT_EQ(W().Top(Element::Player1), 45);
  EXPECT_EQ(W().Left(Element::Player2), 195);
  EXPECT_EQ(W().Top(Element::Player2), 245);
  EXPECT_EQ(Widget(Element::Player2)->pos(), QPoint(195, 245));
  EXPECT_EQ(W().Tag(Element::Player2), "");

  EXPECT_EQ(S().Running, 0);
  EXPECT_EQ(S().RoundOver, 0);
  EXPECT_EQ(S().RoundNo, 0);
  EXPECT_EQ(S().SphereSpeed, 1);
  EXPECT_EQ(S().PlayerSpeed, 1);
  EXPECT_EQ(S().OpponentSpeed, 1);
  EXPECT_EQ(S().FireFrequency, 1);

  QTimer* timer1 = W().Timer(Element::Timer1);
  EXPECT_TRUE(timer1->isActive());
  EXPECT_EQ(timer1->interval(), 10);
  for (Element e : {Element::Timer1, Element::PhaserMove, Element::Phaser2Move, Element::GameTimer})
    EXPECT_EQ(W().Timer(e)->timerType(), Qt::PreciseTimer) << ElementName(e);
  for (Element e : {Element::PhaserMove, Element::Phaser2Move, Element::GameTimer})
    EXPECT_FALSE(W().Timer(e)->isActive()) << ElementName(e);

  EXPECT_EQ(QApplication::focusWidget(), Widget(Element::field));
  EXPECT_TRUE(W().commands.empty());  // no music before New Game

  // On screen: the title over the field, the background picture around it
  // and behind the transparent labels.
  const QImage shot = W().grab().toImage();
  EXPECT_EQ(shot.pixel(At(Element::field)), kTitleColour);
  EXPECT_EQ(shot.pixel(5, 5), kPlayfieldColour);
  EXPECT_EQ(shot.pixel(At(Element::Command1, {1, 1})), kPlayfieldColour);
}

TEST_F(StartupTest, WithoutTitleOrBackgroundTheWindowStaysBlack) {
  Open(EmptyDir());
  EXPECT_TRUE(W().IsVisible(Element::Scene));
  EXPECT_EQ(W().Left(Element::Player2), 195);  // the later steps still ran
  EXPECT_EQ(S().SphereSpeed, 1);
  const QImage shot = W().grab().toImage();
  EXPECT_EQ(shot.pixel(At(Element::field)), 0xFF000000u);
  EXPECT_EQ(shot.pixel(5, 5), 0xFF000000u);
  // The bottom row stays readable: its captions are drawn in their colours.
  const QRect command = Widget(Element::Command2)->geometry();
  bool lightText = false;
  for (int y = command.top(); y <= command.bottom() && !lightText; ++y)
    for (int x = command.left(); x <= command.right(); ++x)
      if (qGreen(shot.pixel(x, y)) > 0xA0) { lightText = true; break; }
  EXPECT_TRUE(lightText);
}

struct Placed {
  Element element;
  QRect pixels;
};

TEST_F(StartupTest, ElementsSitAtTheirPlacesInPixels) {
  Open();
  const Placed table[] = {
      {Element::field, {49, 31, 420, 325}},        {Element::Scene, {49, 31, 420, 325}},
      {Element::Configure, {49, 31, 420, 325}},    {Element::Command1, {16, 402, 122, 27}},
      {Element::Command2, {16, 428, 122, 27}},     {Element::GameRounds, {140, 402, 262, 27}},
      {Element::Message, {140, 428, 262, 27}},     {Element::Label2, {4, 24, 398, 33}},
      {Element::Label5, {15, 235, 172, 30}},       {Element::SetSphereSpeed, {244, 84, 55, 27}},
      {Element::SetFrequency, {241, 237, 55, 27}}, {Element::Label12, {305, 236, 109, 30}},
      {Element::Label7, {68, 289, 122, 27}},       {Element::Label8, {216, 289, 122, 27}},
      {Element::Phaser, {0, 0, 6, 6}},             {Element::Sphere, {0, 0, 20, 20}},
  };
  for (const Placed& p : table)
    EXPECT_EQ(Widget(p.element)->geometry(), p.pixels) << ElementName(p.element);
  // The bottom row ends inside the client area.
  EXPECT_LE(Widget(Element::Command2)->geometry().bottom(), 455);

  // Stacking: Configure over Scene over field; Sphere over Player2 over
  // Player1 over Phaser over Phaser2.
  const auto order = [](QWidget* w) { return w->parentWidget()->children().indexOf(w); };
  EXPECT_GT(order(Widget(Element::Configure)), order(Widget(Element::Scene)));
  EXPECT_GT(order(Widget(Element::Scene)), order(Widget(Element::field)));
  const Element images[] = {Element::Sphere, Element::Player2, Element::Player1, Element::Phaser,
                            Element::Phaser2};
  for (int i = 0; i + 1 < 5; ++i)
    EXPECT_GT(order(Widget(images[i])), order(Widget(images[i + 1]))) << ElementName(images[i]);
}

TEST_F(StartupTest, LabelsHaveTheirFontsColoursAndPointers) {
  Open();
  struct Look {
    Element element;
    int pixelSize;
    int weight;
    QRgb colour;
    bool hand;
  };
  const Look table[] = {
      {Element::Command1, 17, 500, 0xFFC0FFC0, true},
      {Element::Message, 17, 500, 0xFFFFFFC0, false},
      {Element::Player1Score, 30, 500, 0xFFFFE0C0, false},
      {Element::Label2, 23, 800, 0xFFC0FFC0, true},
      {Element::Label3, 20, 500, 0xFFFFFFC0, true},
      {Element::Label9, 20, 500, 0xFFFFE0C0, true},
      {Element::Label8, 17, 500, 0xFFC0FFC0, true},
  };
  for (const Look& look : table) {
    SCOPED_TRACE(std::string(ElementName(look.element)));
    auto* label = static_cast<QLabel*>(Widget(look.element));
    EXPECT_EQ(label->font().pixelSize(), look.pixelSize);
    EXPECT_EQ(label->font().weight(), look.weight);
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(), look.colour);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(label->cursor().shape() == Qt::BitmapCursor, look.hand);
  }
  EXPECT_EQ(static_cast<QLabel*>(Widget(Element::Command1))->alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_EQ(static_cast<QLabel*>(Widget(Element::Label3))->alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);
  auto* box = static_cast<QLineEdit*>(Widget(Element::SetPlayer));
  EXPECT_EQ(box->font().pixelSize(), 20);
  EXPECT_FALSE(box->hasFrame());
  EXPECT_EQ(box->text(), "0");

  // The scores size themselves to their captions, keeping their corner.
  QWidget* score = Widget(Element::Player2Score);
  const QRect before = score->geometry();
  W().SetCaption(Element::Player2Score, "10");
  EXPECT_EQ(score->pos(), before.topLeft());
  EXPECT_GT(score->width(), before.width());
}

TEST(BuiltInPictures, ShotGlowIsNineByNineAndMirrorSymmetric) {
  const QImage shot = ShotPicture();
  ASSERT_EQ(shot.size(), QSize(9, 9));
  EXPECT_EQ(shot.format(), QImage::Format_Indexed8);
  EXPECT_EQ(shot.colorCount(), 256);
  int black = 0;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(shot.pixel(x, y), shot.pixel(8 - x, y)) << x << "," << y;
      EXPECT_EQ(shot.pixel(x, y), shot.pixel(x, 8 - y)) << x << "," << y;
      if (shot.pixel(x, y) == 0xFF000000u) ++black;
    }
  }
  EXPECT_EQ(black, 12);  // three in each corner
  for (QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
    EXPECT_EQ(shot.pixel(corner), 0xFF000000u);
  EXPECT_EQ(shot.pixel(4, 4), 0xFFFFFF73u);  // the single centre pixel
  EXPECT_NE(shot.pixel(3, 4), 0xFFFFFF73u);
  EXPECT_EQ(shot.pixel(2, 0), 0xFF6C491Bu);  // dark amber beside the corners
  EXPECT_EQ(shot.pixel(1, 1), 0xFF6C491Bu);
  EXPECT_EQ(shot.pixel(4, 2), 0xFFD79E3Bu);  // orange on the way in
  // From the rim to the centre the glow only brightens.
  for (int x = 0; x < 4; ++x)
    EXPECT_LT(qGray(shot.pixel(x, 4)), qGray(shot.pixel(x + 1, 4))) << x;
}

TEST(BuiltInPictures, HandPointerIsAWhiteHandWithItsTipAtTheHotSpot) {
  const QImage hand = HandPointerImage();
  ASSERT_EQ(hand.size(), QSize(32, 32));
  int white = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = hand.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      EXPECT_TRUE(c == 0xFF000000u || c == 0xFFFFFFFFu) << x << "," << y;
      if (c == 0xFFFFFFFFu) ++white;
    }
  }
  EXPECT_GT(white, 150);
  // The fingertip: outline at the hot spot, nothing above or beside it in
  // the top row but the tip itself, white right below.
  EXPECT_EQ(hand.pixel(kHandHotX, kHandHotY), 0xFF000000u);
  EXPECT_EQ(hand.pixel(kHandHotX, 1), 0xFFFFFFFFu);
  EXPECT_EQ(qAlpha(hand.pixel(kHandHotX - 3, 0)), 0);
  EXPECT_EQ(qAlpha(hand.pixel(kHandHotX + 3, 0)), 0);
  const QCursor cursor = HandPointer();
  EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
}

TEST(BuiltInPictures, IconAndPlaceholdersHaveTheirSizes) {
  const QImage icon = WindowIconImage();
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_LE(icon.colorCount(), 256);
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(31, 0)), 0);
  EXPECT_GT(qAlpha(icon.pixel(15, 16)), 0);
  EXPECT_EQ(SpherePlaceholder().size(), QSize(20, 20));
  EXPECT_EQ(FigurePlaceholder(Qt::blue).size(), QSize(40, 40));
}

}  // namespace
}  // namespace orbalon::ui::test
