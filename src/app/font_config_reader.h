// Qt reads the desktop's font configuration (fontconfig: its XML files and
// its caches, a few milliseconds) when the window lays out its first text,
// just before the window can first show. ReadFontConfigAhead reads it on
// a thread of its own instead, while Qt connects to the display; Qt then
// finds it read, as fontconfig keeps it for the process, and a Qt that
// comes first reads it itself as it would have.
#pragma once

#include "ui/work_ahead.h"

namespace orbalon::app {

// Starts reading the configuration; done by the time the result goes.
ui::WorkAhead ReadFontConfigAhead();

}  // namespace orbalon::app
