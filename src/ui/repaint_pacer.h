// Repaints of the window while the game pumps events in a loop. A player's
// turn before firing sets a new picture and pumps once per step, as fast as
// the machine goes: a whole turn of thirty frames takes a millisecond or
// two, and every frame would be painted and sent to the X server, although
// a screen shows at most one of them. While the game pumps, a repaint that
// comes within the gap (kGapMs) of the one before is held back and done
// once the gap has passed, showing whatever the elements show then;
// outside the pump (the event loop's own timer ticks, pointer events)
// every repaint goes through as it comes.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace orbalon::ui {

class RepaintPacer : public QObject {
 public:
  // Less than the frame time of a screen of 240 Hz: no screen could show
  // two frames drawn closer together than this.
  static constexpr int kGapMs = 4;

  // Paces the repaints of the top-level `window`, from now on.
  explicit RepaintPacer(QWidget* window, int gapMs = kGapMs);

  // Marks the time while the game pumps events (nested scopes allowed).
  class Pumping {
   public:
    explicit Pumping(RepaintPacer& pacer) : pacer_(pacer) { ++pacer_.pumping_; }
    ~Pumping() { --pacer_.pumping_; }
    Pumping(const Pumping&) = delete;
    Pumping& operator=(const Pumping&) = delete;

   private:
    RepaintPacer& pacer_;
  };

  // Repaints held back so far, for tests.
  int Held() const { return held_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int gapMs_;
  QElapsedTimer sinceRepaint_;  // invalid before the first repaint
  QTimer later_;                // the repaint held back, when one is
  int pumping_ = 0;
  int held_ = 0;
};

}  // namespace orbalon::ui
