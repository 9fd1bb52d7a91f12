/*
 * Builds the folders of flat BMP pictures that the window tests load, and drives a real window
 * with mouse input. Open must come first, since every helper works through the window it creates.
 * The Recording overrides note a call and then pass it on, so the game behaves as usual while a
 * test reads the lists. Input helpers take window coordinates, which At and FieldPoint work out
 * from an element's own.
 */
#include "window_fixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "game/pictures.h"

namespace orbalon::ui::test {

namespace {

// ASSERT_TRUE returns from this function only, so after a failed save the caller still goes on to
// the next picture.
void WriteFlat(const QString& path, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

std::string MakeAssetDir() {
  // Static, because the folder is deleted with this object and the returned path is used until the
  // program ends.
  static QTemporaryDir dir;
  const QString data = dir.path() + "/data/";
  QDir().mkpath(data);
  WriteFlat(data + "playfield.bmp", {520, 456}, kPlayfieldColour);
  WriteFlat(data + "title.bmp", {420, 325}, kTitleColour);
  WriteFlat(data + "winner1.bmp", {420, 325}, 0xFF802020);
  WriteFlat(data + "winner2.bmp", {420, 325}, 0xFF202080);
  WriteFlat(data + "nowinner.bmp", {420, 325}, 0xFF606060);
  WriteFlat(data + "OrbalonPlayer1.bmp", {40, 40}, 0xFFC04040);
  WriteFlat(data + "OrbalonPlayer2.bmp", {40, 40}, 0xFF4040C0);
  // The sphere pictures live in the same folder: the game asks for them
  // under "\Data\", which must reach it all the same.
  WriteFlat(data + "OrbalonSphere1.bmp", {20, 20}, 0xFFE0E040);
  WriteFlat(data + "OrbalonSphere2.bmp", {20, 20}, 0xFF40E0E0);
  for (const char* stem : {"playred", "playblue"}) {
    // Index 4 is the first letter after "play": 'r' in "playred", 'b' in "playblue".
    const QRgb colour = stem[4] == 'r' ? 0xFFD03030 : 0xFF3050D0;
    for (int index = 0; index <= 60; ++index) {
      // Padded to three digits: index 7 gives "007", hence playred007.bmp, playred-s007.bmp,
      // playred1-007.bmp and playred2-007.bmp.
      const QString n = QString("%1").arg(index, 3, 10, QChar('0'));
      WriteFlat(data + stem + n + ".bmp", {40, 40}, colour);
      WriteFlat(data + stem + "-s" + n + ".bmp", {40, 40}, colour);
      WriteFlat(data + stem + "1-" + n + ".bmp", {40, 40}, colour);
      WriteFlat(data + stem + "2-" + n + ".bmp", {40, 40}, colour);
    }
  }
  return QDir(dir.path()).canonicalPath().toStdString();
}

}  // namespace

const std::string& AssetDir() {
  static const std::string dir = MakeAssetDir();
  return dir;
}

const std::string& EmptyDir() {
  static QTemporaryDir dir;
  static const std::string path = QDir(dir.path()).canonicalPath().toStdString();
  return path;
}

// Once the window is closed the call is still forwarded but no longer recorded. Calls made from
// the base constructor are not recorded either, as virtual calls do not reach this class yet.
void RecordingWindow::SetPicture(Element element, const std::string& relativePath) {
  if (!Closed()) pictures.push_back(relativePath);
  OrbalonWindow::SetPicture(element, relativePath);
}

void RecordingWindow::PlayWave(const std::string& path, WaveMode mode) {
  if (!Closed()) waves.push_back(path);
  OrbalonWindow::PlayWave(path, mode);
}

std::string RecordingWindow::SendMci(const std::string& command) {
  if (!Closed()) commands.push_back(command);
  return OrbalonWindow::SendMci(command);
}

void RecordingWindow::Beep() {
  if (!Closed()) ++beeps;
  OrbalonWindow::Beep();
}

// A failed wait ends Open alone, not the test that called it.
void WindowTest::Open(const std::string& programDir) {
  window_ = std::make_unique<RecordingWindow>(programDir);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

// The cast is unchecked: pass only elements whose widget is a QLabel, not the edit box SetPlayer.
QString WindowTest::Caption(Element label) {
  return static_cast<QLabel*>(window_->Widget(label))->text();
}

// For the field, at (49, 31) and 420 by 325, the centre is (209, 162), giving (258, 193) in the
// window.
QPoint WindowTest::At(Element element) const {
  const QWidget* w = window_->Widget(element);
  return w->mapTo(window_.get(), w->rect().center());
}

QPoint WindowTest::At(Element element, QPoint offset) const {
  const QWidget* w = window_->Widget(element);
  return w->mapTo(window_.get(), offset);
}

QPoint WindowTest::FieldPoint(int x, int y) const { return At(Element::field, QPoint(x, y)); }

void WindowTest::MoveTo(QPoint where) { QTest::mouseMove(window_->windowHandle(), where); }

// Sent to the native window rather than a widget, so Qt itself picks the widget under the point.
void WindowTest::Press(QPoint where, Qt::MouseButton button) {
  QTest::mousePress(window_->windowHandle(), button, {}, where);
}

void WindowTest::Release(QPoint where, Qt::MouseButton button) {
  QTest::mouseRelease(window_->windowHandle(), button, {}, where);
}

void WindowTest::Click(QPoint where, Qt::MouseButton button) {
  QTest::mouseClick(window_->windowHandle(), button, {}, where);
}

void WindowTest::DoubleClick(QPoint where) {
  // The window overload sends press, release, double click and release.
  QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, where);
}

void WindowTest::StartHeldRound() {
  // The pointer rests on the user's start position, so the player stands
  // still until the test moves it.
  MoveTo(FieldPoint(200, 250));
  Click(Element::Command2);
  ASSERT_TRUE(RoundInPlay(S()));
  // Interval 0 stops the timer. This follows the click because GameTimer is idle until a game
  // starts.
  window_->SetInterval(Element::GameTimer, 0);
}

bool Contains(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace orbalon::ui::test
