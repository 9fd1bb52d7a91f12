#include "ui/picture_area.h"

#include <QPainter>

#include "ui/picture_loader.h"
#include "ui/picture_renditions.h"

namespace orbalon::ui {

PictureArea::PictureArea(QWidget* parent, QRect rect) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoMousePropagation);
  setMouseTracking(true);
  // Reached by the Tab key only: a click on an area, or on a label inside
  // it, leaves the focus where it was.
  setFocusPolicy(Qt::TabFocus);
  setGeometry(rect);
}

void PictureArea::SetPicture(const QImage& picture) {
  // The picture it shows already: nothing to repaint.
  if (!picture.isNull() && SamePicture(picture, picture_)) return;
  picture_ = picture;
  rendition_ = QImage();
  update();
}

void PictureArea::SetRendition(const QImage& rendition) {
  if (SamePicture(rendition, rendition_)) return;
  rendition_ = rendition;
  update();
}

void PictureArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (!picture_.isNull()) DrawPicture(p, QPointF(0, 0), picture_, rendition_);
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) { DeliverMove(handlers_, event); }

void PictureArea::mousePressEvent(QMouseEvent* event) { DeliverPress(handlers_, event); }

void PictureArea::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void PictureArea::mouseDoubleClickEvent(QMouseEvent* event) {
  // For the field, the second press of a double click fires like any
  // other press; the window's double-click handler never sees it.
  DeliverPress(handlers_, event);
}

}  // namespace orbalon::ui
