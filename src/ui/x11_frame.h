// The game window's frame under an X11 window manager: the hints that ask
// for a tool window's frame (a title bar with the caption and a close box,
// no minimise or maximise box, not resizable, not in the task bar), and the
// frame's extents, asked for before the window is first shown so that it
// can be centred with its outer size. On any other platform (Wayland, the
// offscreen platform of the tests) these do nothing.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace orbalon::ui {

// True when the window lives on an X11 display.
bool OnX11();

// Makes the window a top-level window of the menu type, and sets its
// state and Motif hints; it must not be shown yet. Creates its native
// window.
void SetToolWindowHints(QWidget* window);

// Asks the window manager for the frame it will draw around the window
// (_NET_REQUEST_FRAME_EXTENTS) and returns at once, so that the window can
// be made while the window manager answers. False when there is no window
// manager that takes the request.
bool AskFrameExtents(QWidget* window);

// The frame asked for, as the window manager answers; waits for the answer
// at most `timeoutMs`. Nothing when it does not answer.
std::optional<QMargins> AwaitFrameExtents(QWidget* window, int timeoutMs);

// The frame around the window as the window manager has drawn it. Where it
// announces the frame's extents but has not set them yet (KWin sets them
// just after it has mapped the window), waits for them at most
// `timeoutMs`.
std::optional<QMargins> DrawnFrameExtents(QWidget* window, int timeoutMs);

}  // namespace orbalon::ui
