#include "ui/caption_frame.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/window_layout.h"

namespace orbalon::ui {

namespace {

// In device-independent pixels: Qt scales them, and the lines and the text
// are drawn at the screen's own resolution.
constexpr int kCaptionHeight = 26;
constexpr int kBorder = 1;

// The game's colours: the pale green of its label buttons for the title,
// the pale peach of its scores for the cross.
const QColor kCaptionColour(0x14, 0x16, 0x24);
const QColor kBorderColour(0x3C, 0x40, 0x5C);
const QColor kTitleColour(kButtonGreen);
const QColor kIdleTitleColour(0x80, 0x98, 0x80);
const QColor kCrossColour(kScorePeach);
const QColor kLitColour(0xC8, 0x32, 0x32);

}  // namespace

CloseBox::CloseBox(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QStringLiteral("Close"));
  setToolTip(QStringLiteral("Close"));
}

QSize CloseBox::sizeHint() const { return {kCaptionHeight + 8, kCaptionHeight}; }

void CloseBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool lit = underMouse() || isDown();
  if (lit) p.fillRect(rect(), isDown() ? kLitColour.darker(130) : kLitColour);
  const QColor cross = !lit && !window()->isActiveWindow() ? kIdleTitleColour : kCrossColour;
  p.setPen(QPen(lit ? Qt::white : cross, 1.6, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre = QRectF(rect()).center();
  const qreal arm = 4.5;
  p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
  p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void CloseBox::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void CloseBox::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent), close_(new CloseBox(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch();
  row->addWidget(close_);
  setFixedHeight(kCaptionHeight);
  QFont font = this->font();
  font.setBold(true);
  setFont(font);
}

QSize CaptionBar::sizeHint() const { return {200, kCaptionHeight}; }

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kCaptionColour);
  p.setPen(window()->isActiveWindow() ? kTitleColour : kIdleTitleColour);
  const QRect text = rect().adjusted(10, 0, -close_->width() - 4, 0);
  p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
             fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
  // The compositor moves the window: a client on Wayland cannot place it.
  if (event->button() == Qt::LeftButton && window()->windowHandle())
    window()->windowHandle()->startSystemMove();
  event->accept();
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // A fixed-size window has nothing to maximise.
  event->accept();
}

CaptionFrame::CaptionFrame(QWidget& client)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      client_(&client),
      caption_(new CaptionBar(this)) {
  setWindowTitle(client.windowTitle());
  setWindowIcon(client.windowIcon());
  setAccessibleName(client.windowTitle());
  // Taken in, the client would forget where its focus was.
  QWidget* focus = client.focusWidget();
  client.setParent(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  column->setSpacing(0);
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->addWidget(caption_);
  column->addWidget(&client);
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  connect(caption_->Close(), &QAbstractButton::clicked, this, &QWidget::close);
}

CaptionFrame::~CaptionFrame() {
  if (client_) {
    client_->hide();
    client_->setParent(nullptr);
  }
}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBorderColour);
}

void CaptionFrame::changeEvent(QEvent* event) {
  // The caption dims while another window has the focus, as the desktop's
  // own captions do.
  if (event->type() == QEvent::ActivationChange) caption_->update();
  QWidget::changeEvent(event);
}

void CaptionFrame::closeEvent(QCloseEvent* event) {
  if (client_ && !client_->close()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace orbalon::ui
