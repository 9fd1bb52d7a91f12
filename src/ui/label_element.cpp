#include "ui/label_element.h"

#include <QMouseEvent>

#include "ui/builtin_pictures.h"

namespace orbalon::ui {

LabelElement::LabelElement(QWidget* parent, const LabelLayout& layout)
    : QLabel(parent), autoSize_(layout.autoSize) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setFont(LayoutFont(layout.points, layout.bold));
  setAlignment((layout.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  setWordWrap(!autoSize_);
  setMargin(0);
  setIndent(0);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgb(layout.colour));
  setPalette(palette);
  if (layout.hand) setCursor(HandPointer());
  setGeometry(layout.rect.Pixels());
  SetCaption(QString::fromUtf8(layout.caption));
}

void LabelElement::SetCaption(const QString& caption) {
  setText(caption);
  if (autoSize_) {
    // Sizes itself to its caption, keeping its top-left corner.
    setWordWrap(false);
    resize(sizeHint());
  }
}

void LabelElement::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void LabelElement::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // A click: pressed and released over the label.
  if (rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

void LabelElement::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// The second press of a double click is not a second click.
void LabelElement::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace orbalon::ui
