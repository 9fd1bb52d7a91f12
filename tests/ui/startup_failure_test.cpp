// The real program where no window can be opened: no display at all, a
// display that nobody answers, a Wayland socket that is not there, a
// platform plugin that does not exist. Each time a plain message of the
// game's own and exit status 1, never Qt's abort with a core dump. And
// --help and --version, which need no desktop at all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool Connects(int family, const void* address, socklen_t length) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, static_cast<const sockaddr*>(address), length) == 0;
  ::close(fd);
  return connected;
}

// Whether an X server answers on display n by any of the ways the X library
// tries: the abstract socket (which a server outside this file system, in
// the same network namespace, still offers), the socket file, TCP.
bool XServerAnswers(int n) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  sockaddr_un unix{};
  unix.sun_family = AF_UNIX;
  std::memcpy(unix.sun_path + 1, path.data(), path.size());  // sun_path[0] = 0: abstract
  if (Connects(AF_UNIX, &unix, offsetof(sockaddr_un, sun_path) + 1 + path.size())) return true;
  std::memcpy(unix.sun_path, path.c_str(), path.size() + 1);
  if (Connects(AF_UNIX, &unix, sizeof unix)) return true;
  sockaddr_in tcp{};
  tcp.sin_family = AF_INET;
  tcp.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
  tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return Connects(AF_INET, &tcp, sizeof tcp);
}

// A display number on which no X server runs or is starting.
QString DeadDisplay() {
  for (int n = 437;; ++n) {
    if (!QFile::exists(QString("/tmp/.X%1-lock").arg(n)) && !XServerAnswers(n))
      return QString(":%1").arg(n);
  }
}

// A listener on a display's abstract socket alone, with no socket file
// and no lock file, as a server in another file system shows itself: that
// display is not taken for a dead one.
TEST(DeadDisplay, SkipsADisplayAnsweredOnlyOnItsAbstractSocket) {
  const QString first = DeadDisplay();
  const std::string path = "/tmp/.X11-unix/X" + first.mid(1).toStdString();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  const socklen_t length = offsetof(sockaddr_un, sun_path) + 1 + path.size();
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), length), 0)
      << std::strerror(errno);
  ASSERT_EQ(::listen(listener, 4), 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  const QString next = DeadDisplay();
  ::close(listener);
  EXPECT_NE(next, first);
}

// The game's environment without any window system, working in `work`.
QProcessEnvironment WithoutDesktop(const QTemporaryDir& work) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
    env.remove(name);
  env.insert("XDG_RUNTIME_DIR", work.path());
  env.insert("SDL_AUDIODRIVER", "dummy");
  return env;
}

QString Program() { return qEnvironmentVariable("ORBALON_PROGRAM"); }

struct Case {
  const char* name;
  QStringList set;  // NAME=value
  const char* says;
  QStringList arguments = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StartupFailureTest : public ::testing::TestWithParam<Case> {};

TEST_P(StartupFailureTest, PlainMessageAndExitStatusOne) {
  const Case& c = GetParam();
  ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
  QTemporaryDir work;  // the working directory, where a core file would land
  QProcessEnvironment env = WithoutDesktop(work);
  for (QString setting : c.set) {
    setting.replace("@DEAD@", DeadDisplay());
    env.insert(setting.section('=', 0, 0), setting.section('=', 1));
  }
  QProcess game;
  game.setProcessEnvironment(env);
  game.setWorkingDirectory(work.path());
  game.start(Program(), c.arguments);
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
             "no desktop could be reached (QT_QPA_PLATFORM=\"nonexistent\", DISPLAY=\":"},
        // Only the two options are answered without a window: anything
        // else, near as it may be, starts the game (and here finds none).
        Case{"NearlyHelp", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set", {"--helpful", "-help"}},
        Case{"NearlyVersionOnADeadDisplay", {"DISPLAY=@DEAD@"},
             "no desktop could be reached (DISPLAY=\":", {"--version=1", "-v"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --help and --version, on no desktop at all: the answer on the standard
// output, nothing on the standard error, exit status 0.
struct Answer {
  const char* name;
  QStringList arguments;
  const char* begins;  // the standard output's first line
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class CommandLineTest : public ::testing::TestWithParam<Answer> {};

constexpr const char* kUsageLine = "Usage: orbalon [--help | --version]";
constexpr const char* kVersionLine = "Orbalon " ORBALON_VERSION;

TEST_P(CommandLineTest, AnswersWithoutADesktop) {
  const Answer& a = GetParam();
  ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
  QTemporaryDir work;
  QProcess game;
  game.setProcessEnvironment(WithoutDesktop(work));
  game.setWorkingDirectory(work.path());
  game.start(Program(), a.arguments);
  ASSERT_TRUE(game.waitForStarted(10000));
  ASSERT_TRUE(game.waitForFinished(60000)) << "the program did not end";
  const QString out = QString::fromUtf8(game.readAllStandardOutput());
  const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0) << errors.toStdString();
  EXPECT_EQ(out.section('\n', 0, 0), QString::fromUtf8(a.begins)) << out.toStdString();
  EXPECT_TRUE(out.endsWith('\n'));
  EXPECT_EQ(errors, QString()) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, CommandLineTest,
    ::testing::Values(Answer{"Help", {"--help"}, kUsageLine},
                      Answer{"ShortHelp", {"-h"}, kUsageLine},
                      Answer{"Version", {"--version"}, kVersionLine},
                      Answer{"AfterAQtOption", {"-platform", "offscreen", "--version"}, kVersionLine},
                      Answer{"TheFirstOfTwo", {"--version", "--help"}, kVersionLine}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// An answer that cannot be written is a failure, said on the standard error.
TEST(CommandLine, AFullOutputFailsWithAMessage) {
  ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  QTemporaryDir work;
  QProcess game;
  game.setProcessEnvironment(WithoutDesktop(work));
  game.setWorkingDirectory(work.path());
  game.setStandardOutputFile("/dev/full");
  game.start(Program(), {"--help"});
  ASSERT_TRUE(game.waitForStarted(10000));
  ASSERT_TRUE(game.waitForFinished(60000)) << "the program did not end";
  const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
  EXPECT_EQ(game.exitCode(), 1) << errors.toStdString();
  EXPECT_TRUE(errors.contains("cannot write to the standard output: No space left on device"))
      << errors.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
