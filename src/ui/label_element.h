// A label of the window: transparent over its parent, plain text at the top
// of its rectangle (centred or left-aligned), never takes the focus. A label
// button acts on a click of the left button; the hand pointer shows over
// the labels that want it. Pointer events over a label never reach the
// window, so a double click on a label opens nothing.
#pragma once

#include <QLabel>
#include <functional>

#include "ui/window_layout.h"

namespace orbalon::ui {

class LabelElement : public QLabel {
 public:
  LabelElement(QWidget* parent, const LabelLayout& layout);

  void SetCaption(const QString& caption);
  void SetClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool autoSize_;
  bool pressed_ = false;
  std::function<void()> onClick_;
};

}  // namespace orbalon::ui
