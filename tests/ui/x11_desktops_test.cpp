// The real program under the window managers of the X11 desktops players
// run (KDE's KWin, GNOME's mutter, Xfce's xfwm4, openbox), each on a virtual
// display of its own with a session bus and a home of its own: the frame
// each draws and the actions it allows, where it places the window, a game
// started, and the window manager's own ways to close the window, all as
// the X server reports them. A window manager that is not installed skips
// its case and names its Debian package.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "screen_checks.h"

namespace {

using orbalon::test::Matching;
using orbalon::test::Near;
using orbalon::test::WaitFor;

struct Desktop {
  const char* name;
  const char* program;
  std::vector<const char*> args;
  const char* packages;  // Debian packages that bring the window manager
  // The close box, from the right edge of the frame, in the middle of the
  // title bar (measured on the default theme of each).
  int closeBoxFromRight;
};

const Desktop kDesktops[] = {
    {"kwin", "kwin_x11", {"--replace"}, "kwin-x11 kwin-style-breeze", 20},
    {"mutter", "mutter", {"--x11", "--replace"}, "mutter", 18},
    {"xfwm4", "xfwm4", {"--replace"}, "xfwm4", 16},
    {"openbox", "openbox", {}, "openbox", 11},
};

void PrintTo(const Desktop& desktop, std::ostream* out) { *out << desktop.name; }

// Places in the window's client area, in pixels.
constexpr QPoint kFieldCorner(49, 31);
constexpr QPoint kNewGame(16 + 61, 428 + 13);
constexpr QSize kClientSize(520, 456);

QString Tool(const char* name) { return QStandardPaths::findExecutable(name); }

// A connection to the display under test, and what the tests ask of it.
class Display {
 public:
  explicit Display(const QString& name) : c_(xcb_connect(name.toLocal8Bit().constData(), nullptr)) {
    if (!xcb_connection_has_error(c_)) screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~Display() { xcb_disconnect(c_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return screen_ != nullptr; }
  xcb_window_t root() const { return screen_->root; }
  QSize size() const { return {screen_->width_in_pixels, screen_->height_in_pixels}; }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
  }

  std::vector<std::uint32_t> Items(xcb_window_t w, const char* name, xcb_atom_t type) {
    std::vector<std::uint32_t> items;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom(name), type, 0, 4096), nullptr);
    if (r && r->format == 32 && r->type == type) {
      const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
      items.assign(data, data + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return items;
  }

  std::string Text(xcb_window_t w, const char* name) {
    std::string text;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (r && r->format == 8)
      text.assign(static_cast<const char*>(xcb_get_property_value(r)),
                  xcb_get_property_value_length(r));
    std::free(r);
    return text;
  }

  // The names of the atoms of a property, for messages and checks.
  std::vector<std::string> AtomNames(xcb_window_t w, const char* name) {
    std::vector<std::string> names;
    for (std::uint32_t atom : Items(w, name, XCB_ATOM_ATOM)) {
      xcb_get_atom_name_reply_t* r =
          xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
      if (r) names.emplace_back(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
      std::free(r);
    }
    return names;
  }

  // Whether a window manager runs: the window it names on the root names
  // itself too (the property can outlive one that was killed).
  bool WindowManagerRuns() {
    const auto check = Items(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.size() != 1) return false;
    const auto self = Items(check[0], "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return self.size() == 1 && self[0] == check[0];
  }

  // The game's window among those the window manager manages, once shown.
  std::optional<xcb_window_t> ManagedWindowNamed(const std::string& title) {
    for (std::uint32_t w : Items(root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
      if (Text(w, "_NET_WM_NAME") != title) continue;
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
      const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      if (viewable) return w;
    }
    return std::nullopt;
  }

  // The window's client area on the screen.
  QRect ClientRect(xcb_window_t w) {
    QRect rect;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, w, root(), 0, 0), nullptr);
    if (g && t) rect = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    return rect;
  }

  // What the screen shows in `rect`.
  QImage Grab(const QRect& rect) {
    QImage image;
    xcb_get_image_reply_t* r =
        xcb_get_image_reply(c_,
                            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), rect.x(), rect.y(),
                                          rect.width(), rect.height(), ~0u),
                            nullptr);
    if (r && xcb_get_image_data_length(r) == rect.width() * rect.height() * 4)
      image =
          QImage(xcb_get_image_data(r), rect.width(), rect.height(), QImage::Format_RGB32).copy();
    std::free(r);
    return image;
  }

