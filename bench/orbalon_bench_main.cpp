// The game as the benchmark runs it: the game's own main (src/app/main.cpp,
// built here under another name) with a tick recorder on Timer1 and
// GameTimer. The recorder is set up when the application object is made
// and finds the window once the event loop runs; it changes nothing the
// game does. It is told of each tick by the window's timers, as a tick of
// GameTimer may run together with one of Timer1 rather than as an event of
// its own.
#include <QApplication>
#include <QTimer>

#include "tick_recorder.h"
#include "ui/orbalon_window.h"

int OrbalonMain(int argc, char* argv[]);

namespace {

void WatchTheWindow() {
  auto* recorder = new orbalon::bench::TickRecorder;
  recorder->setParent(QCoreApplication::instance());
  QTimer::singleShot(0, recorder, [recorder] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = dynamic_cast<orbalon::ui::OrbalonWindow*>(widget);
      if (!window) continue;
      const int timer1 = recorder->Add(window->Timer(orbalon::Element::Timer1), "Timer1");
      const int gameTimer =
          recorder->Add(window->Timer(orbalon::Element::GameTimer), "GameTimer");
      window->Timers().SetTickObserver([recorder, timer1, gameTimer](orbalon::Element element) {
        if (element == orbalon::Element::Timer1) recorder->Note(timer1);
        else if (element == orbalon::Element::GameTimer) recorder->Note(gameTimer);
      });
      return;
    }
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  qAddPreRoutine(WatchTheWindow);
  return OrbalonMain(argc, argv);
}
