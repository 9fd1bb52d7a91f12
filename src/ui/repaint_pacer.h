// Repaints of the window while the game pumps events in a loop (a player's
// turn before firing pumps once per picture, faster than any screen shows
// them): a repaint within kGapMs of the last is held back until the gap has
// passed. Outside the pump every repaint goes through as it comes.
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
