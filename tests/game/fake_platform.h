// A stand-in for the game window with virtual time, so that whole rounds
// and games run in tests in milliseconds.
//
// Time only moves when the game pumps events (PumpEvents costs `pumpCost`
// virtual milliseconds, PumpEventsWaiting jumps to the next event), when a
// synchronous sound plays, or when a test runs the clock with RunFor /
// RunUntil. Timers tick like the window's: periodically, restarted by a
// non-zero SetInterval, never inside their own handler.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/orbalon.h"
#include "game/platform.h"
#include "game/random_source.h"

namespace orbalon::testing {

class FakePlatform : public Platform {
 public:
  struct ElementState {
    double left = 0;
    double top = 0;
    bool visible = false;
    std::string picture;
    std::string caption;
    std::string text;
    std::string tag;
  };
  struct Timer {
    int interval = 0;
    std::uint64_t due = 0;
    bool inHandler = false;
  };

  FakePlatform();

  // The game whose handlers the timers and scripted events call.
  void Attach(Orbalon& game) { game_ = &game; }

  // --- Running the clock -----------------------------------------------------
  std::uint64_t Now() const { return now_; }
  // Delivers every event due up to `time` in order, then sets the clock there.
  void RunUntil(std::uint64_t time);
  void RunFor(std::uint64_t milliseconds) { RunUntil(now_ + milliseconds); }
  // Runs until `done` holds after an event, or `limit` ms have passed;
  // returns whether it held.
  bool RunUntilTrue(const std::function<bool()>& done, std::uint64_t limit);
  // A user event (pointer, click) at a virtual time, delivered like any
  // other event: by the main loop or inside a pump.
  void At(std::uint64_t time, std::function<void()> action);
  // A user event as soon as events are next handled, once a line matching
  // `logLine` (exactly) has been logged.
  void WhenLogged(const std::string& logLine, std::function<void()> action);

  // --- What the game did -----------------------------------------------------
  std::vector<std::string> log;
  // The log lines that start with `prefix`.
  std::vector<std::string> Logged(const std::string& prefix) const;
  void ClearLog() { log.clear(); }
  ElementState& At(Element element) { return elements_[element]; }
  const Timer& TimerOf(Element timer) { return timers_[timer]; }
  int Interval(Element timer) { return timers_[timer].interval; }

  // --- Scripting ---------------------------------------------------------------
  std::deque<double> randoms;  // drawn first; then the default sequence
  int randomDraws = 0;
  int pumpCost = 1;                      // virtual ms per pass of the pump
  std::map<std::string, int> waveLength;  // synchronous sound lengths by file
  std::set<std::string> unreadable;       // pictures that fail to load
  std::uint32_t tickBase = 0;             // TickCount at virtual time 0
  std::string programDir = "/opt/orbalon";

  // --- Platform ----------------------------------------------------------------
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
  std::string ProgramDir() const override { return programDir; }
  void PlayWave(const std::string& path, WaveMode mode) override;
  std::string SendMci(const std::string& command) override;
  void ExecuteMci(const std::string& command) override;
  double Random() override;
  std::uint32_t TickCount() override;

 private:
  struct Scripted {
    std::uint64_t time;
    std::uint64_t order;
    std::function<void()> action;
  };
  void Log(std::string line);
  // Delivers the events due up to `until`, earliest first.
  void Deliver(std::uint64_t until);
  // The earliest due event, if any is due up to `until`: a timer or a
  // scripted event. Returns false when none is.
  bool NextDue(std::uint64_t until, std::uint64_t& time);
  void DeliverOne(std::uint64_t until);
  void Tick(Element timer);

  Orbalon* game_ = nullptr;
  std::uint64_t now_ = 0;
  std::uint64_t order_ = 0;
  std::map<Element, ElementState> elements_;
  std::map<Element, Timer> timers_;
  std::vector<Scripted> scripted_;
  std::vector<std::pair<std::string, std::function<void()>>> triggers_;
  DefaultRandom sequence_;
};

}  // namespace orbalon::testing
