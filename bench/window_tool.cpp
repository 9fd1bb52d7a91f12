// The benchmark's X helper, without Qt, so that it times any program the
// same way.
//
// "start" starts a program and measures the time from its start to the
// first pixels it paints on the X display: the area of the program's window is read back from the screen about every
// millisecond (every third pixel of every third row) from the moment the
// window is mapped until a second after it first changed, and the first
// reading that shows at least half of the pixels of the last one (the
// picture the window settles on) counts.
//
//   bench_window start [-v] PROGRAM [ARGS...]
//     Prints "pid N" as soon as the program runs, then "window ID X Y W H"
//     and "first_paint_ms T" (or "first_paint_ms none" after 20 s). The
//     program is left running; -v also prints every reading.
//   bench_window close ID
//     Asks the window to close, as its close box does (WM_DELETE_WINDOW).
//   bench_window pixels ID X Y [X Y ...]
//     Prints the colour (RRGGBB) at each point of the window's area.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Every kStep-th pixel of every kStep-th row of the window's area.
constexpr int kStep = 3;
// How long the picture is watched after it first changed; the last reading
// is the picture the window settles on.
constexpr double kSettleMs = 1000;

struct Reading {
  double ms;
  std::vector<unsigned long> samples;
};

double Matching(const Reading& a, const Reading& b) {
  long same = 0;
  for (std::size_t i = 0; i < a.samples.size(); ++i) same += a.samples[i] == b.samples[i];
  return static_cast<double>(same) / a.samples.size();
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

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

// The viewable window of `pid` below `w`, or 0.
Window FindWindow(Display* d, Window w, Atom pidAtom, long pid) {
  if (WindowPid(d, w, pidAtom) == pid) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width > 16 &&
        a.height > 16)
      return w;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) found = FindWindow(d, children[i], pidAtom, pid);
    if (children) XFree(children);
  }
  return found;
}

int Close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

int Pixels(Display* d, Window w, int count, char** coords) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 1;
  for (int i = 0; i + 1 < count; i += 2) {
    const int x = std::atoi(coords[i]), y = std::atoi(coords[i + 1]);
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 1;
    std::printf("%06lx\n", XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
  }
  return 0;
}

int Start(Display* d, int argc, char* argv[]) {
  int first = 0;
  bool verbose = false;
  if (argc > 0 && std::strcmp(argv[0], "-v") == 0) {
    verbose = true;
    ++first;
  }
  if (argc <= first) return 2;
  const Window root = DefaultRootWindow(d);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  XWindowAttributes ra;
  XGetWindowAttributes(d, root, &ra);
  XImage* before = XGetImage(d, root, 0, 0, ra.width, ra.height, AllPlanes, ZPixmap);
  if (!before) {
    std::fprintf(stderr, "bench_window: cannot read the screen\n");
    return 2;
  }

  const double start = Now();
  pid_t pid;
  // The program's output goes to our standard error, so that whoever reads
  // our output sees its end when we end.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);
  if (posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ) != 0) {
    std::perror("bench_window: cannot start the program");
    return 2;
  }
  std::printf("pid %d\n", static_cast<int>(pid));
  std::fflush(stdout);

  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<Reading> readings;
  double changedAt = -1;
  while (Now() - start < 20000) {
    if (!window) {
      window = FindWindow(d, root, pidAtom, pid);
      if (window) {
        XWindowAttributes a;
        XGetWindowAttributes(d, window, &a);
        Window child;
        XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
        w = a.width;
        h = a.height;
        // Only the part on the screen counts.
        if (x < 0) w += x, x = 0;
        if (y < 0) h += y, y = 0;
        if (x + w > ra.width) w = ra.width - x;
        if (y + h > ra.height) h = ra.height - y;
        std::printf("window 0x%lx %d %d %d %d\n", window, x, y, w, h);
        std::fflush(stdout);
      }
    }
    if (window && w > 0 && h > 0) {
      XImage* now = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
      const double t = Now() - start;
      if (now) {
        Reading r{t, {}};
        long changed = 0;
        for (int j = 0; j < h; j += kStep) {
          for (int i = 0; i < w; i += kStep) {
            const unsigned long p = XGetPixel(now, i, j) & 0xFFFFFF;
            if (p != (XGetPixel(before, x + i, y + j) & 0xFFFFFF)) ++changed;
            r.samples.push_back(p);
          }
        }
        XDestroyImage(now);
        const double share = static_cast<double>(changed) / r.samples.size();
        if (verbose) std::printf("reading %.1f ms: %.3f changed\n", t, share);
        readings.push_back(std::move(r));
        if (changedAt < 0 && share >= 0.5) changedAt = t;
        if (changedAt >= 0 && t - changedAt >= kSettleMs) break;
      }
    }
    usleep(1000);
  }
  if (changedAt >= 0) {
    const Reading& settled = readings.back();
    for (const Reading& r : readings) {
      if (Matching(r, settled) >= 0.5) {
        std::printf("first_paint_ms %.1f\n", r.ms);
        return 0;
      }
    }
  }
  std::printf("first_paint_ms none\n");
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const char* usage =
      "usage: bench_window start [-v] PROGRAM [ARGS...]\n"
      "       bench_window close ID\n"
      "       bench_window pixels ID X Y [X Y ...]\n";
  if (argc < 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bench_window: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const std::string command = argv[1];
  if (command == "start") return Start(d, argc - 2, argv + 2);
  const Window w = std::strtoul(argv[2], nullptr, 0);
  if (command == "close") return Close(d, w);
  if (command == "pixels") return Pixels(d, w, argc - 3, argv + 3);
  std::fputs(usage, stderr);
  return 2;
}
