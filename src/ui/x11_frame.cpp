#include "ui/x11_frame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#if defined(ORBALON_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace orbalon::ui {

#if defined(ORBALON_HAVE_XCB)

namespace {

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The atoms of the names, asked for together: one round trip to the server.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const std::array<const char*, N>& names) {
  std::array<xcb_intern_atom_cookie_t, N> cookies;
  for (std::size_t i = 0; i < N; ++i)
    cookies[i] = xcb_intern_atom(c, 0, std::strlen(names[i]), names[i]);
  std::array<xcb_atom_t, N> atoms;
  for (std::size_t i = 0; i < N; ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
    atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
  }
  return atoms;
}

// The atoms of the frame's hints and of the talk with the window manager,
// interned together the first time they are needed (one round trip) and
// kept for the connection: the window is made, framed and shown without
// asking the server for a name twice.
struct FrameAtoms {
  xcb_atom_t type, menu, utility, state, skipTaskbar, motif, request, supported, extents;
};

const FrameAtoms& FrameAtomsOf(xcb_connection_t* c) {
  static xcb_connection_t* known = nullptr;
  static FrameAtoms atoms{};
  if (known != c) {
    const auto a = Atoms<9>(
        c, {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY",
            "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_MOTIF_WM_HINTS",
            "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED", "_NET_FRAME_EXTENTS"});
    atoms = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]};
    known = c;
  }
  return atoms;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                      xcb_atom_t type) {
  return xcb_get_property(c, 0, window, name, type, 0, 1024);
}

// The 32-bit items of a property asked for, empty when it is not set as
// `type`.
std::vector<std::uint32_t> PropertyItems(xcb_connection_t* c, xcb_get_property_cookie_t cookie,
                                         xcb_atom_t type) {
  std::vector<std::uint32_t> items;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (reply && reply->type == type && reply->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    items.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return items;
}

std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type) {
  return PropertyItems(c, AskProperty(c, window, name, type), type);
}

void SetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                 const std::vector<std::uint32_t>& items) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                      static_cast<std::uint32_t>(items.size()), items.data());
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_query_tree_cookie_t tree) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, tree, nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return root;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* c, xcb_window_t window,
                                   xcb_atom_t extentsName) {
  const auto e = Property(c, window, extentsName, XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  // left, right, top, bottom
  return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                  static_cast<int>(e[3]));
}

// The window's root, and whether the window manager there lists `feature`
// in _NET_SUPPORTED. Both asked for together: one round trip where the
// window is on the first screen, as it nearly always is; otherwise its own
// root is asked.
std::pair<xcb_window_t, bool> WindowManagerSupports(xcb_connection_t* c, xcb_window_t window,
                                                    xcb_atom_t feature) {
  const xcb_atom_t supportedName = FrameAtomsOf(c).supported;
  const xcb_query_tree_cookie_t tree = xcb_query_tree(c, window);
  const xcb_window_t firstRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_get_property_cookie_t firstSupported =
      AskProperty(c, firstRoot, supportedName, XCB_ATOM_ATOM);
  const xcb_window_t root = RootOf(c, tree);
  std::vector<std::uint32_t> supportedAtoms;
  if (root == firstRoot) {
    supportedAtoms = PropertyItems(c, firstSupported, XCB_ATOM_ATOM);
  } else {
    xcb_discard_reply(c, firstSupported.sequence);
    if (root == XCB_WINDOW_NONE) return {root, false};
    supportedAtoms = Property(c, root, supportedName, XCB_ATOM_ATOM);
  }
  bool supported = false;
  for (std::uint32_t atom : supportedAtoms) supported = supported || atom == feature;
  return {root, supported};
}

// Motif window manager hints.
constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
constexpr std::uint32_t kMwmFuncMove = 1u << 2;
constexpr std::uint32_t kMwmFuncClose = 1u << 5;
constexpr std::uint32_t kMwmDecorBorder = 1u << 1;
constexpr std::uint32_t kMwmDecorTitle = 1u << 3;
constexpr std::uint32_t kMwmDecorMenu = 1u << 4;

}  // namespace

bool OnX11() { return Connection() != nullptr; }

void SetToolWindowHints(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  // A top-level window of its own rather than Qt's tool window, which Qt
  // makes transient for a hidden leader window: KWin lets such a window be
  // minimised, as it does a dialog whose owner is not shown.
  window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
  const auto id = static_cast<xcb_window_t>(window->winId());
  const FrameAtoms& a = FrameAtomsOf(c);
  // A window of the menu type (a menu torn off to stay open), the one type
  // that KWin, mutter, xfwm4 and openbox all frame with a title and a
  // close box and nothing else but shade: openbox honours no Motif hint
  // against minimising, only this type or a toolbar's, and KWin and mutter
  // never close a toolbar on its own (mutter does not even frame one). A
  // utility window for those that do not know menus.
  SetProperty(c, id, a.type, XCB_ATOM_ATOM, {a.menu, a.utility});
  // Not in the task bar. Set before the window is mapped, where the state
  // is the window's own to set; Qt keeps it when it maps the window.
  SetProperty(c, id, a.state, XCB_ATOM_ATOM, {a.skipTaskbar});
  // Moved and closed only, never resized, minimised or maximised; a border
  // and a title bar with the window menu, no other boxes.
  SetProperty(c, id, a.motif, a.motif,
              {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
               kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0});
  xcb_flush(c);
}

bool AskFrameExtents(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t request = FrameAtomsOf(c).request;
  const auto [root, supported] = WindowManagerSupports(c, id, request);
  if (!supported) return false;

  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  return true;
}

std::optional<QMargins> AwaitFrameExtents(QWidget* window, int timeoutMs) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The answer is a property on the window; reading it does not touch the
  // event queue that Qt owns. Looked at every quarter of a millisecond: the
  // window shows as soon as the answer is there.
  const xcb_atom_t extentsName = FrameAtomsOf(c).extents;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (auto extents = ReadExtents(c, id, extentsName)) return extents;
    if (clock.elapsed() >= timeoutMs) return std::nullopt;
    QThread::usleep(250);
  }
}

std::optional<QMargins> DrawnFrameExtents(QWidget* window, int timeoutMs) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const FrameAtoms& atoms = FrameAtomsOf(c);
  if (auto extents = ReadExtents(c, id, atoms.extents)) return extents;
  if (!WindowManagerSupports(c, id, atoms.extents).second) return std::nullopt;
  return AwaitFrameExtents(window, timeoutMs);
}

#else  // no xcb: nothing to ask

bool OnX11() { return false; }
void SetToolWindowHints(QWidget*) {}
bool AskFrameExtents(QWidget*) { return false; }
std::optional<QMargins> AwaitFrameExtents(QWidget*, int) { return std::nullopt; }
std::optional<QMargins> DrawnFrameExtents(QWidget*, int) { return std::nullopt; }

#endif

}  // namespace orbalon::ui
