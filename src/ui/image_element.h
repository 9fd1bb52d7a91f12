// An image inside the play field: shows its picture opaque at its own size,
// or squeezed into a fixed size when it stretches. Its position is kept in
// field units as set, fractions included; it is drawn at the pixel that
// holds that point.
//
// Pointer events over a visible image never reach the field beneath it:
// an image with handlers (the user's player) passes them on, the others
// swallow them.
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/pointer_input.h"

namespace orbalon::ui {

class ImageElement : public QWidget {
 public:
  ImageElement(QWidget* parent, QSize size, bool stretch);

  // Giving it the picture it shows already (equal cacheKey()) changes
  // nothing and repaints nothing.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  bool Stretches() const { return stretch_; }

  // The picture's high-resolution rendition (picture_renditions.h), drawn
  // in its place on a screen with more pixels than units; a null image for
  // none. A new picture drops the rendition of the last one; an image that
  // stretches keeps none.
  void SetRendition(const QImage& rendition);
  const QImage& Rendition() const { return rendition_; }

  void SetPosition(double left, double top);
  double PositionLeft() const { return left_; }
  double PositionTop() const { return top_; }

  void SetPointerHandlers(PointerHandlers handlers) { handlers_ = std::move(handlers); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QImage shown_;  // the picture as drawn: squeezed when the image stretches
  QImage rendition_;
  bool stretch_;
  double left_ = 0;
  double top_ = 0;
  PointerHandlers handlers_;
};

}  // namespace orbalon::ui
