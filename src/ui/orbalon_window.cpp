// Construction of the window and its elements, and the wiring of their
// events to the game's handlers.
#include "ui/orbalon_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <cstdlib>

#include "game/pictures.h"
#include "media/picture_error.h"
#include "ui/builtin_pictures.h"
#include "ui/config_box.h"
#include "ui/label_element.h"
#include "ui/picture_read_ahead.h"
#include "ui/picture_renditions.h"
#include "ui/picture_widget.h"
#include "ui/window_layout.h"
#include "ui/x11_frame.h"

namespace orbalon::ui {

namespace {

// The key code of a key as the game's key handlers know it.
int KeyCode(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

// Whether the window, centred with the frame `drawn` rather than with
// `told`, would sit more than a pixel away from where it is.
bool MovesWhenCentredWith(const QMargins& drawn, const std::optional<QMargins>& told) {
  if (!told) return true;
  return std::abs((drawn.left() - drawn.right()) - (told->left() - told->right())) > 2 ||
         std::abs((drawn.top() - drawn.bottom()) - (told->top() - told->bottom())) > 2;
}

void ShowErrorBox(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Orbalon"),
                  QString::fromStdString(message), QMessageBox::Ok);
  box.exec();
}

}  // namespace

OrbalonWindow::OrbalonWindow(std::string programDir)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowCloseButtonHint),
      programDir_(std::move(programDir)),
      errorDialog_(ShowErrorBox) {
  // The load handler's background and title are read and decoded on a
  // thread while the elements are made; done by the end of the constructor.
  const WorkAhead firstScreen = ReadPicturesAhead(
      programDir_, {asset::kPlayfield, asset::kTitle}, ShowsRenditions(devicePixelRatioF()));
  setWindowTitle(QStringLiteral("Orbalon"));
  setWindowIcon(WindowIcon());
  setFixedSize(kClientWidth, kClientHeight);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);

  // Under X11 the window manager is asked for its frame now and answers
  // while the elements are made, so that the window is centred with its
  // outer size before it shows and does not jump.
  bool frameAsked = false;
  if (OnX11()) {
    SetToolWindowHints(this);
    windowHandle()->installEventFilter(this);
    frameAsked = AskFrameExtents(this);
  }

  BuildElements();
  ConnectHandlers();
  pacer_ = new RepaintPacer(this);

  Handle([this] { game_.Form_Load(); });
  if (frameAsked) centredFrame_ = AwaitFrameExtents(this, kFrameAnswerMs);
  CentreOnScreen(centredFrame_);
  field_->setFocus(Qt::OtherFocusReason);

  // The background lies under everything else: its first paint is the
  // window's.
  background_->installEventFilter(this);
}

OrbalonWindow::~OrbalonWindow() {
  closed_ = true;
  timers_->StopAll();
  // The elements go first, while everything their events might reach
  // still exists.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void OrbalonWindow::BuildElements() {
  const QRect areaRect = kPictureAreaRect.Pixels();

  // Bottom of the stack first: the background, then Configure over Scene
  // over field.
  background_ = new PictureWidget(this, rect(), PictureWidget::Kind::Background);
  field_ = new PictureWidget(this, areaRect, PictureWidget::Kind::Area);
  scene_ = new PictureWidget(this, areaRect, PictureWidget::Kind::Area);
  configure_ = new PictureWidget(this, areaRect, PictureWidget::Kind::Area);
  scene_->hide();
  configure_->hide();

  // The images in field, bottom of the stack first.
  const auto images = FieldImages();
  for (auto it = images.rbegin(); it != images.rend(); ++it) {
    auto* image = new PictureWidget(
        field_, it->rect.Pixels(),
        it->stretch ? PictureWidget::Kind::Stretched : PictureWidget::Kind::Image);
    image->setVisible(it->visible);
    images_[it->element] = image;
  }
  images_[Element::Sphere]->SetPicture(SpherePlaceholder());
  images_[Element::Player2]->SetPicture(FigurePlaceholder(QColor(0x30, 0x60, 0xF0)));
  images_[Element::Player1]->SetPicture(FigurePlaceholder(QColor(0xE0, 0x20, 0x20)));
  images_[Element::Phaser]->SetPicture(ShotPicture());
  images_[Element::Phaser2]->SetPicture(ShotPicture());

  for (const LabelLayout& layout : BottomRowLabels())
    labels_[layout.element] = new LabelElement(this, layout);

  QWidget::setTabOrder(field_, scene_);
  QWidget::setTabOrder(scene_, configure_);

  DescribeForScreenReaders();

  timers_ = new WindowTimers(this);
  timers_->SetInterval(Element::Timer1, 10);
}

