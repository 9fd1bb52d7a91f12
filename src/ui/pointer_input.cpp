/*
 * Turns Qt mouse events into plain numbers for the game's callbacks. DeliverMove sends the mask of
 * the held buttons, which may be 0, while DeliverPress sends the one button that went down.
 */
#include "ui/pointer_input.h"

namespace orbalon::ui {

int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int ButtonMask(Qt::MouseButtons buttons) {
  int mask = 0;
  // The bits add up: left and middle held together give 1 + 4 = 5.
  if (buttons & Qt::LeftButton) mask |= 1;
  if (buttons & Qt::RightButton) mask |= 2;
  if (buttons & Qt::MiddleButton) mask |= 4;
  return mask;
}

int ShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= 1;
  if (modifiers & Qt::ControlModifier) mask |= 2;
  if (modifiers & Qt::AltModifier) mask |= 4;
  return mask;
}

void DeliverMove(const PointerHandlers& handlers, QMouseEvent* event) {
  event->accept();
  if (!handlers.move) return;
  const QPointF at = event->position();
  handlers.move(ButtonMask(event->buttons()), ShiftMask(event->modifiers()),
                static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void DeliverPress(const PointerHandlers& handlers, QMouseEvent* event) {
  // Accepted ahead of the early returns, so that a press without a handler, or of a button whose
  // code is 0, is consumed too.
  event->accept();
  if (!handlers.press) return;
  const int button = ButtonCode(event->button());
  if (button == 0) return;
  const QPointF at = event->position();
  handlers.press(button, ShiftMask(event->modifiers()), static_cast<float>(at.x()),
                 static_cast<float>(at.y()));
}

}  // namespace orbalon::ui
