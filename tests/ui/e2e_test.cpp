// The real program on a virtual X display, played as a user plays it: the
// pointer and keys come from xdotool, and what the screen shows is read
// back from screenshots of the whole display and compared with the game's
// own pictures. Runs under xvfb-run (see run_under_xvfb.sh) and skips when
// the display or the tools are missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screen_checks.h"

namespace {

using orbalon::test::Matching;
using orbalon::test::Near;
using orbalon::test::WaitFor;

// Places in the window's client area, in pixels.
constexpr QPoint kFieldCorner(49, 31);
constexpr QSize kFieldSize(420, 325);
constexpr QPoint kNewGame(16 + 61, 428 + 13);
constexpr QPoint kNewRound(16 + 61, 402 + 13);
constexpr QPoint kBackground(10, 10);
constexpr QPoint kSphereSpeedBox(49 + 244 + 27, 31 + 84 + 13);
constexpr QPoint kOk(49 + 68 + 61, 31 + 289 + 13);
constexpr QRect kPanelTitle(49 + 4, 31 + 24, 398, 33);
constexpr QRect kMessage(140, 428, 262, 27);
constexpr QRect kRoundCaption(140, 402, 262, 27);
constexpr QRect kScores(412, 398, 92, 48);

QString Tool(const char* name) { return QStandardPaths::findExecutable(name); }

// Runs a tool to its end and returns its standard output.
QString RunTool(const QString& program, const QStringList& args, int* status = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
  }
  if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

long CountPixels(const QImage& shot, QRect area, const std::function<bool(QRgb)>& test) {
  long n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (test(shot.pixel(x, y))) ++n;
  return n;
}

// A picture as the game draws it, with two of its lit pixels (the first
// and the last that is not black): a quick test before the whole picture
// is compared, and a second one for when something covers the first.
struct Sprite {
  QImage image;
  QPoint keys[2];
  QRgb keyColours[2] = {0, 0};
  bool firing = false;
  long lit = 0;
};

Sprite MakeSprite(const QImage& picture, bool firing) {
  Sprite s;
  s.image = picture.convertToFormat(QImage::Format_RGB32);
  s.firing = firing;
  bool first = true;
  for (int y = 0; y < s.image.height(); ++y)
    for (int x = 0; x < s.image.width(); ++x)
      if (qGray(s.image.pixel(x, y)) > 40) {
        if (first) s.keys[0] = {x, y};
        first = false;
        s.keys[1] = {x, y};
        ++s.lit;
      }
  for (int k = 0; k < 2; ++k) s.keyColours[k] = s.image.pixel(s.keys[k]);
  return s;
}

std::vector<Sprite> LoadSprites(const QString& data, const QString& stem) {
  std::vector<Sprite> sprites;
  const auto add = [&](const QString& name, bool firing) {
    const QImage picture(data + "/" + name);
    if (!picture.isNull()) sprites.push_back(MakeSprite(picture, firing));
  };
  for (int i = 0; i <= 60; ++i) {
    const QString n = QString("%1").arg(i, 3, 10, QChar('0'));
    add(stem + n + ".bmp", false);
    add(stem + "1-" + n + ".bmp", false);
    add(stem + "2-" + n + ".bmp", false);
    add(stem + "-s" + n + ".bmp", true);
  }
  return sprites;
}

struct Found {
  QPoint corner;  // in the screenshot
  bool firing;
};

// Whether the screenshot shows `s` with its top-left corner at `corner`:
// every pixel as in the picture, except those under `cover` (where the
// sphere, drawn over the players, is seen), and most of the picture's lit
// pixels outside it.
bool ShownAt(const QImage& shot, QPoint corner, const Sprite& s, const QRect& cover) {
  long hidden = 0;
  for (int y = 0; y < s.image.height(); ++y) {
    const QRgb* seen =
        reinterpret_cast<const QRgb*>(shot.constScanLine(corner.y() + y)) + corner.x();
    const QRgb* drawn = reinterpret_cast<const QRgb*>(s.image.constScanLine(y));
    for (int x = 0; x < s.image.width(); ++x) {
      if (cover.contains(corner.x() + x, corner.y() + y)) {
        if (qGray(drawn[x]) > 40) ++hidden;
        continue;
      }
      if (!Near(seen[x], drawn[x], 6)) return false;
    }
  }
  return hidden * 2 < s.lit;
}

// Where the screenshot shows one of the sprites inside `area`: whole, or
// partly covered by `cover`. Under a cover the answer must be clear: when
// the part that shows fits both a firing and a standing picture, nothing
// is found.
std::optional<Found> FindSprite(const QImage& shot, QRect area, const std::vector<Sprite>& sprites,
                                const QRect& cover = {}) {
  if (!shot.rect().contains(area)) return std::nullopt;
  std::unordered_map<QRgb, std::vector<std::pair<const Sprite*, int>>> byKey;
  for (const Sprite& s : sprites)
    for (int k = 0; k < 2; ++k) byKey[s.keyColours[k]].push_back({&s, k});
  std::optional<Found> partly;
  bool unclear = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(row[x]) <= 40) continue;
      const auto keyed = byKey.find(row[x]);
      if (keyed == byKey.end()) continue;
      for (const auto& [sprite, k] : keyed->second) {
        const Sprite& s = *sprite;
        const QPoint corner = QPoint(x, y) - s.keys[k];
        const QRect place(corner, s.image.size());
        if (!area.contains(place)) continue;
        // The second key finds only pictures whose first key is covered.
        if (k == 1 && !cover.contains(corner + s.keys[0])) continue;
        if (!ShownAt(shot, corner, s, cover)) continue;
        if (!place.intersects(cover)) return Found{corner, s.firing};
        if (partly && partly->firing != s.firing) unclear = true;
        partly = Found{corner, s.firing};
      }
    }
  }
  if (unclear) return std::nullopt;
  return partly;
}

