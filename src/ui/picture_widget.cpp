#include "ui/picture_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "ui/picture_loader.h"
#include "ui/picture_renditions.h"

namespace orbalon::ui {

PictureWidget::PictureWidget(QWidget* parent, QRect rect, Kind kind)
    : QWidget(parent), kind_(kind) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (kind == Kind::Background) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  } else {
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
  }
  // An area is reached by the Tab key only: a click on it, or on a label
  // inside it, leaves the focus where it was.
  setFocusPolicy(kind == Kind::Area ? Qt::TabFocus : Qt::NoFocus);
  setGeometry(rect);
  left_ = rect.left();
  top_ = rect.top();
}

void PictureWidget::SetPicture(const QImage& picture) {
  // The same image data, unchanged: nothing to squeeze and nothing to repaint.
  if (!picture.isNull() && SamePicture(picture, picture_)) return;
  picture_ = picture;
  if (kind_ == Kind::Stretched) {
    // Squeezed with averaging, so that a small glow keeps its bright
    // centre instead of losing whole rows and columns.
    shown_ = picture_.isNull() ? QImage()
                               : picture_.convertToFormat(QImage::Format_RGB32)
                                     .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  } else {
    shown_ = picture_;
    if (kind_ == Kind::Image && picture_.size() != size()) resize(picture_.size());
  }
  rendition_ = QImage();
  update();
}

void PictureWidget::SetRendition(const QImage& rendition) {
  if (Stretches() || SamePicture(rendition, rendition_)) return;
  rendition_ = rendition;
  update();
}

void PictureWidget::SetPosition(double left, double top) {
  left_ = left;
  top_ = top;
  // Within the same pixel nothing on screen moves: Qt is not asked, which
  // spares it recomputing what the widget covers.
  const QPoint at(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
  if (at != pos()) move(at);
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect covered(QPoint(0, 0), shown_.size());
  // One rectangle of the region at a time: into a clip of several Qt hands
  // the picture's rows to a pool of threads, which the first paint would
  // wait for it to start. The pixels are the same either way.
  for (const QRect& r : event->region()) {
    p.setClipRect(r);
    if (!covered.contains(r)) p.fillRect(r, Qt::black);
    if (!shown_.isNull()) DrawPicture(p, QPointF(0, 0), shown_, rendition_);
  }
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) { DeliverMove(handlers_, event); }

void PictureWidget::mousePressEvent(QMouseEvent* event) { DeliverPress(handlers_, event); }

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// The second press of a double click is a press like any other; the
// window's double-click handler never sees one over an image or an area.
void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event) { DeliverPress(handlers_, event); }

}  // namespace orbalon::ui