void OrbalonWindow::BuildPanel() {
  if (panelBuilt_) return;
  panelBuilt_ = true;
  for (const LabelLayout& layout : PanelLabels())
    labels_[layout.element] = new LabelElement(configure_, layout);

  QWidget* previous = configure_;
  for (const TextBoxLayout& layout : PanelTextBoxes()) {
    auto* box = new ConfigBox(configure_);
    box->setGeometry(layout.rect.Pixels());
    box->setText(QStringLiteral("0"));
    boxes_[layout.element] = box;
    QWidget::setTabOrder(previous, box);
    previous = box;
  }

  DescribePanelForScreenReaders();
  ConnectPanelHandlers();
}

void OrbalonWindow::EnsurePanel() const {
  if (!panelBuilt_) const_cast<OrbalonWindow*>(this)->BuildPanel();
}

LabelElement* OrbalonWindow::FindLabel(Element element) const {
  if (!labels_.contains(element)) EnsurePanel();
  const auto it = labels_.find(element);
  return it == labels_.end() ? nullptr : it->second;
}

ConfigBox* OrbalonWindow::FindBox(Element element) const {
  if (!boxes_.contains(element)) EnsurePanel();
  const auto it = boxes_.find(element);
  return it == boxes_.end() ? nullptr : it->second;
}

void OrbalonWindow::DescribeForScreenReaders() {
  // The scores read with whose they are; the captions and buttons read as
  // they stand.
  labels_[Element::Player1Score]->SetSpokenLabel(QStringLiteral("Computer's score"));
  labels_[Element::Player2Score]->SetSpokenLabel(QStringLiteral("Your score"));
  const std::pair<Element, const char*> descriptions[] = {
      {Element::Command1, "Starts the next round"},
      {Element::Command2, "Starts a new game of ten rounds"},
      {Element::GameRounds, "The round"},
      {Element::Message, "What the game says"},
      {Element::Player1Score, "Rounds won by the computer"},
      {Element::Player2Score, "Rounds won by you"},
  };
  for (const auto& [element, text] : descriptions)
    labels_[element]->setAccessibleDescription(QString::fromUtf8(text));
  field_->setAccessibleName(QStringLiteral("Play field"));
  scene_->setAccessibleName(QStringLiteral("Picture"));
  configure_->setAccessibleName(QStringLiteral("Orbalon Configuration"));
}

void OrbalonWindow::DescribePanelForScreenReaders() {
  labels_[Element::Label7]->setAccessibleDescription(QStringLiteral("Keeps the settings"));
  labels_[Element::Label8]->setAccessibleDescription(
      QStringLiteral("Leaves the settings as they were"));

  // Each box of the panel is named by the label in front of it, and says
  // its unit.
  const std::pair<Element, Element> boxLabels[] = {
      {Element::SetSphereSpeed, Element::Label3},
      {Element::SetPlayer, Element::Label6},
      {Element::SetOpponent, Element::Label4},
      {Element::SetFrequency, Element::Label5},
  };
  for (const auto& [box, label] : boxLabels) {
    labels_[label]->setBuddy(boxes_[box]);
    boxes_[box]->setAccessibleDescription(QStringLiteral("per cent"));
  }
}

void OrbalonWindow::ConnectHandlers() {
  const auto onTimer = [this](Element element, void (Orbalon::*handler)()) {
    timers_->SetHandler(element,
                        [this, handler] { Handle([this, handler] { (game_.*handler)(); }); });
  };
  onTimer(Element::Timer1, &Orbalon::Timer1_Timer);
  onTimer(Element::PhaserMove, &Orbalon::PhaserMove_Timer);
  onTimer(Element::Phaser2Move, &Orbalon::Phaser2Move_Timer);
  onTimer(Element::GameTimer, &Orbalon::GameTimer_Timer);

  using PointerMethod = void (Orbalon::*)(int, int, float, float);
  const auto pointer = [this](PointerMethod method) -> PointerHandler {
    return [this, method](int button, int shift, float x, float y) {
      Handle([=, this] { (game_.*method)(button, shift, x, y); });
    };
  };
  field_->SetPointerHandlers(
      {pointer(&Orbalon::field_MouseMove), pointer(&Orbalon::field_MouseDown)});
  images_[Element::Player2]->SetPointerHandlers(
      {pointer(&Orbalon::Player2_MouseMove), pointer(&Orbalon::Player2_MouseDown)});

  OnClick(Element::Command1, &Orbalon::Command1_Click);
  OnClick(Element::Command2, &Orbalon::Command2_Click);
}

