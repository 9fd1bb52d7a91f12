// Pictures as the window reads them: decoded once and kept while the file
// is unchanged, never shown in part, never waited for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <thread>

#include "../media/fifo_guard.h"
#include "media/picture_error.h"
#include "ui/picture_widget.h"
#include "ui/picture_loader.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using orbalon::testing::FifoRescuer;
using orbalon::testing::MakeFifo;
using orbalon::testing::ReturnsWithoutWaitingOn;

// The format is named outright because a path may end in ".new", from which Qt could not tell a
// format. ASSERT_TRUE needs a function that returns nothing, and a failure here leaves this
// helper, not the test that called it.
void WriteFlat(const std::string& path, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP")) << path;
}

// The length must be strictly below the file's size: resize_file would otherwise leave the file
// whole or lengthen it with zeros, and the case would no longer be about a short file.
void CutTo(const std::string& path, std::uintmax_t length) {
  ASSERT_GT(fs::file_size(path), length) << path;
  fs::resize_file(path, length);
}

// A copy of the test data directory that a test may change.
class ProgramCopy {
 public:
  // The folder member is made before this body runs, so Dir() already names a real directory. The
  // copy creates "data" inside it, and a failed copy throws, which fails the test before it can
  // work on half a folder.
  ProgramCopy() {
    fs::copy(AssetDir() + "/data", Dir() + "/data", fs::copy_options::recursive);
  }
  // Symbolic links in the temporary path are resolved, so the directory has one spelling wherever
  // a test builds a path or looks for it in a message.
  std::string Dir() const { return QDir(dir_.path()).canonicalPath().toStdString(); }
  std::string Data(const std::string& name) const { return Dir() + "/data/" + name; }

 private:
  // Deletes the folder and all in it when the copy goes out of scope, so what one test or table
  // row does to its files never reaches the next.
  QTemporaryDir dir_;
};

// What reading a picture gives: the picture, or the failure's message.
struct Outcome {
  QImage picture;
  // Empty when the read succeeded; otherwise the picture is null. Two reads agree when both fields
  // are equal, which covers success and failure alike.
  std::string error;
};

Outcome LoadWith(media::AssetStore& store, const std::string& path) {
  try {
    return {LoadPicture(path, store), {}};
  } catch (const media::PictureError& error) {
    return {QImage(), error.what()};
  }
}

// The two ways a store tells that a file is unchanged: its folder's watch,
// or the file's stamp where no watch can be set.
struct Mode {
  const char* name;
  bool watch;
};
const Mode kModes[] = {{"watched", true}, {"stamped", false}};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

media::AssetStoreOptions Options(const Mode& mode, std::int64_t settle = 0) {
  return {.watch = mode.watch, .settleNanoseconds = settle};
}

// Counts the paints of a widget and of the widgets inside it: the window's
// background is drawn by a widget under its other elements.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* inside : widget->findChildren<QWidget*>()) inside->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False passes the event on, so the widget still paints itself while it is being counted.
    return false;
  }
};

