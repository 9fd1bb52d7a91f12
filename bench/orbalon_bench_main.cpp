// The game as the benchmark runs it: the game's own main (src/app/main.cpp,
// built here under another name) with a tick recorder on its four timers.
// The recorder is set up when the application object is made and finds the
// window once the event loop runs; it changes nothing the game does.
#include <QApplication>
#include <QTimer>
#include <utility>

#include "tick_recorder.h"
#include "ui/orbalon_window.h"

int OrbalonMain(int argc, char* argv[]);

namespace {

constexpr std::pair<orbalon::Element, const char*> kTimers[] = {
    {orbalon::Element::Timer1, "Timer1"},
    {orbalon::Element::GameTimer, "GameTimer"},
    {orbalon::Element::PhaserMove, "PhaserMove"},
    {orbalon::Element::Phaser2Move, "Phaser2Move"},
};

void WatchTheWindow() {
  auto* recorder = new orbalon::bench::TickRecorder;
  recorder->setParent(QCoreApplication::instance());
  QTimer::singleShot(0, recorder, [recorder] {
    // On its own, or inside the caption frame of a Wayland compositor that
    // leaves the frame to the program.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = dynamic_cast<orbalon::ui::OrbalonWindow*>(widget);
      if (!window) window = widget->findChild<orbalon::ui::OrbalonWindow*>();
      if (window) {
        for (const auto& [element, name] : kTimers) recorder->Watch(window->Timer(element), name);
        return;
      }
    }
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  qAddPreRoutine(WatchTheWindow);
  return OrbalonMain(argc, argv);
}
