// Two pieces of Qt's own work that the event thread would otherwise do
// while the window makes its first labels, each waiting for the other: the
// connection to the desktop's session bus, which Qt's accessibility bridge
// opens (and waits for) when the first label gets its text, and the font
// database with the look-up of the bottom row's fonts, which the first
// labels that size themselves need. ReadDesktopAhead does both on a
// thread of its own, started once the application object exists; the
// event thread then finds the connection open and the fonts looked up (or
// waits for the reader where it is still busy). Qt keeps both for the
// process, so what the window gets is what it would have got.
#pragma once

#include "ui/work_ahead.h"

namespace orbalon::app {

// Starts the reader; done by the time the result goes, which must be
// before the application object goes.
ui::WorkAhead ReadDesktopAhead();

}  // namespace orbalon::app
