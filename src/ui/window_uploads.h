#pragma once

namespace orbalon::ui {

// Has the window's repaints sent to an X server over its connection rather
// than through a shared-memory image. The game repaints small rectangles
// (sprites moving, one frame of the turn) some 70 times a second; with the
// shared image, each repaint first waits a round trip for the server to
// have read the previous one, which costs the game more than sending the
// few kilobytes. What is shown does not change. Called before the
// application object is made; a choice already in the environment
// (QT_XCB_NO_MITSHM set to anything) is left as it is.
void SendRepaintsOverTheConnection();

}  // namespace orbalon::ui
