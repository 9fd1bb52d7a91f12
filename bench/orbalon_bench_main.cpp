// The game as the benchmark runs it: the game's own main (src/app/main.cpp,
// built here under another name) with a tick recorder on its four timers.
// The recorder is set up when the application object is made and finds the
// window once the event loop runs; it changes nothing the game does.
#include <QApplication>
#include <QTimer>
#include <array>
#include <iterator>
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

// Where the window's timers tell of each tick (a tick may be delivered
// other than as its QTimer's own event), the recorder listens there;
// otherwise it watches each QTimer's events.
template <typename Window>
void Watch(Window* window, orbalon::bench::TickRecorder* recorder) {
  if constexpr (requires { window->Timers().SetTickObserver([](orbalon::Element) {}); }) {
    std::array<int, std::size(kTimers)> watches{};
    for (std::size_t i = 0; i < std::size(kTimers); ++i)
      watches[i] = recorder->Add(window->Timer(kTimers[i].first), kTimers[i].second);
    window->Timers().SetTickObserver([recorder, watches](orbalon::Element element) {
      for (std::size_t i = 0; i < std::size(kTimers); ++i)
        if (kTimers[i].first == element) recorder->Note(watches[i]);
    });
  } else {
    for (const auto& [element, name] : kTimers) recorder->Watch(window->Timer(element), name);
  }
}

void WatchTheWindow() {
  auto* recorder = new orbalon::bench::TickRecorder;
  recorder->setParent(QCoreApplication::instance());
  QTimer::singleShot(0, recorder, [recorder] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = dynamic_cast<orbalon::ui::OrbalonWindow*>(widget)) {
        Watch(window, recorder);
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
