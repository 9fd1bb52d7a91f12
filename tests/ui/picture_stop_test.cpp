// A picture that cannot be read in the middle of a round: from the moment
// it is reported the game stands still. While the error box is up no timer
// ticks, nothing sounds, no event reaches the game; closing the box ends
// the program with status 1.
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/pictures.h"
#include "media/picture_error.h"
#include "media/sound_system.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

// Every number of the game state, in one list.
std::vector<double> Numbers(const GameState& s) {
  return {double(s.RoundOver), double(s.Running), double(s.RoundNo), double(s.Score1),
          double(s.Score2), s.Player1X, s.Player1Y, s.Player2X, s.Player2Y, s.PhaserX,
          s.PhaserY, s.Phaser2X, s.Phaser2Y, s.SphereX, s.SphereY, s.Player1Dir,
          s.Player2Dir, s.SphereDir, double(s.SphereTarget), s.PhaserDir, s.Phaser2Dir,
          s.TargetX, s.TargetY, double(s.Player1Frame), double(s.Player2Frame),
          s.LastTargetX, s.LastTargetY, s.LastPlayer1X, s.LastPlayer1Y, s.SphereSpeed,
          s.OpponentSpeed, s.FireFrequency, s.PlayerSpeed};
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

void PutLittle(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

// Five seconds of a quiet tone, 16-bit mono.
QByteArray LongWave() {
  const int rate = 22050, frames = rate * 5;
  QByteArray out("RIFF");
  PutLittle(out, 36 + frames * 2, 4);
  out.append("WAVEfmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);
  PutLittle(out, 1, 2);
  PutLittle(out, rate, 4);
  PutLittle(out, rate * 2, 4);
  PutLittle(out, 2, 2);
  PutLittle(out, 16, 2);
  out.append("data");
  PutLittle(out, frames * 2, 4);
  for (int i = 0; i < frames; ++i)
    PutLittle(out, quint16(qint16(3000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
  return out;
}

// One note held for a minute.
QByteArray LongMusic() {
  QByteArray track;
  const auto add = [&](std::initializer_list<int> bytes) {
    for (int b : bytes) track.append(char(b));
  };
  add({0x00, 0xC0, 0x00});                   // piano
  add({0x00, 0x90, 60, 100});                // note on
  add({0x83, 0xDA, 0x00, 0x80, 60, 0});      // 60000 ticks later, note off
  add({0x00, 0xFF, 0x2F, 0x00});             // end of track
  QByteArray out("MThd");
  out.append(QByteArray::fromHex("000000060000000101F4"));  // one track, 500 per beat
  out.append("MTrk");
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((track.size() >> shift) & 0xFF));
  out.append(track);
  return out;
}

// The test pictures with music and a long wave, in a folder of their own.
std::string DirWithMusic() {
  static QTemporaryDir dir;
  const QString data = dir.path() + "/data/";
  QDir().mkpath(data);
  const QDir source(QString::fromStdString(AssetDir()) + "/data");
  for (const QString& name : source.entryList(QDir::Files))
    QFile::copy(source.filePath(name), data + name);
  WriteBytes(data + "music.mid", LongMusic());
  WriteBytes(data + "phaser.wav", LongWave());
  return QDir(dir.path()).canonicalPath().toStdString();
}

void RemoveWalkingPictures(const std::string& dir) {
  QDir data(QString::fromStdString(dir) + "/data");
  for (const QString& name : data.entryList({"playblue1-*", "playblue2-*"}, QDir::Files))
    data.remove(name);
}

bool HaveSoundFont() {
  for (const std::string& font : media::DefaultSoundFonts())
    if (QFile::exists(QString::fromStdString(font))) return true;
  return false;
}

// What the window shows and does, in words, for comparing two moments.
std::string Describe(RecordingWindow& w) {
  std::ostringstream out;
  out << "title " << w.windowTitle().toStdString();
  for (Element label : {Element::GameRounds, Element::Message, Element::Player1Score,
                        Element::Player2Score})
    out << " | " << ElementName(label) << " "
        << static_cast<QLabel*>(w.Widget(label))->text().toStdString();
  for (Element timer : {Element::Timer1, Element::GameTimer, Element::PhaserMove,
                        Element::Phaser2Move})
    out << " | " << ElementName(timer) << (w.Timer(timer)->isActive() ? " ticks" : " still");
  for (Element e : {Element::Player1, Element::Player2, Element::Sphere, Element::Phaser,
                    Element::Phaser2})
    out << " | " << ElementName(e) << " " << w.Left(e) << "," << w.Top(e)
        << (w.IsVisible(e) ? "" : " hidden");
  out << " | pictures " << w.pictures.size() << " waves " << w.waves.size() << " commands "
      << w.commands.size() << " | playing " << Mix_Playing(-1) << " music " << Mix_PlayingMusic();
  out << " | state";
  for (double n : Numbers(w.Game().State())) out << " " << n;
  return out.str();
}

// The whole story, in a process of its own that ends as the game does.
void FailInTheMiddleOfARound() {
  const std::string dir = DirWithMusic();
  RecordingWindow w(dir);
  bool boxShown = false;
  w.SetErrorDialog([&](const std::string& text) {
    boxShown = true;
    std::fprintf(stderr, "box: %s\n", text.c_str());
    const std::string before = Describe(w);
    std::fprintf(stderr, "when the box came up: %s\n", before.c_str());
    // The box is up for a while; the user moves and presses over the
    // field, clicks New Round and New Game. None of it may reach the game.
    QTest::qWait(400);
    QWindow* window = w.windowHandle();
    const QPoint field = w.Widget(Element::field)->mapTo(&w, QPoint(60, 60));
    QTest::mouseMove(window, field);
    QTest::mouseClick(window, Qt::LeftButton, {}, field);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      w.Widget(Element::Command1)->geometry().center());
    QTest::mouseClick(window, Qt::LeftButton, {},
                      w.Widget(Element::Command2)->geometry().center());
    QTest::qWait(800);
    const std::string after = Describe(w);
    if (after == before) std::fprintf(stderr, "while the box was up nothing changed\n");
    else std::fprintf(stderr, "while the box was up it became: %s\n", after.c_str());
  });
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) std::exit(3);
  // New Game; the sphere crawls, so the round is still in play when the
  // picture fails, with the game tick at its 50 ms pace.
  QTest::mouseMove(w.windowHandle(), w.Widget(Element::field)->mapTo(&w, QPoint(200, 250)));
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                    w.Widget(Element::Command2)->geometry().center());
  GameState& s = w.Game().State();
  s.SphereSpeed = 0.01;
  if (!QTest::qWaitFor([&] { return w.Timer(Element::GameTimer)->interval() == 50; }, 5000))
    std::exit(4);
  if (!RoundInPlay(s)) std::exit(5);
  // The player stands where it is until the pointer moves again, and its
  // walking pictures go.
  s.TargetX = s.LastTargetX = static_cast<float>(s.Player2X);
  s.TargetY = s.LastTargetY = static_cast<float>(s.Player2Y);
  QTest::qWait(50);
  RemoveWalkingPictures(dir);
  w.PlayWave(dir + asset::kPhaser, WaveMode::Asynchronous);
  std::fprintf(stderr, "before: music %d waves %d\n", Mix_PlayingMusic(), Mix_Playing(-1));
  // The user's player walks: its first walking picture is missing.
  QTest::mouseMove(w.windowHandle(), w.Widget(Element::field)->mapTo(&w, QPoint(380, 60)));
  QTest::qWait(5000);
  std::fprintf(stderr, boxShown ? "the program went on\n" : "no box came up\n");
  std::exit(0);
}

TEST(PictureStopTest, WhileTheErrorBoxIsUpNothingOfTheGameRuns) {
  const std::string sounding = HaveSoundFont() ? "before: music 1 waves 1\n" : "before: ";
  EXPECT_EXIT(FailInTheMiddleOfARound(), ::testing::ExitedWithCode(1),
              ::testing::AllOf(
                  ::testing::HasSubstr(sounding),
                  ::testing::ContainsRegex("box: .*playblue[12]-[0-9]+\\.bmp"),
                  ::testing::ContainsRegex("when the box came up: .*Timer1 still \\| GameTimer "
                                           "still .* playing 0 music 0"),
                  ::testing::HasSubstr("while the box was up nothing changed")));
}

TEST(PictureStopTest, ASecondFailureWhileTheBoxIsUpEndsTheProgramAtOnce) {
  const media::PictureError first("\\data\\a.bmp", "first");
  const media::PictureError second("\\data\\b.bmp", "second");
  EXPECT_EXIT(media::StopOnPictureError(first,
                                        [&](const std::string&) {
                                          std::fprintf(stderr, "first box\n");
                                          media::StopOnPictureError(second, [](const std::string&) {
                                            std::fprintf(stderr, "second box\n");
                                          });
                                        }),
              ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("first box"),
                               ::testing::HasSubstr("b.bmp\": second"),
                               ::testing::Not(::testing::HasSubstr("second box"))));
}

}  // namespace
}  // namespace orbalon::ui::test