// Lets every pending repaint happen.
void Settle() {
  // processEvents() does not wait for anything new, and handling one event may post another, such
  // as a repaint asked for by a layout change. The repeated passes pick up those followers.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The file system's clock moves on, so that a change made after this
// carries another time stamp than one made before.
void LetTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// --- the store's pictures on their own -------------------------------------

// Bitmaps are read by Qt's bitmap reader directly; what they give must be
// what Qt's own guess from the content gives, for every picture of the
// game and for a file that is no bitmap under a bitmap's name.
TEST(PictureStoreTest, ReadsEveryPictureAsQtsGuessFromItsContentDoes) {
  ProgramCopy program;
  QImage drawn(7, 5, QImage::Format_RGB32);
  drawn.fill(0xFF2050A0);
  ASSERT_TRUE(drawn.save(QString::fromStdString(program.Data("png-inside.bmp")), "PNG"));
  std::vector<std::string> paths = {program.Data("png-inside.bmp")};
  for (const char* dir : {"/data", "/data@2x"}) {
    if (!fs::is_directory(AssetDir() + dir)) continue;
    for (const auto& entry : fs::directory_iterator(AssetDir() + dir))
      if (entry.path().extension() == ".bmp") paths.push_back(entry.path().string());
  }
  ASSERT_GT(paths.size(), 10u);
  media::AssetStore store(program.Dir());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage guessed = QImage::fromData(file.readAll()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(guessed.isNull());
    EXPECT_EQ(LoadPicture(path, store), guessed);
  }
}

class PictureStoreModeTest : public ::testing::TestWithParam<Mode> {};
INSTANTIATE_TEST_SUITE_P(Modes, PictureStoreModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PictureStoreModeTest, AnUnchangedFileIsDecodedOnce) {
  ProgramCopy program;
  const std::string path = program.Dir() + "\\data\\playred000.bmp";
  LetTheClockTick();
  media::AssetStore store(program.Dir(), Options(GetParam()));
  const QImage first = LoadPicture(path, store);
  const QImage second = LoadPicture(path, store);
  EXPECT_EQ(store.Reads(), 1u);
  EXPECT_EQ(second.cacheKey(), first.cacheKey());
  EXPECT_EQ(second.format(), QImage::Format_RGB32);
  EXPECT_EQ(second.pixel(5, 5), 0xFFD03030);
}

TEST_P(PictureStoreModeTest, AFileChangedJustBeforeItWasReadIsReadAgainWithoutAWatch) {
  ProgramCopy program;
  const std::string path = program.Data("playred000.bmp");
  // Every file here changed within the hour: the stamp alone is not
  // trusted, but the same content still gives the same picture. A watch
  // needs no such wait.
  media::AssetStore store(program.Dir(), Options(GetParam(), std::int64_t{3600} * 1'000'000'000));
  const QImage first = LoadPicture(path, store);
  EXPECT_EQ(LoadPicture(path, store).cacheKey(), first.cacheKey());
  EXPECT_EQ(store.Reads(), GetParam().watch ? 1u : 2u);

  WriteFlat(path, {40, 40}, 0xFF00FF00);
  EXPECT_EQ(LoadPicture(path, store).pixel(5, 5), 0xFF00FF00);
}

TEST_P(PictureStoreModeTest, EveryChangeGivesWhatAFreshReadGives) {
  const struct {
    const char* what;
    std::function<void(const std::string& path)> change;
  } cases[] = {
      {"unchanged", [](const std::string&) {}},
      {"rewritten in place, same size", [](const std::string& p) { WriteFlat(p, {40, 40}, 0xFF00FF00); }},
      {"rewritten in place, other size", [](const std::string& p) { WriteFlat(p, {20, 30}, 0xFF00FF00); }},
      {"replaced by another file",
       [](const std::string& p) {
         WriteFlat(p + ".new", {40, 40}, 0xFF0000FF);
         fs::rename(p + ".new", p);
       }},
      {"touched", [](const std::string& p) { fs::last_write_time(p, fs::file_time_type::clock::now()); }},
      {"removed", [](const std::string& p) { fs::remove(p); }},
      {"cut to 100 bytes", [](const std::string& p) { CutTo(p, 100); }},
      {"cut by one byte", [](const std::string& p) { CutTo(p, fs::file_size(p) - 1); }},
      {"emptied", [](const std::string& p) { fs::resize_file(p, 0); }},
      {"overwritten with text",
       [](const std::string& p) {
         QFile f(QString::fromStdString(p));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("this is no picture");
       }},
      {"a folder in its place",
       [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
      {"a named pipe in its place",
       [](const std::string& p) {
         fs::remove(p);
         ASSERT_TRUE(MakeFifo(p));
       }},
      {"made unreadable", [](const std::string& p) { fs::permissions(p, fs::perms::none); }},
  };
  // Each change after the clock has moved on, and within the same tick as
  // the read before it.
  for (bool tick : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (tick ? "" : ", right after the read"));
      ProgramCopy program;
      const std::string path = program.Data("playblue000.bmp");
      LetTheClockTick();
      media::AssetStore store(program.Dir(),
                              Options(GetParam(), tick ? 0 : media::kSettleNanoseconds));
      const Outcome before = LoadWith(store, path);
      ASSERT_TRUE(before.error.empty()) << before.error;
      if (tick) LetTheClockTick();
      c.change(path);

      Outcome again, fresh;
      const bool returned = ReturnsWithoutWaitingOn(path, [&] {
        again = LoadWith(store, path);
        media::AssetStore freshStore(program.Dir(), Options(GetParam()));
        fresh = LoadWith(freshStore, path);
      });
      EXPECT_TRUE(returned);
      EXPECT_EQ(again.error, fresh.error);
      EXPECT_EQ(again.picture, fresh.picture);
      // What is still the same picture is still the same image data.
      if (again.picture == before.picture) {
        EXPECT_EQ(again.picture.cacheKey(), before.picture.cacheKey());
      }
      // Read again for any change, and only then.
      if (tick) {
        EXPECT_EQ(store.Reads(), std::string(c.what) == "unchanged" ? 1u : 2u);
      }
    }
  }
}

TEST_P(PictureStoreModeTest, KeepsNoMoreThanItsBounds) {
  ProgramCopy program;
  const auto bytes = static_cast<std::size_t>(fs::file_size(program.Data("playred000.bmp")));
  const struct {
    const char* what;
    std::size_t mostFiles;
    std::size_t mostBytes;
    std::size_t most;  // pictures kept at most
  } cases[] = {
      {"by number", 4, bytes * 100, 4},
      {"by size", 100, bytes * 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    media::AssetStore store(program.Dir(), {.watch = GetParam().watch, .settleNanoseconds = 0,
                                            .mostFiles = c.mostFiles, .mostBytes = c.mostBytes});
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i <= 20; ++i) {
        const std::string path =
            program.Data(QString("playred%1.bmp").arg(i, 3, 10, QChar('0')).toStdString());
        EXPECT_EQ(LoadPicture(path, store).pixel(0, 0), 0xFFD03030);
        EXPECT_LE(store.Size(), c.most);
      }
    }
  }
}

// --- reading through the window's loader -----------------------------------

TEST(LoadPictureTest, ANamedPipeIsNoPictureAndIsNeverWaitedOn) {
  ProgramCopy program;
  const std::string fifo = program.Data("OrbalonPlayer1.bmp");
  fs::remove(fifo);
  ASSERT_TRUE(MakeFifo(fifo));
  std::string error;
  EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] {
    try {
      LoadPicture(program.Dir() + "\\data\\OrbalonPlayer1.bmp");
    } catch (const media::PictureError& e) {
      error = e.what();
    }
  }));
  EXPECT_THAT(error, HasSubstr(program.Dir() + "\\data\\OrbalonPlayer1.bmp"));
  EXPECT_THAT(error, HasSubstr("not a regular file"));
}

