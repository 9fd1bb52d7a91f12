// The game window "Orbalon": a fixed-size tool window holding the three
// stacked picture areas, the five images of the play field, the labels and
// the configuration panel, and the four timers. It carries out the game's
// element operations and runs its event pump, and it hands every event of
// its elements to the game's handlers.
#pragma once

#include <QMargins>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/orbalon.h"
#include "game/platform.h"
#include "game/random_source.h"
#include "media/asset_path.h"
#include "media/picture_error.h"
#include "media/sound_module.h"
#include "ui/repaint_pacer.h"
#include "ui/window_timers.h"

namespace orbalon::ui {

class ConfigBox;
class LabelElement;
class PictureWidget;

class OrbalonWindow : public QWidget, public Platform {
 public:
  // Creates the window with all its elements and runs the game's start-up
  // handler; showing it is up to the caller. Assets are read from
  // `programDir` (the program's own directory unless told otherwise).
  explicit OrbalonWindow(std::string programDir = media::ProgramDir());
  ~OrbalonWindow() override;

  Orbalon& Game() { return game_; }
  const Orbalon& Game() const { return game_; }

  // The widget or the timer behind an element (nullptr when it has none).
  QWidget* Widget(Element element) const;
  QTimer* Timer(Element element) const;
  // The four timers, with how their ticks are delivered.
  WindowTimers& Timers() { return *timers_; }

  // True once the window has been closed: from then on every element
  // operation, the event pump and the sound do nothing.
  bool Closed() const { return closed_; }

  // Shows the message of a picture that cannot be read before the program
  // stops; a message box unless told otherwise. While it is shown the game
  // is stopped: its events are still delivered, but reach no handler.
  void SetErrorDialog(std::function<void(const std::string&)> dialog) {
    errorDialog_ = std::move(dialog);
  }

  // --- Platform ---
  void Move(Element element, double left, double top) override;
  double Left(Element element) const override;
  double Top(Element element) const override;
  void SetVisible(Element element, bool visible) override;
  bool IsVisible(Element element) const override;
  void SetPicture(Element element, const std::string& relativePath) override;
  void SetCaption(Element label, const std::string& caption) override;
  std::string Text(Element textBox) const override;
  void SetText(Element textBox, const std::string& text) override;
  std::string Tag(Element element) const override;
  void SetTag(Element element, const std::string& tag) override;
  void SetInterval(Element timer, int milliseconds) override;
  void Beep() override;
  void PumpEvents() override;
  void PumpEventsWaiting(int maxMilliseconds) override;
  std::string ProgramDir() const override { return programDir_; }
  void PlayWave(const std::string& path, WaveMode mode) override;
  std::string SendMci(const std::string& command) override;
  void ExecuteMci(const std::string& command) override;
  double Random() override { return random_.Next(); }
  std::uint32_t TickCount() override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildElements();
  void ConnectHandlers();
  // Names, roles and descriptions in the accessibility tree.
  void DescribeForScreenReaders();
  // The configuration panel's labels and boxes, which the first screen
  // does not show: made once, after the first paint, or as soon as
  // anything asks for one of them.
  void BuildPanel();
  void EnsurePanel() const;
  void DescribePanelForScreenReaders();
  void ConnectPanelHandlers();
  // A label button's click runs `handler` of the game.
  void OnClick(Element label, void (Orbalon::*handler)());
  // The label or box of an element (nullptr when it is none).
  LabelElement* FindLabel(Element element) const;
  ConfigBox* FindBox(Element element) const;
  // Once the first paint has reached the screen.
  void AfterFirstPaint();
  // Centres the window's outer frame on its screen: the window and `frame`
  // around it, or the frame Qt knows of.
  void CentreOnScreen(std::optional<QMargins> frame);
  // Runs a game handler at the edge of event handling: nothing once the
  // window is closed or the game stopped. A picture that cannot be read
  // stops the game and then the program. A template, so that the timers'
  // frequent handlers are not copied to the heap first.
  template <typename Handler>
  void Handle(Handler&& handler) {
    if (closed_ || stopped_) return;
    try {
      handler();
    } catch (const media::PictureError& error) {
      EndOnPictureError(error);
    }
  }
  [[noreturn]] void EndOnPictureError(const media::PictureError& error);

  std::string programDir_;
  // Loaded after the first paint (eventFilter), reading through the program's store.
  media::SoundModule sound_{media::SharedAssets()};
  DefaultRandom random_;
  Orbalon game_{*this};

  PictureWidget* background_ = nullptr;
  PictureWidget* field_ = nullptr;
  PictureWidget* scene_ = nullptr;
  PictureWidget* configure_ = nullptr;
  std::map<Element, PictureWidget*> images_;
  std::map<Element, LabelElement*> labels_;
  std::map<Element, ConfigBox*> boxes_;
  WindowTimers* timers_ = nullptr;
  std::map<Element, std::string> tags_;

  // How long the window manager may take to tell its frame before the
  // window shows.
  static constexpr int kFrameAnswerMs = 1000;
  std::optional<QMargins> centredFrame_;  // the frame the window was centred with
  // How far the window has come to its first screen.
  enum class FirstScreen { Made, Framed, Painted } firstScreen_ = FirstScreen::Made;
  bool panelBuilt_ = false;

  RepaintPacer* pacer_ = nullptr;

  bool closed_ = false;
  bool stopped_ = false;  // a picture failure has been reported
  bool hidingPanel_ = false;
  std::function<void(const std::string&)> errorDialog_;
};

}  // namespace orbalon::ui
