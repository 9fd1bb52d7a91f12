// The do-nothing window on its own: what any Qt window of the game's size
// and timers pays. Usage: bench_idle_window WIDTH HEIGHT
#include <cstdlib>

#include "do_nothing_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  orbalon::bench::DoNothingWindow window(argc > 1 ? std::atoi(argv[1]) : 520,
                                         argc > 2 ? std::atoi(argv[2]) : 456);
  window.ShowCentred();
  return QApplication::exec();
}
