#pragma once

namespace orbalon::ui {

// Has Qt run the game's event loop itself rather than through GLib's. In
// play the event thread wakes some 120 times a second, and most wake-ups
// post events to itself (a repaint request, the ticks that run after
// Timer1's); GLib's loop writes to its wake-up descriptor for every event
// posted and goes round once more to read it back, where Qt's own writes
// once until the loop has woken. The timers, the event order and what is
// shown are Qt's either way; the game uses nothing that needs GLib's loop
// (no native dialogs, no GLib sources). Called before the application
// object is made; a choice already in the environment (QT_NO_GLIB set to
// anything) is left as it is.
void UseQtsOwnEventLoop();

}  // namespace orbalon::ui
