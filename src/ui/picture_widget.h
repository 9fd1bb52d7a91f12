// A picture of the window, drawn opaque: an image of the play field, one of
// the three picture areas, or the window's background. Black wherever its
// picture does not reach (all of it before it has one).
#pragma once

#include <QImage>
#include <QWidget>

#include "ui/pointer_input.h"

namespace orbalon::ui {

class PictureWidget : public QWidget {
 public:
  enum class Kind {
    Image,       // takes its picture's size; never takes the focus
    Stretched,   // an image that squeezes its picture into its own size
    Area,        // keeps its size, the picture at its corner; reached by Tab
    Background,  // an area under everything whose pointer events are the window's
  };

  // Pointer events over an image or an area never reach what lies beneath:
  // they go to its handlers (SetPointerHandlers), or nowhere.
  PictureWidget(QWidget* parent, QRect rect, Kind kind);

  // Giving it the picture it shows already (equal cacheKey()) changes
  // nothing and repaints nothing.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  bool Stretches() const { return kind_ == Kind::Stretched; }

  // The picture's high-resolution rendition (picture_renditions.h), drawn
  // in its place on a screen with more pixels than units; a null image for
  // none. A new picture drops the last one's; a stretched image keeps none.
  void SetRendition(const QImage& rendition);
  const QImage& Rendition() const { return rendition_; }

  // Kept in the parent's units as set, fractions included; drawn at the
  // pixel that holds that point.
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
  Kind kind_;
  QImage picture_;
  QImage shown_;  // the picture as drawn: squeezed when it stretches
  QImage rendition_;
  double left_ = 0;
  double top_ = 0;
  PointerHandlers handlers_;
};

}  // namespace orbalon::ui
