// Pointer input as the game's handlers take it: button numbers 1 (left),
// 2 (right) and 4 (middle), and the shift state 1 (Shift), 2 (Ctrl),
// 4 (Alt).
#pragma once

#include <QMouseEvent>
#include <functional>

namespace orbalon::ui {

// A pointer handler of the game: button (the pressed button for a press,
// the buttons held for a move), shift state, x and y in the element's units.
using PointerHandler = std::function<void(int button, int shift, float x, float y)>;

struct PointerHandlers {
  PointerHandler move;
  PointerHandler press;
  explicit operator bool() const { return move || press; }
};

int ButtonCode(Qt::MouseButton button);
int ButtonMask(Qt::MouseButtons buttons);
int ShiftMask(Qt::KeyboardModifiers modifiers);

// Hands a move or press event to `handlers` and accepts it, so that it never
// travels on to the parent. Without handlers the event is swallowed.
void DeliverMove(const PointerHandlers& handlers, QMouseEvent* event);
void DeliverPress(const PointerHandlers& handlers, QMouseEvent* event);

}  // namespace orbalon::ui