void OrbalonWindow::OnClick(Element label, void (Orbalon::*handler)()) {
  labels_[label]->SetClickHandler(
      [this, handler] { Handle([this, handler] { (game_.*handler)(); }); });
}

void OrbalonWindow::ConnectPanelHandlers() {
  OnClick(Element::Label7, &Orbalon::Label7_Click);
  OnClick(Element::Label8, &Orbalon::Label8_Click);

  boxes_[Element::SetSphereSpeed]->SetKeyFilter([this](int code) {
    int result = 0;
    Handle([&] { result = game_.SetSphereSpeed_KeyPress(code); });
    return result;
  });
  for (auto& [element, box] : boxes_) {
    const Element which = element;
    box->SetFocusLostHandler([this, which] {
      // Hiding the panel moves the focus out of its box; that is no move
      // of the user's and corrects nothing.
      if (hidingPanel_) return;
      Handle([this, which] { game_.SetBox_LostFocus(which); });
    });
  }
}

void OrbalonWindow::CentreOnScreen(std::optional<QMargins> frame) {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  const QSize outer = frame ? size().grownBy(*frame) : frameGeometry().size();
  const QPoint corner(s.left() + (s.width() - outer.width()) / 2,
                      s.top() + (s.height() - outer.height()) / 2);
  if (!frame) {
    move(corner);  // the frame's corner, as far as Qt knows the frame
    return;
  }
  // The window itself sits inside its frame: placed so, the window manager
  // puts it there as it is.
  setGeometry(QRect(corner + QPoint(frame->left(), frame->top()), size()));
}

bool OrbalonWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose &&
      firstScreen_ == FirstScreen::Made && windowHandle()->isExposed()) {
    firstScreen_ = FirstScreen::Framed;
    // The window manager has framed the window now, before its first paint,
    // which a compositing one shows in place. A frame other than the one
    // told beforehand (KWin tells none) is centred now; a pixel off is left
    // as it is, as mutter shows its frame before the paint.
    const std::optional<QMargins> frame = DrawnFrameExtents(this, kFrameAnswerMs);
    if (frame && MovesWhenCentredWith(*frame, centredFrame_)) {
      centredFrame_ = frame;
      CentreOnScreen(frame);
    }
  }
  if (watched == background_ && event->type() == QEvent::Paint &&
      firstScreen_ != FirstScreen::Painted) {
    firstScreen_ = FirstScreen::Painted;
    QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
  }
  return QWidget::eventFilter(watched, event);
}

void OrbalonWindow::AfterFirstPaint() {
  // A window of the menu type gets no focus of its own from some window
  // managers (KWin), so it asks as any program's first window; the request
  // waits for the X server's answer, which the first paint should not.
  if (OnX11()) activateWindow();
  // The sound module loads now, off this thread, so that the first paint
  // shares the processor with nothing; a sound or music command that comes
  // before waits for it.
  sound_.StartLoading();
  BuildPanel();
}

void OrbalonWindow::EndOnPictureError(const media::PictureError& error) {
  // The game is over from here on: while the error box waits for the
  // user, no timer ticks, nothing sounds and no event reaches the game.
  stopped_ = true;
  timers_->StopAll();
  sound_.SilenceAll();
  media::StopOnPictureError(error, errorDialog_);
}

QWidget* OrbalonWindow::Widget(Element element) const {
  switch (element) {
    case Element::Orbalon: return const_cast<OrbalonWindow*>(this);
    case Element::Configure: return configure_;
    case Element::Scene: return scene_;
    case Element::field: return field_;
    default: break;
  }
  if (auto it = images_.find(element); it != images_.end()) return it->second;
  if (LabelElement* label = FindLabel(element)) return label;
  return FindBox(element);
}

QTimer* OrbalonWindow::Timer(Element element) const { return timers_->Timer(element); }

void OrbalonWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the window's own background gets here: the picture areas, the
  // images and the labels keep their pointer events to themselves.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  Handle([this] { game_.Form_DblClick(); });
}

void OrbalonWindow::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCode(event->key());
  const int shift = ShiftMask(event->modifiers());
  Handle([=, this] { game_.Form_KeyDown(code, shift); });
  QWidget::keyPressEvent(event);
}

void OrbalonWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  Handle([this] { game_.Form_Unload(); });
  // A handler that is pumping events below us finds the window closed and
  // acts on nothing from here on.
  closed_ = true;
  timers_->StopAll();
  // A tool window on its own does not end the application when it closes.
  QCoreApplication::quit();
}

}  // namespace orbalon::ui