// Where the screenshot shows `picture` whole inside `area`, if it does.
std::optional<QRect> FindPicture(const QImage& shot, QRect area, const QImage& picture) {
  if (!shot.rect().contains(area)) return std::nullopt;
  const Sprite s = MakeSprite(picture, false);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (row[x] != s.keyColours[0]) continue;
      const QRect place(QPoint(x, y) - s.keys[0], s.image.size());
      if (area.contains(place) && ShownAt(shot, place.topLeft(), s, {})) return place;
    }
  }
  return std::nullopt;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    for (const char* tool : {"xdotool", "import", "xwininfo"})
      if (Tool(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    program_ = qEnvironmentVariable("ORBALON_PROGRAM");
    ASSERT_FALSE(program_.isEmpty()) << "ORBALON_PROGRAM names the game";
    data_ = QFileInfo(program_).absolutePath() + "/data";
    shots_ = qEnvironmentVariable("ORBALON_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(shots_);
    StartWindowManager();
  }

  void TearDown() override {
    if (game_.state() != QProcess::NotRunning) {
      game_.kill();
      game_.waitForFinished();
    }
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      if (!wm_.waitForFinished(3000)) wm_.kill();
    }
  }

  // A light window manager gives the window the keyboard focus as a desktop
  // would, and closes it on Alt+F4. One that ends before it is ready is
  // started again.
  void StartWindowManager() {
    const QString openbox = Tool("openbox");
    if (openbox.isEmpty()) return;
    const QString xprop = Tool("xprop");
    // The window it names must exist and name itself: the property can
    // outlive a window manager that had to be killed.
    const QRegularExpression named(R"(window id # (0x[0-9a-fA-F]+))");
    const auto announced = [&] {
      const QString id =
          named.match(RunTool(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"})).captured(1);
      return !id.isEmpty() &&
             named.match(RunTool(xprop, {"-id", id, "_NET_SUPPORTING_WM_CHECK"})).captured(1) == id;
    };
    QString errors;
    for (int attempt = 0; attempt < 3 && !haveWm_; ++attempt) {
      wm_.start(openbox, {});
      if (!wm_.waitForStarted(5000)) return;
      bool ended = false;
      if (xprop.isEmpty()) {
        ended = wm_.waitForFinished(1500);
        haveWm_ = !ended;
      } else {
        WaitFor([&] {
          ended = wm_.waitForFinished(100);
          return ended || (haveWm_ = announced());
        }, 20000);
      }
      if (!ended && !haveWm_) {
        wm_.kill();
        wm_.waitForFinished();
      }
      errors += QString::fromLocal8Bit(wm_.readAllStandardError());
    }
    if (!haveWm_) std::cout << "the window manager did not start: " << errors.toStdString() << "\n";
  }

  void StartGame(const QString& program) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    game_.setProcessEnvironment(env);
    // A program that could not reach the X server at all (it happens now
    // and then on a loaded machine) is started again; any other end
    // before the window shows is a failure.
    QString id, errors;
    for (int attempt = 0; attempt < 3 && id.isEmpty(); ++attempt) {
      game_.start(program, {});
      ASSERT_TRUE(game_.waitForStarted(10000));
      bool ended = false;
      WaitFor([&] {
        ended = game_.waitForFinished(100);
        if (ended) return true;
        id = RunTool(Tool("xdotool"), {"search", "--onlyvisible", "--name", "^Orbalon$"})
                 .section('\n', 0, 0);
        return !id.isEmpty();
      }, 20000);
      if (!ended) break;
      errors = QString::fromLocal8Bit(game_.readAllStandardError());
      if (!errors.contains("could not connect to display")) break;
    }
    if (id.isEmpty() && errors.isEmpty()) {
      game_.waitForFinished(1000);
      errors = QString::fromLocal8Bit(game_.readAllStandardError());
    }
    ASSERT_FALSE(id.isEmpty()) << "the window did not appear: " << errors.toStdString();
    window_ = id;
    const QString info = RunTool(Tool("xwininfo"), {"-id", id});
    const auto number = [&](const char* label) {
      const QRegularExpression re(QString(label) + R"(:\s*(-?\d+))");
      return re.match(info).captured(1).toInt();
    };
    client_ = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                    number("Width"), number("Height"));
    ASSERT_EQ(client_.size(), QSize(520, 456)) << info.toStdString();
  }

  QImage Screenshot(const QString& name) {
    const QString path = shots_ + "/e2e-" + name + ".png";
    // A shot that could not be taken (the tool could not reach the X
    // server) is taken again.
    QImage shot;
    for (int attempt = 0; attempt < 3 && shot.isNull(); ++attempt) {
      QFile::remove(path);
      RunTool(Tool("import"), {"-window", "root", path});
      shot = QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    return shot;
  }

  QPoint OnScreen(QPoint client) const { return client_.topLeft() + client; }
  QRect FieldOnScreen() const { return QRect(OnScreen(kFieldCorner), kFieldSize); }

  void Xdotool(const QStringList& args) { RunTool(Tool("xdotool"), args); }
  void PointerTo(QPoint client) {
    const QPoint p = OnScreen(client);
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
  }
  void ClickAt(QPoint client, int repeat = 1) {
    PointerTo(client);
    Xdotool({"click", "--repeat", QString::number(repeat), "--delay", "80", "1"});
  }

  double TitleShown(const QImage& shot) const {
    return Matching(shot, FieldOnScreen().topLeft(), QImage(data_ + "/title.bmp"));
  }

  QString program_, data_, shots_, window_;
  QProcess wm_, game_;
  bool haveWm_ = false;
  QRect client_;
};

TEST_F(EndToEndTest, PlayedAsAUser) {
  ASSERT_NO_FATAL_FAILURE(StartGame(program_));
  const QImage title = QImage(data_ + "/title.bmp");
  const QImage playfield = QImage(data_ + "/playfield.bmp");
  ASSERT_FALSE(title.isNull());
  ASSERT_FALSE(playfield.isNull());

  // Before a game: the title over the field and the background picture
  // around it.
  QImage shot;
  EXPECT_TRUE(WaitFor([&] { return TitleShown(shot = Screenshot("1-title")) > 0.97; }, 20000));
  EXPECT_GT(Matching(shot, client_.topLeft(), playfield, QRect(0, 0, 520, 31)), 0.97);

  // A double click on the frame opens the panel (once more if a loaded
  // machine let too much time pass between the two clicks); the sphere is
  // slowed to 1 per cent there so that it drifts rather than flies while
  // the pointer is tried.
  const auto panelShown = [&](const QImage& s) {
    const QRect title(OnScreen(kPanelTitle.topLeft()), kPanelTitle.size());
    return CountPixels(s, title, [](QRgb c) { return Near(c, 0xFFC0FFC0, 40); }) > 40 &&
           TitleShown(s) < 0.5;
  };
  bool panel = false;
  for (int attempt = 0; attempt < 3 && !panel; ++attempt) {
    ClickAt(kBackground, 2);
    panel = WaitFor([&] { return panelShown(shot = Screenshot("2-panel")); }, 10000);
  }
  ASSERT_TRUE(panel);
  ClickAt(kSphereSpeedBox);
  Xdotool({"key", "--delay", "50", "Home", "Delete", "Delete", "Delete", "Delete", "1"});
  ClickAt(kOk);
  EXPECT_TRUE(WaitFor([&] { return TitleShown(shot = Screenshot("3-panel-closed")) > 0.97; }, 20000));

  // New Game: the title goes, the field shows, the round runs (after the
  // start sound, which holds the game while it plays).
  ClickAt(kNewGame);
  const auto fieldShown = [&](const QImage& s) {
    const QRect message(OnScreen(kMessage.topLeft()), kMessage.size());
    return TitleShown(s) < 0.2 &&
           CountPixels(s, FieldOnScreen(), [](QRgb c) { return qGray(c) < 8; }) >
               0.9 * kFieldSize.width() * kFieldSize.height() &&
           CountPixels(s, message, [](QRgb c) { return Near(c, 0xFFFFFFC0, 40); }) > 20;
  };
  ASSERT_TRUE(WaitFor([&] { return fieldShown(shot = Screenshot("4-field")); }, 20000));

  // The user's player walks to the pointer and stands there; a press over
  // the field then fires: the player shows its firing pose where it
  // stands, and keeps it while the pointer rests. The sphere is drawn over
  // the player and may pass over it: the part of the player it leaves
  // free must then match.
  const std::vector<Sprite> blue = LoadSprites(data_, "playblue");
  ASSERT_EQ(blue.size(), 244u);
  const QImage spheres[] = {QImage(data_ + "/OrbalonSphere1.bmp"),
                            QImage(data_ + "/OrbalonSphere2.bmp")};
  const auto sprite = [&](const QImage& s) {
    QRect cover;
    for (const QImage& sphere : spheres)
      if (const auto at = FindPicture(s, FieldOnScreen(), sphere)) cover = *at;
    return FindSprite(s, FieldOnScreen(), blue, cover);
  };
  const auto distanceTo = [&](const Found& f, QPoint fieldPoint) {
    const QPoint centre = f.corner + QPoint(20, 20) - FieldOnScreen().topLeft();
    return std::hypot(centre.x() - fieldPoint.x(), centre.y() - fieldPoint.y());
  };
  // The sphere still wobbles a few units each tick and can meet the player
  // on its way, the sooner the slower the machine: the round is then
  // decided (the scores change) and the player stands still. The next
  // round is started and the whole walk is made again.
  const QRect scores(OnScreen(kScores.topLeft()), kScores.size());
  const QRect roundCaption(OnScreen(kRoundCaption.topLeft()), kRoundCaption.size());
  bool played = false;
  for (int round = 1; round <= 4 && !played; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const QImage scoresAtStart = shot.copy(scores);
    bool decided = false;
    // Whether `check` holds for a screenshot before the round is decided.
    const auto waitInRound = [&](const QString& name,
                                 const std::function<bool(const QImage&)>& check) {
      return WaitFor([&] {
        shot = Screenshot(name);
        decided = !shot.isNull() && shot.copy(scores) != scoresAtStart;
        return decided || check(shot);
      }, 20000) && !decided;
    };
    std::optional<Found> found;
    for (QPoint target : {QPoint(330, 80), QPoint(330, 250), QPoint(60, 250)}) {
      SCOPED_TRACE(QString("pointer at %1,%2").arg(target.x()).arg(target.y()).toStdString());
      PointerTo(kFieldCorner + target);
      const QString name = QString("5-walk-%1-%2").arg(target.x()).arg(target.y());
      const bool there = waitInRound(name, [&](const QImage& s) {
        found = sprite(s);
        return found && !found->firing && distanceTo(*found, target) < 75;
      });
      if (decided) break;
      EXPECT_TRUE(there) << (found ? distanceTo(*found, target) : -1);
    }
    if (!decided) {
      Xdotool({"click", "1"});
      const bool fired = waitInRound("6-fired", [&](const QImage& s) {
        found = sprite(s);
        return found && found->firing && distanceTo(*found, {60, 250}) < 75;
      });
      if (!decided) {
        EXPECT_TRUE(fired);
      }
    }
    played = !decided;
    if (decided) {
      std::cout << "round " << round << " was decided before the player had walked and fired;"
                << " playing the next\n";
      shot.save(shots_ + QString("/e2e-5-decided-%1.png").arg(round));
      const QImage captionBefore = shot.copy(roundCaption);
      ClickAt(kNewRound);
      ASSERT_TRUE(WaitFor([&] {
        shot = Screenshot("4-next-round");
        return shot.copy(roundCaption) != captionBefore && fieldShown(shot);
      }, 20000)) << "the next round did not start";
    }
  }
  EXPECT_TRUE(played) << "every round was decided before the player had walked and fired";
  ASSERT_EQ(game_.state(), QProcess::Running);

  // Closing the window ends the program.
  if (!haveWm_) GTEST_SKIP() << "no window manager to close the window with";
  Xdotool({"windowactivate", "--sync", window_});
  Xdotool({"key", "alt+F4"});
  ASSERT_TRUE(game_.waitForFinished(30000)) << "the program did not end";
  EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game_.exitCode(), 0) << game_.readAllStandardError().toStdString();
}

