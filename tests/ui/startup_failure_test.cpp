// The real program where no window can be opened: no display at all, a
// display that nobody answers, a Wayland socket that is not there, a
// platform plugin that does not exist. Each time a plain message of the
// game's own and exit status 1, never Qt's abort with a core dump.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A display number on which no X server runs.
QString DeadDisplay() {
  for (int n = 437;; ++n) {
    if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
        !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
      return QString(":%1").arg(n);
  }
}

struct Case {
  const char* name;
  QStringList set;  // NAME=value
  const char* says;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StartupFailureTest : public ::testing::TestWithParam<Case> {};

TEST_P(StartupFailureTest, PlainMessageAndExitStatusOne) {
  const Case& c = GetParam();
  const QString program = qEnvironmentVariable("ORBALON_PROGRAM");
  ASSERT_FALSE(program.isEmpty()) << "ORBALON_PROGRAM names the game";
  QTemporaryDir work;  // the working directory, where a core file would land
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
    env.remove(name);
  env.insert("XDG_RUNTIME_DIR", work.path());
  env.insert("SDL_AUDIODRIVER", "dummy");
  for (QString setting : c.set) {
    setting.replace("@DEAD@", DeadDisplay());
    env.insert(setting.section('=', 0, 0), setting.section('=', 1));
  }
  QProcess game;
  game.setProcessEnvironment(env);
  game.setWorkingDirectory(work.path());
  game.start(program, {});
  ASSERT_TRUE(game.waitForStarted(10000));
  ASSERT_TRUE(game.waitForFinished(60000)) << "the program did not end";
  const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(game.exitCode(), 1) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QString::fromUtf8(c.says))) << errors.toStdString();
  // Qt's own words for the failure are not what a player needs to read.
  EXPECT_FALSE(errors.contains("Reinstalling the application")) << errors.toStdString();
  EXPECT_FALSE(errors.contains("qt.qpa.")) << errors.toStdString();
  EXPECT_TRUE(QDir(work.path()).entryList({"core*"}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    WithoutAWindowSystem, StartupFailureTest,
    ::testing::Values(
        Case{"NoDisplayAtAll", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        Case{"DeadXDisplay", {"DISPLAY=@DEAD@"}, "no desktop could be reached (DISPLAY=\":"},
        Case{"MissingWaylandSocket", {"WAYLAND_DISPLAY=orbalon-no-such-socket"},
             "no desktop could be reached (WAYLAND_DISPLAY=\"orbalon-no-such-socket\")"},
        Case{"UnknownPlatformPlugin", {"QT_QPA_PLATFORM=nonexistent"},
             "no desktop could be reached (QT_QPA_PLATFORM=\"nonexistent\")"},
        Case{"UnknownPluginBesideADeadDisplay", {"QT_QPA_PLATFORM=nonexistent", "DISPLAY=@DEAD@"},
             "no desktop could be reached (QT_QPA_PLATFORM=\"nonexistent\", DISPLAY=\":"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
