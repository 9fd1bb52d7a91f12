// Two pieces of Qt's own work that the event thread would otherwise do
// while the window makes its first labels, each waiting for the other: the
// connection to the desktop's session bus, which Qt's accessibility bridge
// opens (and waits for) when the first label gets its text, and the font
// database with the look-up of the bottom row's fonts, which the first
// labels that size themselves need. A DesktopReadAhead does both on a
// thread of its own, started once the application object exists; the
// event thread then finds the connection open and the fonts looked up (or
// waits for the reader where it is still busy). Qt keeps both for the
// process, so what the window gets is what it would have got.
#pragma once

#include <thread>

namespace orbalon::app {

class DesktopReadAhead {
 public:
  // Starts the reader; without a thread to be had, nothing is done ahead.
  DesktopReadAhead();
  // Waits for the reader to end. Before the application object goes.
  ~DesktopReadAhead();
  DesktopReadAhead(const DesktopReadAhead&) = delete;
  DesktopReadAhead& operator=(const DesktopReadAhead&) = delete;

 private:
  std::thread reader_;
};

}  // namespace orbalon::app
