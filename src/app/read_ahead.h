// Work that Qt would do on the event thread just before the window can
// first show, done ahead on threads of their own while the event thread
// goes on; Qt then finds it done (or waits where it is still busy), and
// keeps it for the process, so the window gets what it would have got.
// Only on a desktop with a session bus at hand (ui/work_ahead.h).
#pragma once

#include "ui/work_ahead.h"

namespace orbalon::app {

// The desktop's font configuration (fontconfig's XML files and caches),
// which Qt reads when the window lays out its first text. Started before
// the application object.
ui::WorkAhead ReadFontConfigAhead();

// The connection to the session bus, which Qt's accessibility bridge opens
// and waits for when the first label gets its text, and the look-up of the
// bottom row's fonts, which the first labels that size themselves need.
// Started once the application object exists; done by the time the result
// goes, which must be before the application object goes.
ui::WorkAhead ReadDesktopAhead();

}  // namespace orbalon::app