TEST(LoadPictureTest, EachPathIsLookedUpOnceWhileItsFileStays) {
  ProgramCopy program;
  const std::string path = program.Dir() + "\\Data\\OrbalonSphere1.bmp";
  media::AssetStore& assets = media::SharedAssets();
  LoadPicture(path);
  const std::size_t reads = assets.Reads();
  for (int i = 0; i < 5; ++i) LoadPicture(path);
  EXPECT_EQ(assets.Reads(), reads);

  // Moved to another case of its name: looked up afresh, and found.
  fs::rename(program.Data("OrbalonSphere1.bmp"), program.Data("orbalonsphere1.BMP"));
  EXPECT_EQ(LoadPicture(path).pixel(1, 1), 0xFFE0E040);
  EXPECT_EQ(assets.Reads(), reads + 1);
}

// --- the window -------------------------------------------------------------

class PictureWindowTest : public WindowTest {
 protected:
  PictureWidget* Image(Element element) { return static_cast<PictureWidget*>(Widget(element)); }
  QRect AreaRect() { return Widget(Element::field)->geometry(); }
  // True when every pixel of `rect` in the window's grab is black.
  bool AllBlack(const QImage& shot, QRect rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (shot.pixel(x, y) != 0xFF000000u) return false;
    return true;
  }
  std::string FailureOf(Element element, const std::string& relative) {
    try {
      W().SetPicture(element, relative);
    } catch (const media::PictureError& error) {
      return error.what();
    }
    return {};
  }
};