// The numbers of an xwininfo report.
int InfoNumber(const QString& info, const char* label) {
  const QRegularExpression re(QString(label) + R"(:\s*(-?\d+))");
  return re.match(info).captured(1).toInt();
}

// The window's frame as the window manager drew it: the window it put the
// game's window into.
QRect FrameOf(const QString& window) {
  const QString tree = RunTool(Tool("xwininfo"), {"-tree", "-id", window});
  const QString parent =
      QRegularExpression(R"(Parent window id:\s*(0x[0-9a-fA-F]+))").match(tree).captured(1);
  const QString info = RunTool(Tool("xwininfo"), {"-id", parent});
  return QRect(InfoNumber(info, "Absolute upper-left X"), InfoNumber(info, "Absolute upper-left Y"),
               InfoNumber(info, "Width"), InfoNumber(info, "Height"));
}

TEST_F(EndToEndTest, TheWindowManagerFramesATaskBarlessToolWindowCentred) {
  if (!haveWm_ || Tool("xprop").isEmpty()) GTEST_SKIP() << "no window manager or no xprop";
  ASSERT_NO_FATAL_FAILURE(StartGame(program_));
  const QString xprop = Tool("xprop");

  // Where the frame is, from the moment the window shows: it never moves.
  std::vector<QRect> frames;
  for (int i = 0; i < 6; ++i) {
    frames.push_back(FrameOf(window_));
    QThread::msleep(200);
  }
  for (const QRect& f : frames) EXPECT_EQ(f, frames.front()) << "the window jumped";
  const QRect frame = frames.back();
  const QString root = RunTool(Tool("xwininfo"), {"-root"});
  const QSize screen(InfoNumber(root, "Width"), InfoNumber(root, "Height"));
  EXPECT_NEAR(frame.left() + frame.width() / 2.0, screen.width() / 2.0, 1.0);
  EXPECT_NEAR(frame.top() + frame.height() / 2.0, screen.height() / 2.0, 1.0);
  // The frame is the one the window manager announced, around the window.
  const QString props = RunTool(xprop, {"-id", window_});
  const QStringList extents =
      QRegularExpression(R"(_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+))")
          .match(props).capturedTexts();
  ASSERT_EQ(extents.size(), 5) << props.toStdString();
  EXPECT_EQ(frame.size(), client_.size() + QSize(extents[1].toInt() + extents[2].toInt(),
                                                 extents[3].toInt() + extents[4].toInt()));
  EXPECT_GT(extents[3].toInt(), 0) << "a title bar";

  // Not in the task bar; moved and closed, never resized, minimised or
  // maximised, as the window manager itself says.
  const auto line = [&](const char* name) {
    return QRegularExpression(QString("^") + name + R"(\(.*$)",
                              QRegularExpression::MultilineOption)
        .match(props).captured(0);
  };
  EXPECT_TRUE(line("_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR")) << props.toStdString();
  const QString actions = line("_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.toStdString();
  for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                              "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE",
                              "_NET_WM_ACTION_FULLSCREEN"})
    EXPECT_FALSE(actions.contains(refused)) << actions.toStdString();
  // The Motif hints ask for the same: move and close; a border and a title.
  const QStringList motif = line("_MOTIF_WM_HINTS").section('=', 1).split(',');
  ASSERT_GE(motif.size(), 3) << props.toStdString();
  bool ok = false;
  const uint functions = motif[1].trimmed().toUInt(&ok, 16);
  const uint decorations = motif[2].trimmed().toUInt(&ok, 16);
  EXPECT_EQ(functions, 0x4u | 0x20u);  // move, close
  EXPECT_EQ(decorations & (0x4u | 0x20u | 0x40u), 0u) << "no resize handles, no boxes";
  EXPECT_EQ(decorations & (0x2u | 0x8u), 0x2u | 0x8u) << "a border and a title";
  const QString sizes = RunTool(xprop, {"-id", window_, "WM_NORMAL_HINTS"});
  EXPECT_TRUE(sizes.contains("minimum size: 520 by 456")) << sizes.toStdString();
  EXPECT_TRUE(sizes.contains("maximum size: 520 by 456")) << sizes.toStdString();

  // The window has the keyboard focus as it shows.
  const QString focus = RunTool(Tool("xdotool"), {"getwindowfocus"}).trimmed();
  EXPECT_EQ(focus.toULongLong(), window_.toULongLong());

  const QImage shot = Screenshot("9-frame");
  shot.copy(frame.adjusted(-10, -10, 10, 10)).save(shots_ + "/e2e-9-frame-only.png");
}

