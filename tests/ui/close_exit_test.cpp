// The real program on a virtual X display, closed as its close box closes
// it (WM_DELETE_WINDOW): at its title, and with the game music and a round
// running, its sound on SDL's disk driver. The process must end with
// status 0 soon after: the close handler's music commands done, the sound
// device closed, nothing left running. Runs under xvfb-run (see
// run_under_xvfb.sh) and skips without a display.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <string>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Generous for a loaded two-core machine under the sanitizers; the game
// itself ends well within half a second (figures in the commit message).
constexpr qint64 kExitBoundMs = 3000;

QString Program() { return qEnvironmentVariable("ORBALON_PROGRAM"); }

long WindowPid(Display* d, Window w, Atom pidAtom) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// The viewable top-level window of process `pid`, or 0.
Window FindWindow(Display* d, long pid) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) {
      XWindowAttributes a;
      if (WindowPid(d, children[i], pidAtom) == pid && XGetWindowAttributes(d, children[i], &a) &&
          a.map_state == IsViewable)
        found = children[i];
    }
    if (children) XFree(children);
  }
  return found;
}

void AskToClose(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

struct Moment {
  const char* name;
  bool newGame;       // New Game pressed first
  int playMs;         // how long the game runs before the close
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class CloseExitTest : public ::testing::TestWithParam<Moment> {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    ASSERT_FALSE(Program().isEmpty()) << "ORBALON_PROGRAM names the game";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (game_.state() != QProcess::NotRunning) {
      game_.kill();
      game_.waitForFinished();
    }
    if (display_) XCloseDisplay(display_);
  }

  Display* display_ = nullptr;
  QProcess game_;
};

TEST_P(CloseExitTest, ProcessEndsSoonAfterTheCloseWithStatusZero) {
  const Moment& moment = GetParam();
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (moment.newGame && xdotool.isEmpty())
    GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh --test installs it)";
  QTemporaryDir work;
  const QString output = work.filePath("sound.raw");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("QT_QPA_PLATFORM");
  env.insert("XDG_RUNTIME_DIR", work.path());
  env.insert("SDL_AUDIODRIVER", "disk");
  env.insert("SDL_DISKAUDIOFILE", output);
  game_.setProcessEnvironment(env);
  game_.setWorkingDirectory(work.path());
  game_.start(Program(), {});
  ASSERT_TRUE(game_.waitForStarted(10000));

  Window window = 0;
  QElapsedTimer clock;
  clock.start();
  while (!window && clock.elapsed() < 30000 && game_.state() == QProcess::Running) {
    window = FindWindow(display_, game_.processId());
    if (!window) QThread::msleep(50);
  }
  ASSERT_NE(window, 0u) << "the window did not show: " << game_.readAllStandardError().toStdString();
  if (moment.newGame) {
    // New Game, in the window's bottom left corner; the start sound holds
    // the game for its length, then the round and the music run.
    QThread::msleep(1000);
    QProcess click;
    click.start(xdotool, {"mousemove", "--window", QString::number(window), "77", "441", "click", "1"});
    ASSERT_TRUE(click.waitForFinished(20000));
  }
  QThread::msleep(moment.playMs);
  if (moment.newGame) {
    // The music is heard at the moment of the close.
    const qint64 before = QFileInfo(output).size();
    QThread::msleep(300);
    EXPECT_GT(QFileInfo(output).size(), before) << "no sound was being played";
  }

  AskToClose(display_, window);
  clock.restart();
  ASSERT_TRUE(game_.waitForFinished(30000)) << "the program did not end";
  const qint64 exitMs = clock.elapsed();
  std::cout << "the process ended " << exitMs << " ms after the close\n";
  EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game_.exitCode(), 0) << game_.readAllStandardError().toStdString();
  EXPECT_LT(exitMs, kExitBoundMs);
}

INSTANTIATE_TEST_SUITE_P(Moments, CloseExitTest,
                         ::testing::Values(Moment{"AtTheTitle", false, 500},
                                           Moment{"WhileTheMusicPlays", true, 3000}),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
