// The real program given a screen scale in QT_SCALE_FACTOR: one that no
// screen can show its window at is refused with one line and exit status
// 1 before any window, whatever the desktop; one a screen can have is let
// through to the next check (here: that there is no desktop).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace {

QString Program() { return qEnvironmentVariable("ORBALON_PROGRAM"); }

struct Outcome {
  int status = -1;
  QString out;
  QString errors;
};

// Runs the game with QT_SCALE_FACTOR set to `scale` until it ends. With
// `desktop`, on Qt's offscreen platform, where a window opens on any
// machine; else on no desktop at all.
Outcome RunWithScale(const QString& scale, bool desktop) {
  QTemporaryDir work;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
    env.remove(name);
  if (desktop) env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QT_SCALE_FACTOR", scale);
  env.insert("XDG_RUNTIME_DIR", work.path());
  env.insert("SDL_AUDIODRIVER", "dummy");
  QProcess game;
  game.setProcessEnvironment(env);
  game.setWorkingDirectory(work.path());
  game.start(Program(), {});
  Outcome run;
  if (!game.waitForStarted(10000)) return run;
  if (!game.waitForFinished(30000)) {
    // Still running: it took the scale and opened its window.
    game.kill();
    game.waitForFinished();
    run.errors = "still running after 30 s";
    return run;
  }
  if (game.exitStatus() == QProcess::NormalExit) run.status = game.exitCode();
  run.out = QString::fromLocal8Bit(game.readAllStandardOutput());
  run.errors = QString::fromLocal8Bit(game.readAllStandardError());
  return run;
}

struct Scale {
  const char* name;
  const char* value;
};

void PrintTo(const Scale& s, std::ostream* os) { *os << s.name; }

std::string CaseName(const ::testing::TestParamInfo<Scale>& info) { return info.param.name; }

class RefusedScaleTest : public ::testing::TestWithParam<Scale> {};

TEST_P(RefusedScaleTest, OneLineAndExitStatusOneBeforeAnyWindow) {
  ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
  const QString value = QString::fromUtf8(GetParam().value);
  for (const bool desktop : {true, false}) {
    SCOPED_TRACE(desktop ? "where a window can open" : "without a desktop");
    const Outcome run = RunWithScale(value, desktop);
    EXPECT_EQ(run.status, 1) << run.errors.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.errors.startsWith("Orbalon cannot show its window at the screen scale "
                                      "QT_SCALE_FACTOR=\"" + value + "\"")) << run.errors.toStdString();
    EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith('\n'));
  }
}

INSTANTIATE_TEST_SUITE_P(
    NoScreenHasIt, RefusedScaleTest,
    ::testing::Values(Scale{"Zero", "0"}, Scale{"Negative", "-1"}, Scale{"Huge", "1000"},
                      Scale{"Letters", "abc"}, Scale{"NotANumber", "nan"},
                      Scale{"Infinite", "inf"}, Scale{"Vanishing", "1e-300"},
                      Scale{"NumberWithMore", "2x"}, Scale{"DecimalComma", "1,5"},
                      Scale{"JustBelowHalf", "0.49"}, Scale{"JustAboveEight", "8.01"}),
    CaseName);

class AcceptedScaleTest : public ::testing::TestWithParam<Scale> {};

TEST_P(AcceptedScaleTest, GoesOnToLookForADesktop) {
  ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
  const Outcome run = RunWithScale(QString::fromUtf8(GetParam().value), false);
  EXPECT_EQ(run.status, 1) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains("screen scale")) << run.errors.toStdString();
  EXPECT_TRUE(run.errors.contains("neither DISPLAY nor WAYLAND_DISPLAY is set"))
      << run.errors.toStdString();
}

// An empty value is how a shell leaves the variable out for one command;
// Qt takes it for no scale at all, and so does the game.
INSTANTIATE_TEST_SUITE_P(
    ScreensHaveIt, AcceptedScaleTest,
    ::testing::Values(Scale{"Half", "0.5"}, Scale{"One", "1"}, Scale{"OneAndAQuarter", "1.25"},
                      Scale{"Two", "2"}, Scale{"Eight", "8"}, Scale{"WithBlanks", " 2 "},
                      Scale{"Exponent", "1.5e0"}, Scale{"Empty", ""}),
    CaseName);

}  // namespace