// The pointer image the X server shows, read back through XFixes.
struct ServerCursor {
  QImage image;  // ARGB
  QPoint hotSpot;
};

std::optional<ServerCursor> ReadServerCursor() {
  const QString tool = qEnvironmentVariable("ORBALON_CURSOR_TOOL");
  if (tool.isEmpty()) return std::nullopt;
  int status = -1;
  const QStringList lines = RunTool(tool, {}, &status).split('\n', Qt::SkipEmptyParts);
  if (status != 0 || lines.isEmpty()) return std::nullopt;
  const QStringList head = lines[0].split(' ');
  if (head.size() != 4) return std::nullopt;
  ServerCursor cursor;
  cursor.image = QImage(head[0].toInt(), head[1].toInt(), QImage::Format_ARGB32);
  cursor.hotSpot = QPoint(head[2].toInt(), head[3].toInt());
  for (int y = 0; y < cursor.image.height() && y + 1 < lines.size(); ++y) {
    const QStringList row = lines[y + 1].split(' ');
    for (int x = 0; x < cursor.image.width() && x < row.size(); ++x)
      cursor.image.setPixel(x, y, row[x].toUInt(nullptr, 16));
  }
  return cursor;
}

TEST_F(EndToEndTest, OverALabelButtonThePointerIsAWhiteHandWithABlackOutline) {
  if (qEnvironmentVariableIsEmpty("ORBALON_CURSOR_TOOL")) GTEST_SKIP() << "no XFixes reader";
  ASSERT_NO_FATAL_FAILURE(StartGame(program_));
  // The pointer moves a pixel to and fro over the button while it waits, as
  // a hand would: a window still busy starting can miss the first move.
  int nudge = 0;
  std::optional<ServerCursor> cursor;
  ASSERT_TRUE(WaitFor([&] {
    PointerTo(kNewGame + QPoint(nudge++ % 2, 0));
    cursor = ReadServerCursor();
    return cursor && cursor->hotSpot == QPoint(6, 0);
  }, 20000)) << "the hand did not show";
  const QImage hand = cursor->image;
  // For looking at: on a chequered ground, ten times its size.
  QImage look(hand.size() * 10, QImage::Format_RGB32);
  for (int y = 0; y < look.height(); ++y)
    for (int x = 0; x < look.width(); ++x) {
      const QRgb c = hand.pixel(x / 10, y / 10);
      const int ground = ((x / 10 + y / 10) % 2) ? 0xC0 : 0x80;
      const int a = qAlpha(c);
      const auto mix = [&](int v) { return (v * a + ground * (255 - a)) / 255; };
      look.setPixel(x, y, qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c))));
    }
  look.save(shots_ + "/e2e-10-hand-pointer.png");

  ASSERT_EQ(hand.size(), QSize(32, 32));
  int white = 0, black = 0, clear = 0;
  const auto at = [&](int x, int y) { return hand.pixel(x, y); };
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb c = at(x, y);
      if (qAlpha(c) == 0) {
        ++clear;
        continue;
      }
      ASSERT_EQ(qAlpha(c), 255) << x << "," << y;
      ASSERT_TRUE((c & 0xFFFFFF) == 0xFFFFFF || (c & 0xFFFFFF) == 0) << x << "," << y;
      ((c & 0xFFFFFF) ? white : black)++;
    }
  }
  EXPECT_GT(clear, 512) << "see-through around the hand";
  EXPECT_GT(white, 150);
  EXPECT_GT(white, black);
  EXPECT_EQ(qAlpha(at(0, 0)), 0);
  EXPECT_EQ(qAlpha(at(31, 31)), 0);
  // The fingertip at the hot spot: outline, white below it.
  EXPECT_EQ(at(6, 0), 0xFF000000u);
  EXPECT_EQ(at(6, 1), 0xFFFFFFFFu);
  // White is closed in by the outline everywhere.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (at(x, y) != 0xFFFFFFFFu) continue;
      for (QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
        EXPECT_NE(qAlpha(at(n.x(), n.y())), 0) << "open at " << n.x() << "," << n.y();
    }
  }

  // Over the window's background the hand is gone again.
  EXPECT_TRUE(WaitFor([&] {
    PointerTo(kBackground + QPoint(nudge++ % 2, 0));
    cursor = ReadServerCursor();
    return cursor && cursor->image != hand;
  }, 20000));
}