TEST_F(PictureWindowTest, StartUpPicturesCutShortLeaveTheirAreasPlainBlack) {
  // The usual bitmap headers take 54 bytes, so 60 leaves barely any pixel data, while 150000 cuts
  // far into the picture. CutTo makes sure that both files are longer than each length.
  for (std::uintmax_t length : {60, 100, 1500, 2000, 150000}) {
    SCOPED_TRACE(length);
    ProgramCopy program;
    CutTo(program.Data("title.bmp"), length);
    CutTo(program.Data("playfield.bmp"), length);
    Open(program.Dir());
    EXPECT_TRUE(W().IsVisible(Element::Scene));
    EXPECT_EQ(W().Left(Element::Player2), 195);  // start-up went on
    const QImage shot = W().grab().toImage();
    EXPECT_TRUE(AllBlack(shot, AreaRect()));
    // The background shows nowhere: around the areas, behind the labels.
    EXPECT_TRUE(AllBlack(shot, {0, 0, shot.width(), AreaRect().top()}));
    // A strip at the window's left edge. For a field at (49, 31) of 420 by 325 units, bottom() is
    // 355, so the strip starts at row 356.
    EXPECT_TRUE(AllBlack(shot, {0, AreaRect().bottom() + 1, 10, 50}));
    // Closes the window while its program directory still exists; the copy is deleted at the end
    // of this round, and the next round opens a window on its own copy.
    window_.reset();
  }
}

TEST_F(PictureWindowTest, ANamedPipeAsTheTitleLeavesTheFieldBlack) {
  ProgramCopy program;
  const std::string fifo = program.Data("title.bmp");
  fs::remove(fifo);
  ASSERT_TRUE(MakeFifo(fifo));
  {
    // Watches the pipe while the window starts. Its verdict is taken inside this block, before the
    // rescuer goes, and shows whether start-up had to be freed from a wait.
    FifoRescuer rescuer(fifo);
    Open(program.Dir());
    EXPECT_FALSE(rescuer.Rescued());
  }
  EXPECT_TRUE(W().IsVisible(Element::Scene));
  const QImage shot = W().grab().toImage();
  EXPECT_TRUE(AllBlack(shot, AreaRect()));
  // Only the title was replaced, so the background around the black field still shows its own
  // colour.
  EXPECT_EQ(shot.pixel(5, 5), kPlayfieldColour);
}

TEST_F(PictureWindowTest, APlayerPictureCutShortIsAFailureAndNothingOfItShows) {
  ProgramCopy program;
  Open(program.Dir());
  const std::string path = program.Data("OrbalonPlayer2.bmp");
  const std::string good = program.Data("good.bmp");
  // Keeps a whole copy aside, since each round below cuts the file itself.
  fs::copy_file(path, good);
  // A 40 by 40 bitmap with 24 bits a pixel takes 54 + 40 * 120 = 4854 bytes, so 4853 is short by a
  // single byte. Even that must count as a failure, not as a picture with one bad pixel.
  for (std::uintmax_t length : {60, 100, 1500, 2000, 4853}) {
    SCOPED_TRACE(length);
    fs::copy_file(good, path, fs::copy_options::overwrite_existing);
    // Starts each round from a picture that loaded properly, so the cut file meets both a filled
    // cache and an element that has something to lose.
    W().SetPicture(Element::Player2, "\\data\\OrbalonPlayer2.bmp");
    const QImage shown = Image(Element::Player2)->Picture();
    ASSERT_EQ(shown.pixel(5, 5), 0xFF4040C0);
    CutTo(path, length);
    const std::string error = FailureOf(Element::Player2, "\\data\\OrbalonPlayer2.bmp");
    EXPECT_THAT(error, HasSubstr(program.Dir() + "\\data\\OrbalonPlayer2.bmp"));
    EXPECT_THAT(error, HasSubstr("truncated"));
    // The element keeps what it showed.
    EXPECT_EQ(Image(Element::Player2)->Picture().cacheKey(), shown.cacheKey());
  }
}

TEST_F(PictureWindowTest, FilesChangedDuringPlayShowAtTheirNextUse) {
  ProgramCopy program;
  Open(program.Dir());
  StartHeldRound();
  const std::string relative = "\\data\\playred030.bmp";
  const std::string path = program.Data("playred030.bmp");
  W().SetPicture(Element::Player1, relative);
  EXPECT_EQ(Image(Element::Player1)->Picture().pixel(5, 5), 0xFFD03030);

  // The next write keeps the picture's size and the file's place, so a later time stamp is what
  // gives the change away.
  LetTheClockTick();
  WriteFlat(path, {40, 40}, 0xFF10E010);  // the same size, in place
  W().SetPicture(Element::Player1, relative);
  EXPECT_EQ(Image(Element::Player1)->Picture().pixel(5, 5), 0xFF10E010);

  WriteFlat(path, {30, 36}, 0xFF1010E0);
  W().SetPicture(Element::Player1, relative);
  EXPECT_EQ(Image(Element::Player1)->Picture().pixel(5, 5), 0xFF1010E0);
  // The element takes the size of the new picture instead of stretching it into the old one.
  EXPECT_EQ(Widget(Element::Player1)->size(), QSize(30, 36));

  fs::remove(path);
  EXPECT_THAT(FailureOf(Element::Player1, relative), HasSubstr("does not exist"));
  ASSERT_TRUE(MakeFifo(path));
  EXPECT_TRUE(ReturnsWithoutWaitingOn(path, [&] {
    EXPECT_THAT(FailureOf(Element::Player1, relative), HasSubstr("not a regular file"));
  }));
  fs::remove(path);
  // After two failures on the same path a good file must show again at once: an error is not
  // remembered.
  WriteFlat(path, {40, 40}, 0xFFD03030);
  W().SetPicture(Element::Player1, relative);
  EXPECT_EQ(Image(Element::Player1)->Picture().pixel(5, 5), 0xFFD03030);
}

