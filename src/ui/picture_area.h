// A picture area of the window (field, Scene, Configure): black, with an
// optional picture at its top-left corner at the picture's own size, clipped
// to the area. It takes the focus by the Tab key. Pointer events over it stay in it: the
// field passes moves and presses to its handlers, the others swallow them,
// and no double click over an area reaches the window.
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/pointer_input.h"

namespace orbalon::ui {

class PictureArea : public QWidget {
 public:
  PictureArea(QWidget* parent, QRect rect);

  // Giving it the picture it shows already (equal cacheKey()) changes
  // nothing and repaints nothing.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  // The picture's high-resolution rendition (picture_renditions.h), drawn
  // in its place on a screen with more pixels than units; a null image for
  // none. A new picture drops the rendition of the last one.
  void SetRendition(const QImage& rendition);
  const QImage& Rendition() const { return rendition_; }

  void SetPointerHandlers(PointerHandlers handlers) { handlers_ = std::move(handlers); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QImage rendition_;
  PointerHandlers handlers_;
};

}  // namespace orbalon::ui