  // Asks the window manager to close the window, as a task switcher or a
  // pager does (source 2: a tool acting for the user).
  void RequestClose(xcb_window_t w) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = Atom("_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_send_event_checked(c_, 0, root(),
                                                     XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                                     reinterpret_cast<const char*>(&message)));
    std::free(error);
  }

 private:
  xcb_connection_t* c_;
  xcb_screen_t* screen_ = nullptr;
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

// Watches one column of the screen as fast as the server answers, on a
// connection of its own, keeping each picture of the column that differs
// from the one before.
class ColumnWatch {
 public:
  ColumnWatch(const QString& display, int x) : display_(display), x_(x) {
    thread_ = std::thread([this] { Run(); });
  }
  ~ColumnWatch() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const std::vector<std::vector<QRgb>>& Columns() const { return columns_; }

 private:
  void Run() {
    Display d(display_);
    if (!d.ok()) return;
    const QRect column(x_, 0, 1, d.size().height());
    while (!stop_ && columns_.size() < 5000) {
      const QImage image = d.Grab(column);
      if (image.isNull()) continue;
      std::vector<QRgb> pixels(image.height());
      for (int y = 0; y < image.height(); ++y) pixels[y] = image.pixel(0, y) & 0xFFFFFF;
      if (columns_.empty() || pixels != columns_.back()) columns_.push_back(std::move(pixels));
    }
  }

  QString display_;
  int x_;
  std::atomic<bool> stop_{false};
  std::vector<std::vector<QRgb>> columns_;
  std::thread thread_;
};

// Where in `column` the rows [top, top + key.size()) of the final column
// show, other than at `top` itself: the offset, if any.
std::optional<int> ShownElsewhere(const std::vector<QRgb>& column, const std::vector<QRgb>& key,
                                  int top) {
  const int n = static_cast<int>(key.size());
  const int allowedMisses = n / 20;
  for (int at = 0; at + n <= static_cast<int>(column.size()); ++at) {
    if (std::abs(at - top) <= 1) continue;
    int misses = 0;
    for (int i = 0; i < n && misses <= allowedMisses; ++i)
      if (!Near(column[at + i], key[i], 6)) ++misses;
    if (misses <= allowedMisses) return at - top;
  }
  return std::nullopt;
}