TEST_F(PictureWindowTest, TheSamePictureAgainRepaintsNothing) {
  Open();
  // The scene lies over the field and would cover the players, so it is hidden until its own row
  // comes.
  W().SetVisible(Element::Scene, false);
  const struct {
    Element element;
    const char* shown;
    const char* other;
  } cases[] = {
      {Element::Player1, "\\data\\playred000.bmp", "\\data\\playred-s000.bmp"},
      {Element::Player2, "\\data\\playblue1-010.bmp", "\\data\\playblue2-010.bmp"},
      {Element::Scene, "\\data\\winner1.bmp", "\\data\\nowinner.bmp"},
      {Element::Orbalon, "\\data\\playfield.bmp", "\\data\\title.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ElementName(c.element));
    if (c.element == Element::Scene) W().SetVisible(Element::Scene, true);
    W().SetPicture(c.element, c.shown);
    // The repaint for the first setting must be over before the counter is attached, or it would
    // be counted against the repeats.
    Settle();
    PaintCounter paints(Widget(c.element));
    for (int i = 0; i < 5; ++i) {
      W().SetPicture(c.element, c.shown);
      Settle();
    }
    EXPECT_EQ(paints.count, 0);
    // Another picture is painted: the counter sees repaints.
    W().SetPicture(c.element, c.other);
    Settle();
    // The control for the zero above: a counter that saw nothing, or a widget that could not
    // paint, would fail here.
    EXPECT_GT(paints.count, 0);
  }
}

TEST_F(PictureWindowTest, TheStretchedShotIsSqueezedOnlyForANewPicture) {
  Open();
  PictureWidget* shot = Image(Element::Phaser);
  const QImage picture = shot->Picture();
  W().SetVisible(Element::Scene, false);
  W().SetVisible(Element::Phaser, true);
  Settle();
  PaintCounter paints(shot);
  shot->SetPicture(picture);
  Settle();
  EXPECT_EQ(paints.count, 0);
  QImage copy = picture.copy();  // the same pixels, other image data
  shot->SetPicture(copy);
  Settle();
  EXPECT_GT(paints.count, 0);
}

// A picture that the game needs in play, cut short or a pipe: the program
// stops with the message naming the file and the reason.
TEST(PictureFailureTest, APlayerPictureThatIsNoPictureStopsTheGame) {
  const struct {
    const char* what;
    const char* reason;
  } cases[] = {{"cut", "truncated"}, {"pipe", "not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramCopy program;
    const std::string path = program.Data("OrbalonPlayer1.bmp");
    // Made into a std::string because == on two plain char pointers would compare addresses, not
    // text.
    if (std::string(c.what) == "cut") {
      CutTo(path, 2000);
    } else {
      fs::remove(path);
      ASSERT_TRUE(MakeFifo(path));
    }
    // The block runs in a child process, since the failure ends the program. The box's text goes
    // to stderr, where the pattern is matched. A game that survives the click leaves with status 0
    // and fails the check for status 1.
    EXPECT_EXIT(
        {
          FifoRescuer rescuer(path);
          RecordingWindow window(program.Dir());
          window.SetErrorDialog([](const std::string& text) { std::cerr << "dialog: " << text; });
          window.show();
          QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                            window.Widget(Element::Command2)->geometry().center());
          std::exit(0);  // not reached
        },
        ::testing::ExitedWithCode(1),
        std::string("dialog: .*OrbalonPlayer1\\.bmp.*") + c.reason);
  }
}

}  // namespace
}  // namespace orbalon::ui::test
