// Whether the game draws its own caption: on a Wayland compositor that
// leaves every window's frame to the program (it offers no server-side
// decorations), Qt's Wayland plugin would otherwise draw a frame of its own
// with minimise and maximise buttons, which a fixed-size window has no use
// for.
#pragma once

namespace orbalon::ui {

// True on Wayland when the compositor does not announce the decoration
// protocol (zxdg_decoration_manager_v1); false elsewhere, and where it
// cannot be told. Asks the compositor through Qt's own connection, on a
// queue of its own, so that no event meant for Qt is taken.
bool FrameLeftToProgram();

}  // namespace orbalon::ui
