#include "ui/image_element.h"

#include <QPainter>
#include <cmath>

#include "ui/picture_loader.h"
#include "ui/picture_renditions.h"

namespace orbalon::ui {

ImageElement::ImageElement(QWidget* parent, QSize size, bool stretch)
    : QWidget(parent), stretch_(stretch) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoMousePropagation);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  resize(size);
}

void ImageElement::SetPicture(const QImage& picture) {
  // The picture it shows already (the same image data, unchanged): nothing
  // to squeeze and nothing to repaint.
  if (!picture.isNull() && SamePicture(picture, picture_)) return;
  picture_ = picture;
  if (stretch_) {
    // Squeezed with averaging, so that a small glow keeps its bright
    // centre instead of losing whole rows and columns.
    shown_ = picture_.isNull() ? QImage()
                               : picture_.convertToFormat(QImage::Format_RGB32)
                                     .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    shown_ = picture_;
    if (picture_.size() != size()) resize(picture_.size());
  }
  rendition_ = QImage();
  update();
}

void ImageElement::SetRendition(const QImage& rendition) {
  if (stretch_ || SamePicture(rendition, rendition_)) return;
  rendition_ = rendition;
  update();
}

void ImageElement::SetPosition(double left, double top) {
  left_ = left;
  top_ = top;
  // Within the same pixel nothing on screen moves: Qt is not asked, which
  // spares it recomputing what the image covers.
  const QPoint at(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
  if (at != pos()) move(at);
}

void ImageElement::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (shown_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  DrawPicture(p, QPointF(0, 0), shown_, rendition_);
}

void ImageElement::mouseMoveEvent(QMouseEvent* event) { DeliverMove(handlers_, event); }

void ImageElement::mousePressEvent(QMouseEvent* event) { DeliverPress(handlers_, event); }

void ImageElement::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// The second press of a double click is a press like any other.
void ImageElement::mouseDoubleClickEvent(QMouseEvent* event) {
  DeliverPress(handlers_, event);
}

}  // namespace orbalon::ui
