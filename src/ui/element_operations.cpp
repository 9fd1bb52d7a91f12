// The game's element operations on the window's widgets and timers, the
// event pump, sound, the random source and the clock. Once the window is
// closed every operation that would act does nothing.
#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cmath>

#include "ui/config_box.h"
#include "ui/label_element.h"
#include "ui/orbalon_window.h"
#include "ui/picture_loader.h"
#include "ui/picture_renditions.h"
#include "ui/picture_widget.h"
#include "ui/window_layout.h"

namespace orbalon::ui {

// Images are placed in field units; everything else in the window's twips.
void OrbalonWindow::Move(Element element, double left, double top) {
  if (closed_) return;
  if (auto it = images_.find(element); it != images_.end()) {
    it->second->SetPosition(left, top);
    return;
  }
  QWidget* widget = Widget(element);
  if (!widget) return;
  widget->move(static_cast<int>(std::floor(left / kTwipsPerPixel)),
               static_cast<int>(std::floor(top / kTwipsPerPixel)));
}

double OrbalonWindow::Left(Element element) const {
  if (auto it = images_.find(element); it != images_.end()) return it->second->PositionLeft();
  const QWidget* widget = Widget(element);
  return widget ? widget->x() * kTwipsPerPixel : 0;
}

double OrbalonWindow::Top(Element element) const {
  if (auto it = images_.find(element); it != images_.end()) return it->second->PositionTop();
  const QWidget* widget = Widget(element);
  return widget ? widget->y() * kTwipsPerPixel : 0;
}

void OrbalonWindow::SetVisible(Element element, bool visible) {
  if (closed_) return;
  QWidget* widget = Widget(element);
  if (!widget) return;
  if (element == Element::Configure && visible) EnsurePanel();
  if (element == Element::Configure && !visible) {
    hidingPanel_ = true;
    widget->setVisible(false);
    hidingPanel_ = false;
    return;
  }
  widget->setVisible(visible);
}

bool OrbalonWindow::IsVisible(Element element) const {
  if (element == Element::Orbalon) return isVisible();
  const QWidget* widget = Widget(element);
  return widget && !widget->isHidden();
}

void OrbalonWindow::SetPicture(Element element, const std::string& relativePath) {
  if (closed_) return;
  const QImage picture = LoadPicture(programDir_ + relativePath);
  // On a screen with more pixels than units: the sharper rendition too.
  const QImage rendition = ShowsRenditions(devicePixelRatioF())
                               ? LoadRendition(programDir_, relativePath, picture)
                               : QImage();
  PictureWidget* shows = nullptr;
  switch (element) {
    case Element::Orbalon: shows = background_; break;
    case Element::field: shows = field_; break;
    case Element::Scene: shows = scene_; break;
    case Element::Configure: shows = configure_; break;
    default:
      if (auto it = images_.find(element); it != images_.end()) shows = it->second;
  }
  if (!shows) return;
  shows->SetPicture(picture);
  shows->SetRendition(rendition);
}

void OrbalonWindow::SetCaption(Element label, const std::string& caption) {
  if (closed_) return;
  if (label == Element::Orbalon) {
    setWindowTitle(QString::fromStdString(caption));
  } else if (LabelElement* element = FindLabel(label)) {
    element->SetCaption(QString::fromStdString(caption));
  }
}

std::string OrbalonWindow::Text(Element textBox) const {
  const ConfigBox* box = FindBox(textBox);
  return box ? box->text().toStdString() : std::string();
}

void OrbalonWindow::SetText(Element textBox, const std::string& text) {
  if (closed_) return;
  if (ConfigBox* box = FindBox(textBox)) box->setText(QString::fromStdString(text));
}

std::string OrbalonWindow::Tag(Element element) const {
  auto it = tags_.find(element);
  return it == tags_.end() ? std::string() : it->second;
}

void OrbalonWindow::SetTag(Element element, const std::string& tag) {
  if (closed_) return;
  tags_[element] = tag;
}

void OrbalonWindow::SetInterval(Element timer, int milliseconds) {
  if (closed_) return;
  // A non-zero interval starts the countdown afresh, also when running.
  timers_->SetInterval(timer, milliseconds);
}

void OrbalonWindow::Beep() {
  if (closed_) return;
  QApplication::beep();
}

void OrbalonWindow::PumpEvents() {
  if (closed_) return;
  const RepaintPacer::Pumping pumping(*pacer_);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void OrbalonWindow::PumpEventsWaiting(int maxMilliseconds) {
  if (closed_) return;
  if (maxMilliseconds <= 0) {
    PumpEvents();
    return;
  }
  // Sleeps until the next event, but no longer than asked: the wake-up
  // timer is an event of its own.
  QTimer wake;
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  wake.start(maxMilliseconds);
  const RepaintPacer::Pumping pumping(*pacer_);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void OrbalonWindow::PlayWave(const std::string& path, WaveMode mode) {
  if (closed_) return;
  sound_.PlayWave(path, mode == WaveMode::Synchronous);
}

std::string OrbalonWindow::SendMci(const std::string& command) {
  if (closed_) return std::string();
  return sound_.SendMci(command);
}

void OrbalonWindow::ExecuteMci(const std::string& command) {
  if (closed_) return;
  sound_.ExecuteMci(command);
}

std::uint32_t OrbalonWindow::TickCount() {
  // Keeps counting after the close: a handler still waiting must see the
  // time pass to come to its end.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace orbalon::ui