class X11DesktopTest : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "dbus-daemon"})
      if (Tool(tool).isEmpty())
        GTEST_SKIP() << tool << " is not installed (Debian packages xvfb xdotool dbus-daemon: "
                        "scripts/setup.sh --test)";
    if (Tool(GetParam().program).isEmpty())
      GTEST_SKIP() << GetParam().program << " is not installed (Debian packages "
                   << GetParam().packages << ": scripts/setup.sh --desktops)";
    program_ = qEnvironmentVariable("ORBALON_PROGRAM");
    ASSERT_FALSE(program_.isEmpty()) << "ORBALON_PROGRAM names the game";
    data_ = QFileInfo(program_).absolutePath() + "/data";
    ASSERT_TRUE(scratch_.isValid());
    for (const char* dir : {"home", "run", "config", "cache", "data"})
      ASSERT_TRUE(QDir(scratch_.path()).mkpath(dir));
    QFile::setPermissions(scratch_.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_NO_FATAL_FAILURE(StartDisplay());
    ASSERT_NO_FATAL_FAILURE(StartBus());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  void TearDown() override {
    for (QProcess* p : {&game_, &wm_, &bus_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished();
      }
    }
    display_.reset();
    if (xvfb_.state() != QProcess::NotRunning) {
      xvfb_.terminate();
      if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
      xvfb_.waitForFinished();
    }
  }

  // A display of its own: Xvfb picks a free number and writes it.
  void StartDisplay() {
    xvfb_.start(Tool("Xvfb"),
                {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(xvfb_.waitForStarted(10000));
    QByteArray number;
    ASSERT_TRUE(WaitFor(
        [&] {
          xvfb_.waitForReadyRead(50);
          number += xvfb_.readAllStandardOutput();
          return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_TRUE(number.contains('\n')) << xvfb_.readAllStandardError().toStdString();
    displayName_ = ":" + QString::fromLatin1(number.trimmed());
    display_ = std::make_unique<Display>(displayName_);
    ASSERT_TRUE(display_->ok()) << "cannot reach " << displayName_.toStdString();
    env_ = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER"})
      env_.remove(name);
    env_.insert("DISPLAY", displayName_);
    env_.insert("HOME", scratch_.filePath("home"));
    env_.insert("XDG_RUNTIME_DIR", scratch_.filePath("run"));
    env_.insert("XDG_CONFIG_HOME", scratch_.filePath("config"));
    env_.insert("XDG_CACHE_HOME", scratch_.filePath("cache"));
    env_.insert("XDG_DATA_HOME", scratch_.filePath("data"));
  }

  // A session bus of its own, as a desktop session has: the desktops'
  // window managers and their settings services talk over it.
  void StartBus() {
    bus_.setProcessEnvironment(env_);
    bus_.start(Tool("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus_.waitForStarted(10000));
    QByteArray address;
    ASSERT_TRUE(WaitFor(
        [&] {
          bus_.waitForReadyRead(50);
          address += bus_.readAllStandardOutput();
          return address.contains('\n') || bus_.state() == QProcess::NotRunning;
        },
        30000))
        << bus_.readAllStandardError().toStdString();
    env_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(address.trimmed()));
  }

  void StartWindowManager() {
    QStringList args;
    for (const char* a : GetParam().args) args << a;
    wm_.setProcessEnvironment(env_);
    wm_.start(Tool(GetParam().program), args);
    ASSERT_TRUE(wm_.waitForStarted(10000));
    bool ended = false;
    const bool runs = WaitFor(
                          [&] {
                            ended = wm_.state() == QProcess::NotRunning;
                            return ended || display_->WindowManagerRuns();
                          },
                          60000) &&
                      !ended;
    wmLog_ += QString::fromLocal8Bit(wm_.readAllStandardError());
    ASSERT_TRUE(runs) << GetParam().program << " did not start: " << wmLog_.toStdString();
  }

  // The game, started as a desktop starts it, and its window once the
  // window manager has framed it.
  void StartGame() {
    game_.setProcessEnvironment(env_);
    game_.start(program_, {});
    ASSERT_TRUE(game_.waitForStarted(10000));
    std::optional<xcb_window_t> w;
    ASSERT_TRUE(
        WaitFor(
            [&] {
              w = display_->ManagedWindowNamed("Orbalon");
              return (w &&
                      display_->Items(*w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4 &&
                      !display_->Items(*w, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).empty()) ||
                     game_.state() == QProcess::NotRunning;
            },
            60000) &&
        w)
        << "the window did not show: " << game_.readAllStandardError().toStdString();
    window_ = *w;
    wmLog_ += QString::fromLocal8Bit(wm_.readAllStandardError());
    if (wmLog_.contains("Could not locate decoration plugin"))
      GTEST_SKIP() << "KWin has no decoration to frame windows with (Debian package "
                      "kwin-style-breeze: scripts/setup.sh --desktops)";
  }

  // The window's frame on the screen, as the window manager reports it.
  QRect Frame() {
    const auto e = display_->Items(window_, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    const QRect client = display_->ClientRect(window_);
    if (e.size() != 4) return client;
    return client.adjusted(-static_cast<int>(e[0]), -static_cast<int>(e[2]), static_cast<int>(e[1]),
                           static_cast<int>(e[3]));
  }

  double TitleShown() {
    const QImage title(data_ + "/title.bmp");
    const QImage shot = display_->Grab(display_->ClientRect(window_));
    if (shot.size() != kClientSize || title.isNull()) return 0;
    return Matching(shot, kFieldCorner, title.convertToFormat(QImage::Format_RGB32));
  }

  void Xdotool(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(Tool("xdotool"), args);
    if (!p.waitForFinished(20000)) p.kill();
    p.waitForFinished();
  }

  void ClickAt(QPoint onScreen) {
    Xdotool({"mousemove", QString::number(onScreen.x()), QString::number(onScreen.y())});
    Xdotool({"click", "1"});
  }

  // The game ends of itself, with status 0 and nothing on its error
  // output.
  void ExpectEndsCleanly(const char* how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(game_.state() == QProcess::NotRunning || game_.waitForFinished(30000))
        << "the program did not end";
    EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game_.exitCode(), 0);
    EXPECT_EQ(game_.readAllStandardError().toStdString(), "");
  }

  QTemporaryDir scratch_;
  QString program_, data_, displayName_, wmLog_;
  QProcessEnvironment env_;
  QProcess xvfb_, bus_, wm_, game_;
  std::unique_ptr<Display> display_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

TEST_P(X11DesktopTest, FramesCentresAndClosesOnRequest) {
  // A column through the screen's middle, watched from before the window
  // maps, tells whether the player ever sees the window elsewhere.
  auto watch = std::make_unique<ColumnWatch>(displayName_, display_->size().width() / 2);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  if (IsSkipped()) return;
  EXPECT_TRUE(WaitFor([&] { return TitleShown() > 0.97; }, 30000)) << "the title did not show";
  watch->Stop();

  // A title bar with the caption and a close box; not resized, minimised
  // or maximised; not in the task bar.
  const auto e = display_->Items(window_, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_GT(e[2], 10u) << "a title bar";
  EXPECT_EQ(display_->Text(window_, "_NET_WM_NAME"), "Orbalon");
  const auto actions = display_->AtomNames(window_, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE")) << Joined(actions);
  EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_MOVE")) << Joined(actions);
  for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                              "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
    EXPECT_FALSE(Contains(actions, refused)) << Joined(actions);
  const auto state = display_->AtomNames(window_, "_NET_WM_STATE");
  EXPECT_TRUE(Contains(state, "_NET_WM_STATE_SKIP_TASKBAR")) << Joined(state);
  EXPECT_EQ(display_->ClientRect(window_).size(), kClientSize);

  // The outer frame centred on the screen.
  const QRect frame = Frame();
  const QSize screen = display_->size();
  EXPECT_NEAR(frame.left() + frame.width() / 2.0, screen.width() / 2.0, 2.0)
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_NEAR(frame.top() + frame.height() / 2.0, screen.height() / 2.0, 2.0)
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

  // The window's picture, in the watched column, was never seen anywhere
  // but where it stands now.
  const auto& columns = watch->Columns();
  ASSERT_FALSE(columns.empty());
  const QRect client = display_->ClientRect(window_);
  const std::vector<QRgb> key(columns.back().begin() + client.top(),
                              columns.back().begin() + client.top() + client.height());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto offset = ShownElsewhere(columns[i], key, client.top());
    ASSERT_FALSE(offset) << "the window showed " << *offset << " px off its place, in picture " << i
                         << " of " << columns.size();
  }

  // New Game: the title goes.
  ClickAt(client.topLeft() + kNewGame);
  EXPECT_TRUE(WaitFor([&] { return TitleShown() < 0.2; }, 30000)) << "the game did not start";
  ASSERT_EQ(game_.state(), QProcess::Running);

  // Closed through the window manager, as a task switcher asks it to.
  display_->RequestClose(window_);
  ExpectEndsCleanly("_NET_CLOSE_WINDOW");
}

TEST_P(X11DesktopTest, ClosesByItsCloseBoxAndByAltF4) {
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const Way ways[] = {
      {"the close box",
       [&] {
         const QRect frame = Frame();
         const int titleBar = display_->ClientRect(window_).top() - frame.top();
         ClickAt(QPoint(frame.right() - GetParam().closeBoxFromRight, frame.top() + titleBar / 2));
       }},
      {"Alt+F4",
       [&] {
         // The window asks for the focus once it has painted.
         const auto active = [&] {
           const auto a = display_->Items(display_->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
           return !a.empty() && a[0] == window_;
         };
         EXPECT_TRUE(WaitFor(active, 30000)) << "the window did not get the focus";
         // Pressed again while the program runs: a window manager that has
         // just started may not have taken its keys yet (KWin asks its
         // shortcut service for them over the bus).
         for (int press = 0; press < 10 && game_.state() != QProcess::NotRunning; ++press) {
           Xdotool({"key", "alt+F4"});
           game_.waitForFinished(3000);
         }
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    if (IsSkipped()) return;
    EXPECT_TRUE(WaitFor([&] { return TitleShown() > 0.97; }, 30000)) << "the title did not show";
    way.close();
    ASSERT_NO_FATAL_FAILURE(ExpectEndsCleanly(way.name));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, X11DesktopTest, ::testing::ValuesIn(kDesktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
