// The hand pointer as Qt hands it to the window system, in both its forms.
// As bitmaps: a bitmap and a mask in which color1 (black) bits are set;
// where the mask is set the pixel is drawn, black where the bitmap is set
// and white where it is not; where the mask is clear the pointer is
// see-through. As a picture: the pixels with their alpha.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include "ui/builtin_pictures.h"

namespace orbalon::ui {
// Found by GoogleTest beside HandForm, so that a case prints by its name.
static const char* HandFormName(HandForm form) { return form == HandForm::Bitmaps ? "Bitmaps" : "Picture"; }
[[maybe_unused]] static void PrintTo(HandForm form, std::ostream* os) { *os << HandFormName(form); }
}  // namespace orbalon::ui

namespace orbalon::ui::test {
namespace {

enum class Dot { Clear, White, Black, Other };

// The pointer's pixels as the window system draws them.
std::vector<std::vector<Dot>> Decode(const QCursor& cursor) {
  std::vector<std::vector<Dot>> dots;
  if (cursor.pixmap().isNull()) {
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    const auto set = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    dots.assign(bits.height(), std::vector<Dot>(bits.width(), Dot::Clear));
    for (int y = 0; y < bits.height(); ++y)
      for (int x = 0; x < bits.width(); ++x)
        if (set(mask, x, y)) dots[y][x] = set(bits, x, y) ? Dot::Black : Dot::White;
    return dots;
  }
  const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  dots.assign(picture.height(), std::vector<Dot>(picture.width(), Dot::Clear));
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (qAlpha(c) == 0) continue;
      dots[y][x] = c == 0xFFFFFFFFu ? Dot::White : c == 0xFF000000u ? Dot::Black : Dot::Other;
    }
  }
  return dots;
}

class HandPointerForm : public ::testing::TestWithParam<HandForm> {};

TEST_P(HandPointerForm, IsAWhiteHandWithABlackOutlineOnNothing) {
  const QCursor cursor = HandPointer(GetParam());
  if (GetParam() == HandForm::Bitmaps) {
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    ASSERT_EQ(cursor.bitmap().size(), QSize(32, 32));
    ASSERT_EQ(cursor.mask().size(), QSize(32, 32));
  } else {
    // Qt's Wayland plugin reads this picture, not the bitmaps.
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    ASSERT_EQ(cursor.pixmap().size(), QSize(32, 32));
    ASSERT_TRUE(cursor.pixmap().hasAlphaChannel());
  }
  EXPECT_EQ(cursor.hotSpot(), QPoint(kHandHotX, kHandHotY));
  EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));

  const auto dots = Decode(cursor);
  ASSERT_EQ(dots.size(), 32u);
  int clear = 0, white = 0, black = 0, other = 0;
  for (const auto& row : dots)
    for (Dot d : row) (d == Dot::Clear ? clear : d == Dot::White ? white : d == Dot::Black ? black : other)++;
  // Mostly see-through around a hand that is more white than black, in
  // exactly the two colours.
  EXPECT_GT(clear, 32 * 32 / 2);
  EXPECT_GT(white, 150);
  EXPECT_GT(white, black);
  EXPECT_EQ(other, 0);
  for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
    EXPECT_EQ(dots[corner.y()][corner.x()], Dot::Clear) << corner.x() << "," << corner.y();

  // The fingertip at the hot spot is outline, the finger below it white.
  EXPECT_EQ(dots[0][6], Dot::Black);
  EXPECT_EQ(dots[1][6], Dot::White);
  EXPECT_EQ(dots[0][3], Dot::Clear);
  EXPECT_EQ(dots[0][9], Dot::Clear);

  // Every white pixel is closed in: its four neighbours are white or black,
  // never see-through.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (dots[y][x] != Dot::White) continue;
      for (QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
        ASSERT_TRUE(n.x() >= 0 && n.x() < 32 && n.y() >= 0 && n.y() < 32);
        EXPECT_NE(dots[n.y()][n.x()], Dot::Clear) << "white " << x << "," << y << " open at "
                                                  << n.x() << "," << n.y();
      }
    }
  }

  // And it is the picture the game draws, pixel for pixel.
  const QImage hand = HandPointerImage();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = hand.pixel(x, y);
      const Dot expected = qAlpha(c) == 0 ? Dot::Clear : qRed(c) == 0 ? Dot::Black : Dot::White;
      EXPECT_EQ(dots[y][x], expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, HandPointerForm,
                         ::testing::Values(HandForm::Bitmaps, HandForm::Picture),
                         [](const ::testing::TestParamInfo<HandForm>& info) {
                           return std::string(HandFormName(info.param));
                         });

// X11 keeps its two-colour pointer; every other platform, Wayland first,
// gets the picture, which its plugin can draw.
TEST(HandPointer, TakesTheFormThePlatformCanDraw) {
  const struct {
    const char* platform;
    HandForm form;
  } cases[] = {
      {"xcb", HandForm::Bitmaps},       {"wayland", HandForm::Picture},
      {"wayland-egl", HandForm::Picture}, {"offscreen", HandForm::Picture},
      {"eglfs", HandForm::Picture},     {"", HandForm::Picture},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HandFormFor(QString::fromLatin1(c.platform)), c.form) << c.platform;
  // The labels' hand is the one for the platform the tests run on.
  EXPECT_EQ(HandPointer().pixmap().isNull(),
            HandFormFor(QGuiApplication::platformName()) == HandForm::Bitmaps);
}

}  // namespace
}  // namespace orbalon::ui::test
