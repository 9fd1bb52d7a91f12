// The frame the game draws around its window where the compositor leaves
// the frame to the program (wayland_frame.h): a caption with the title and a
// close box only, in the game's colours, drawn from lines and text so that
// it stays crisp at every scale. The window itself becomes the frame's
// client, unchanged in size, layout and pointer shapes; dragging the
// caption moves the frame, and the close box closes it as the compositor's
// own close does, through the window's close handler.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace orbalon::ui {

// The close box: a cross that lights up under the pointer.
class CloseBox : public QAbstractButton {
 public:
  explicit CloseBox(QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

// The caption: the window's title, and the close box at its right end.
class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(QWidget* parent);
  CloseBox* Close() const { return close_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CloseBox* close_;
};

class CaptionFrame : public QWidget {
 public:
  // Takes `client` (a top-level window not yet shown) into the frame, with
  // its title and icon; `client` keeps its own size.
  explicit CaptionFrame(QWidget& client);
  // Gives the client back, so that it outlives the frame as its owner
  // expects.
  ~CaptionFrame() override;

  CaptionBar* Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Every close, ours or the compositor's, goes through the client's own
  // close handler.
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> client_;
  CaptionBar* caption_;
};

}  // namespace orbalon::ui
