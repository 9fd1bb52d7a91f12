// A label of the window: transparent over its parent, plain text at the top
// of its rectangle (centred or left-aligned), never takes the focus. A label
// button acts on a click of the left button; the hand pointer shows over
// the labels that want it. Pointer events over a label never reach the
// window, so a double click on a label opens nothing.
//
// To a screen reader a label button is a button named by its caption, with
// a press action that clicks it; any other label is static text whose name
// and value are its caption, after a spoken label when it has one ("Your
// score: 3").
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

  bool IsButton() const { return static_cast<bool>(onClick_); }
  // Clicks a label button; nothing for any other label.
  void Press() {
    if (onClick_) onClick_();
  }

  // Read out before the caption, as "label: caption"; empty for none.
  void SetSpokenLabel(const QString& label) { spokenLabel_ = label; }
  // The name a screen reader reads for the label.
  QString SpokenName() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool autoSize_;
  bool pressed_ = false;
  std::function<void()> onClick_;
  QString spokenLabel_;
};

}  // namespace orbalon::ui
