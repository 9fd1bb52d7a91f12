// The game's icon in every size the icon theme gets: each is the window's
// own icon drawn larger or smaller, and the scalable drawing holds the same
// shapes in the same colours.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSet>
#include <QXmlStreamReader>

#include "ui/builtin_pictures.h"
#include "ui/window_icon.h"

namespace orbalon::ui::test {
namespace {

// Share of the 32 x 32 cells on which two pictures agree about being drawn
// (opaque) or empty (transparent).
double CoverageAgreement(const QImage& a, const QImage& b) {
  int same = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      same += (qAlpha(a.pixel(x, y)) >= 128) == (qAlpha(b.pixel(x, y)) >= 128);
    }
  }
  return same / 1024.0;
}

QSet<QRgb> OpaqueColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qAlpha(c) == 255) colours.insert(c);
    }
  }
  return colours;
}

TEST(WindowIcon, TheWindowShowsThe32PixelDrawingInItsOwnColours) {
  const QImage drawn = DrawWindowIcon(32);
  const QImage window = WindowIconImage();
  ASSERT_EQ(window.size(), QSize(32, 32));
  EXPECT_EQ(window.format(), QImage::Format_Indexed8);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb d = drawn.pixel(x, y), w = window.pixel(x, y);
      if (qAlpha(d) == 0) {
        EXPECT_EQ(qAlpha(w), 0) << x << "," << y;
      } else {
        EXPECT_EQ(w, d) << x << "," << y;
      }
    }
  }
}

class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsTheWindowIconAtThatSize) {
  const int size = GetParam();
  const QImage icon = DrawWindowIcon(size);
  ASSERT_EQ(icon.size(), QSize(size, size));
  // Transparent around the vessel, opaque in its hull.
  for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1),
                        QPoint(size - 1, size - 1)}) {
    EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
  }
  EXPECT_EQ(qAlpha(icon.pixel(size / 2 - size / 16, size / 2)), 255);
  // Brought to 32 pixels it covers the window icon's cells.
  const QImage at32 = icon.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_GT(CoverageAgreement(at32, WindowIconImage()), 0.97);
  // Its flat areas keep the window icon's colours.
  if (size >= 64) {
    const QSet<QRgb> windowColours = OpaqueColours(DrawWindowIcon(32));
    const QSet<QRgb> colours = OpaqueColours(icon);
    EXPECT_TRUE(colours.contains(windowColours)) << "a colour of the window icon is missing";
  }
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, IconSize, ::testing::Values(16, 32, 48, 64, 128, 256),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST(WindowIcon, TheScalableDrawingHasTheSameShapesAndColours) {
  QXmlStreamReader svg(WindowIconSvg());
  ASSERT_TRUE(svg.readNextStartElement());
  EXPECT_EQ(svg.name(), QStringLiteral("svg"));
  EXPECT_EQ(svg.attributes().value("viewBox"), QStringLiteral("0 0 32 32"));
  QSet<QRgb> fills;
  int shapes = 0;
  while (svg.readNextStartElement()) {
    ++shapes;
    fills.insert(QColor(svg.attributes().value("fill").toString()).rgba());
    svg.skipCurrentElement();
  }
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
  EXPECT_GE(shapes, 5);
  EXPECT_EQ(fills, OpaqueColours(DrawWindowIcon(32)));
}

}  // namespace
}  // namespace orbalon::ui::test

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
