// The window on a screen with more pixels than units (the program runs with
// QT_SCALE_FACTOR 2 unless told otherwise, see hidpi_test_main.cpp): the
// pictures are drawn from their high-resolution renditions in "data@2x",
// in the pictures' own rectangles, while everything the game sets and reads
// stays in its own units. A rendition that is missing or damaged is passed
// over in silence. At a scale of 1 no rendition is read or drawn.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "media/picture_error.h"
#include "picture_metrics.h"
#include "ui/picture_renditions.h"
#include "ui/picture_widget.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

// A picture with detail in every pixel, so that a shift, a doubling or a
// smoothing shows. The renditions alternate in single pixels, which no
// enlargement of a picture can give.
QImage Patterned(QSize size, bool rendition) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y,
                     rendition ? qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) & 1) * 255)
                               : qRgb((x * 13) & 255, 128, (y * 11) & 255));
  return image;
}

void Write(const QString& path, const QImage& image) {
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

// What may be wrong with a rendition.
enum class Damage { None, Missing, CutInThePixels, CutInTheHeader, NotABitmap, WrongSize, Directory };

struct Picture {
  const char* file;  // in "data"
  QSize size;
  Damage damage;
};

// Each file is asked for once by the cases below; the damaged renditions
// hang on player pictures the game does not show at start-up.
const Picture kPictures[] = {
    {"playfield.bmp", {520, 456}, Damage::None},    {"title.bmp", {420, 325}, Damage::None},
    {"winner2.bmp", {420, 325}, Damage::None},      {"playblue030.bmp", {40, 40}, Damage::None},
    {"OrbalonSphere1.bmp", {20, 20}, Damage::None}, {"playblue001.bmp", {40, 40}, Damage::Missing},
    {"playblue002.bmp", {40, 40}, Damage::CutInThePixels},
    {"playblue003.bmp", {40, 40}, Damage::CutInTheHeader},
    {"playblue004.bmp", {40, 40}, Damage::NotABitmap},
    {"playblue005.bmp", {40, 40}, Damage::WrongSize},
    {"playblue006.bmp", {40, 40}, Damage::Directory},
    // A rendition without its picture.
    {"playred007.bmp", {40, 40}, Damage::None},
};

void WriteRendition(const QString& path, const Picture& picture) {
  const QImage image = Patterned(picture.size * 2, true);
  switch (picture.damage) {
    case Damage::None: Write(path, image); break;
    case Damage::Missing: break;
    case Damage::CutInThePixels:
    case Damage::CutInTheHeader: {
      Write(path, image);
      QFile file(path);
      ASSERT_TRUE(file.resize(picture.damage == Damage::CutInTheHeader ? 20 : file.size() / 2));
      break;
    }
    case Damage::NotABitmap: {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a picture\n");
      break;
    }
    case Damage::WrongSize: Write(path, Patterned(picture.size * 2 - QSize(1, 0), true)); break;
    case Damage::Directory: ASSERT_TRUE(QDir().mkpath(path)); break;
  }
}

std::string MakeRenditionDir() {
  static QTemporaryDir dir;
  const QString data = dir.path() + "/data/", high = dir.path() + "/data@2x/";
  QDir().mkpath(data);
  QDir().mkpath(high);
  for (const Picture& picture : kPictures) {
    if (QString(picture.file) != "playred007.bmp") Write(data + picture.file, Patterned(picture.size, false));
    WriteRendition(high + picture.file, picture);
  }
  return QDir(dir.path()).canonicalPath().toStdString();
}

const std::string& RenditionDir() {
  static const std::string dir = MakeRenditionDir();
  return dir;
}

using orbalon::test::MeanDifference;

class HighResolutionTest : public WindowTest {
 protected:
  void SetUp() override {
    Open(RenditionDir());
    ratio_ = W().devicePixelRatioF();
    W().SetErrorDialog([this](const std::string& message) { errors_.push_back(message); });
  }

  // What the screen shows of `widget`, in device pixels, without its edges
  // (which a fractional scale blends with the neighbours).
  QImage Shown(QWidget* widget, QRect logical) const {
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(Device(logical));
  }
  QRect Device(QRect logical) const {
    return QRect(QPoint(int(std::ceil(logical.left() * ratio_)), int(std::ceil(logical.top() * ratio_))),
                 QPoint(int(std::floor((logical.right() + 1) * ratio_)) - 1,
                        int(std::floor((logical.bottom() + 1) * ratio_)) - 1));
  }
  // A picture of `logical` size drawn at the screen's scale, cut like
  // Shown(): `source` enlarged or reduced smoothly, or pixel by pixel.
  QImage AtScreenScale(const QImage& source, QSize logical, QRect part, bool smooth) const {
    const QSize device(int(std::round(logical.width() * ratio_)), int(std::round(logical.height() * ratio_)));
    return source.scaled(device, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation)
        .copy(Device(part));
  }

  QImage Rendition(const Picture& p) const {
    return QImage(QString::fromStdString(RenditionDir() + "/data@2x/" + p.file)).convertToFormat(QImage::Format_RGB32);
  }

  // True when the screen shows the rendition of `p` (its own pixels at a
  // scale of 2, smoothly reduced otherwise) and not the picture enlarged.
  void ExpectRenditionShown(const QImage& shown, const Picture& p, QRect part) const {
    const QImage picture = Patterned(p.size, false);
    if (ratio_ == 2.0) {
      EXPECT_EQ(shown, Rendition(p).copy(Device(part))) << "not the rendition's own pixels";
    } else {
      const double fromRendition = MeanDifference(shown, AtScreenScale(Rendition(p), p.size, part, true));
      const double fromPicture = MeanDifference(shown, AtScreenScale(picture, p.size, part, false));
      // Two ways of smoothing differ where single pixels alternate; the
      // enlarged picture differs by several times as much.
      EXPECT_LT(fromRendition, 16.0);
      EXPECT_GT(fromPicture, 4 * fromRendition);
    }
  }
  void ExpectPictureShown(const QImage& shown, const Picture& p, QRect part) const {
    const QImage enlarged = AtScreenScale(Patterned(p.size, false), p.size, part, false);
    if (ratio_ == 2.0 || ratio_ == 1.0)
      EXPECT_EQ(shown, enlarged) << "not the picture itself";
    else
      EXPECT_LT(MeanDifference(shown, enlarged), 8.0);
  }

  double ratio_ = 1;
  std::vector<std::string> errors_;
};

const Picture& Find(const char* file) {
  for (const Picture& p : kPictures)
    if (QString(p.file) == file) return p;
  throw std::logic_error(file);
}

TEST(RenditionPath, PutsTheRenditionsBesideTheFirstDirectory) {
  const struct {
    const char* relative;
    const char* rendition;
  } cases[] = {
      {"\\data\\playblue030.bmp", "\\data@2x\\playblue030.bmp"},
      {"\\Data\\OrbalonSphere1.bmp", "\\Data@2x\\OrbalonSphere1.bmp"},
      {"/data/title.bmp", "/data@2x/title.bmp"},
      {"\\data\\deeper\\x.bmp", "\\data@2x\\deeper\\x.bmp"},
      {"\\title.bmp", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RenditionPath(c.relative), c.rendition) << c.relative;
}

// Start-up's background and title, a result picture, a player and the
// sphere under "\Data\": each drawn from its rendition, in the rectangle
// and at the place its picture takes.
TEST_F(HighResolutionTest, PicturesAreDrawnFromTheirRenditions) {
  const bool high = ShowsRenditions(ratio_);
  // The background around the field and the title over it.
  auto* scene = static_cast<PictureWidget*>(Widget(Element::Scene));
  EXPECT_EQ(scene->Picture().size(), QSize(420, 325));
  EXPECT_EQ(scene->Rendition().isNull(), !high);
  const QRect top(0, 0, 520, 30), middle(100, 80, 200, 150);
  if (high) {
    ExpectRenditionShown(Shown(&W(), top), Find("playfield.bmp"), top);
    ExpectRenditionShown(Shown(scene, middle), Find("title.bmp"), middle);
  } else {
    ExpectPictureShown(Shown(&W(), top), Find("playfield.bmp"), top);
    ExpectPictureShown(Shown(scene, middle), Find("title.bmp"), middle);
  }

  W().SetPicture(Element::Scene, "\\data\\winner2.bmp");
  W().SetVisible(Element::Scene, false);
  W().SetPicture(Element::Player2, "\\data\\playblue030.bmp");
  W().SetPicture(Element::Sphere, "\\Data\\OrbalonSphere1.bmp");
  W().SetVisible(Element::Sphere, true);
  W().Move(Element::Sphere, 100.75, 60.5);
  const struct {
    Element element;
    const char* file;
  } shown[] = {{Element::Scene, "winner2.bmp"},
               {Element::Player2, "playblue030.bmp"},
               {Element::Sphere, "OrbalonSphere1.bmp"}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.file);
    const Picture& p = Find(s.file);
    const QRect inside = QRect(QPoint(0, 0), p.size).adjusted(1, 1, -1, -1);
    if (high)
      ExpectRenditionShown(Shown(Widget(s.element), inside), p, inside);
    else
      ExpectPictureShown(Shown(Widget(s.element), inside), p, inside);
  }
  EXPECT_TRUE(errors_.empty());

  // The game's units: sizes, places and read-backs as at a scale of 1.
  EXPECT_EQ(W().size(), QSize(520, 456));
  EXPECT_EQ(Widget(Element::Player2)->size(), QSize(40, 40));
  EXPECT_EQ(Widget(Element::Sphere)->geometry(), QRect(100, 60, 20, 20));
  EXPECT_EQ(W().Left(Element::Sphere), 100.75);
  EXPECT_EQ(W().Top(Element::Sphere), 60.5);
  EXPECT_EQ(static_cast<PictureWidget*>(Widget(Element::Player2))->Picture().size(), QSize(40, 40));
  EXPECT_EQ(Widget(Element::field)->geometry(), QRect(49, 31, 420, 325));
}

// A rendition that is missing, cut short, no bitmap, of the wrong size or a
// directory: the picture itself is shown and nothing is reported.
TEST_F(HighResolutionTest, ADamagedRenditionLeavesThePictureInPlace) {
  auto* player = static_cast<PictureWidget*>(Widget(Element::Player2));
  W().SetPicture(Element::Player2, "\\data\\playblue030.bmp");
  for (const Picture& p : kPictures) {
    if (p.damage == Damage::None) continue;
    SCOPED_TRACE(p.file);
    testing::internal::CaptureStderr();
    W().SetPicture(Element::Player2, std::string("\\data\\") + p.file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(player->Rendition().isNull()) << "the last picture's rendition is still there";
    EXPECT_EQ(player->Picture(), Patterned(p.size, false));
    const QRect all(QPoint(0, 0), p.size);
    ExpectPictureShown(Shown(player, all), p, all);
  }
  EXPECT_TRUE(errors_.empty());
}

// The picture is what the game reads: without it the rendition is no
// stand-in, and the picture operation fails as it always does.
TEST_F(HighResolutionTest, ARenditionWithoutItsPictureIsNoPicture) {
  EXPECT_THROW(W().SetPicture(Element::Player1, "\\data\\playred007.bmp"), media::PictureError);
}

}  // namespace
}  // namespace orbalon::ui::test