TEST_F(EndToEndTest, WithoutItsDataTheGameStopsAtTheFirstPlayerPicture) {
  // The program alone in a folder: no data beside it.
  QTemporaryDir dir;
  const QString lonely = dir.path() + "/orbalon";
  ASSERT_TRUE(QFile::copy(program_, lonely));
  game_.setProcessChannelMode(QProcess::SeparateChannels);
  ASSERT_NO_FATAL_FAILURE(StartGame(lonely));

  // Start-up went on: a black window with its labels.
  QImage shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = Screenshot("7-no-data");
    return CountPixels(shot, FieldOnScreen(), [](QRgb c) { return qGray(c) < 8; }) ==
           kFieldSize.width() * kFieldSize.height();
  }, 20000));

  ClickAt(kNewGame);
  QString errors;
  ASSERT_TRUE(WaitFor([&] {
    game_.waitForReadyRead(100);
    errors += QString::fromLocal8Bit(game_.readAllStandardError());
    return errors.contains("OrbalonPlayer1.bmp");
  }, 20000)) << errors.toStdString();
  Screenshot("8-error-dialog");

  if (!haveWm_) GTEST_SKIP() << "no window manager to put the dialog in front";
  // The dialog names the failure too; dismissing it ends the program. It
  // may show a while after the message is written: Return is pressed again
  // until it has reached the dialog (key presses do nothing in the window).
  QElapsedTimer clock;
  clock.start();
  while (game_.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
    Xdotool({"key", "Return"});
    game_.waitForFinished(3000);
  }
  ASSERT_EQ(game_.state(), QProcess::NotRunning) << "the dialog did not end the program";
  EXPECT_EQ(game_.exitCode(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
