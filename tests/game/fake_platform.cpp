/*
 * Runs the game's handlers against a virtual clock and records what the game does to its window as
 * lines of text. Scripted actions and timers wait with a due time; NextDue finds the earliest,
 * DeliverOne sets the clock to it and runs it, and Deliver repeats this for RunUntil and the two
 * pumps. A handler may itself pump, so delivery nests and the clock may have moved on when a
 * handler returns. Attach must come before the first timer tick, because Tick calls the game
 * through its pointer.
 */
#include "fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace orbalon::testing {

namespace {
// %g drops trailing zeros, so 195.0 is logged as "195" and tests can match whole lines such as
// "Move Player1 195 45". It keeps six significant digits.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A timer missing here never ticks; one added here also needs a case in Tick.
constexpr Element kTimers[] = {Element::Timer1, Element::PhaserMove, Element::Phaser2Move,
                               Element::GameTimer};
}  // namespace

FakePlatform::FakePlatform() {
  // The window as it stands before start-up.
  for (Element e : {Element::field, Element::Player1, Element::Player2}) {
    elements_[e].visible = true;
  }
  for (Element e : {Element::SetSphereSpeed, Element::SetPlayer, Element::SetOpponent,
                    Element::SetFrequency}) {
    elements_[e].text = "0";
  }
  elements_[Element::Player1Score].caption = "0";
  elements_[Element::Player2Score].caption = "0";
  // Timer1 runs from the start, first at 10 ms. The others have interval 0, which NextDue takes as
  // off.
  timers_[Element::Timer1] = {10, 10, false};
  timers_[Element::PhaserMove] = {};
  timers_[Element::Phaser2Move] = {};
  timers_[Element::GameTimer] = {};
}

void FakePlatform::Log(std::string line) {
  log.push_back(line);
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
    // A trigger fires once and only queues its action, so the game call that logged the line
    // finishes first. The loop must stop here, since erasing invalidates the iterator.
    if (it->first == line) {
      auto action = std::move(it->second);
      triggers_.erase(it);
      At(now_, std::move(action));
      break;
    }
  }
}

std::vector<std::string> FakePlatform::Logged(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const auto& line : log) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

void FakePlatform::At(std::uint64_t time, std::function<void()> action) {
  // The running number keeps actions of equal time in the order they were added. A time already
  // past is accepted and comes at the next delivery.
  scripted_.push_back({time, order_++, std::move(action)});
}

void FakePlatform::WhenLogged(const std::string& logLine, std::function<void()> action) {
  triggers_.emplace_back(logLine, std::move(action));
}

bool FakePlatform::NextDue(std::uint64_t until, std::uint64_t& time) {
  bool found = false;
  for (const auto& s : scripted_) {
    if (s.time <= until && (!found || s.time < time)) time = s.time, found = true;
  }
  for (Element e : kTimers) {
    const Timer& t = timers_[e];
    // A timer in its own handler is passed over, so a nested pump cannot re-enter it while the
    // other timers still tick.
    if (t.interval > 0 && !t.inHandler && t.due <= until && (!found || t.due < time)) {
      time = t.due, found = true;
    }
  }
  return found;
}

void FakePlatform::DeliverOne(std::uint64_t until) {
  std::uint64_t time = 0;
  if (!NextDue(until, time)) return;
  // An overdue event does not turn the clock back: one due at 600 and delivered at 1500 runs at
  // 1500.
  now_ = std::max(now_, time);
  // At equal times user events come before timer ticks, and among timers
  // the order of kTimers holds.
  auto first = std::min_element(scripted_.begin(), scripted_.end(),
                                [](const Scripted& a, const Scripted& b) {
                                  return a.time != b.time ? a.time < b.time : a.order < b.order;
                                });
  if (first != scripted_.end() && first->time == time) {
    // Taken out of the list before it runs, because the action may add others or pump, which would
    // deliver it again.
    auto action = std::move(first->action);
    scripted_.erase(first);
    action();
    return;
  }
  for (Element e : kTimers) {
    Timer& t = timers_[e];
    if (t.interval > 0 && !t.inHandler && t.due == time) {
      Tick(e);
      return;
    }
  }
}

void FakePlatform::Tick(Element timer) {
  Timer& t = timers_[timer];
  // Like the window's timers: ticks missed while the event thread was held
  // (a synchronous sound) come as one, and the beat restarts from now.
  t.due += t.interval;
  // With interval 10 and due 100, a tick at 100 is next due at 110, but one held until 135 at 145.
  // This is settled before the handler runs, so that a SetInterval inside it has the last word.
  if (t.due <= now_) t.due = now_ + t.interval;
  t.inHandler = true;
  switch (timer) {
    case Element::Timer1: game_->Timer1_Timer(); break;
    case Element::PhaserMove: game_->PhaserMove_Timer(); break;
    case Element::Phaser2Move: game_->Phaser2Move_Timer(); break;
    case Element::GameTimer: game_->GameTimer_Timer(); break;
    default: break;
  }
  Timer& after = timers_[timer];
  after.inHandler = false;
  // A tick that fell due while the handler ran comes once, at once.
  if (after.interval > 0 && after.due < now_) after.due = now_;
}

void FakePlatform::Deliver(std::uint64_t until) {
  std::uint64_t time = 0;
  while (NextDue(until, time)) DeliverOne(until);
  // A handler may already have carried the clock past `until`, for instance with a synchronous
  // sound.
  now_ = std::max(now_, until);
}

void FakePlatform::RunUntil(std::uint64_t time) { Deliver(time); }

bool FakePlatform::RunUntilTrue(const std::function<bool()>& done, std::uint64_t limit) {
  const std::uint64_t end = now_ + limit;
  std::uint64_t time = 0;
  while (NextDue(end, time)) {
    DeliverOne(end);
    // On success the clock stays where the event left it, so tests can measure when the condition
    // came true.
    if (done()) return true;
  }
  now_ = end;
  return done();
}

void FakePlatform::PumpEvents() {
  // Logged before delivery, so an action waiting for "Pump" runs in this same pass.
  Log("Pump");
  Deliver(now_ + pumpCost);
}

void FakePlatform::PumpEventsWaiting(int maxMilliseconds) {
  Log("Pump");
  std::uint64_t time = 0;
  const std::uint64_t limit = now_ + std::max(maxMilliseconds, 0);
  // An event 7 ms ahead ends the wait after 7 ms. An overdue one still costs pumpCost, so a
  // polling loop makes time pass.
  const std::uint64_t until = NextDue(limit, time) ? std::max(time, now_ + pumpCost)
                                                   : std::max(limit, now_ + pumpCost);
  Deliver(until);
}

void FakePlatform::Move(Element element, double left, double top) {
  elements_[element].left = left;
  elements_[element].top = top;
  Log("Move " + std::string(ElementName(element)) + " " + Number(left) + " " + Number(top));
}

double FakePlatform::Left(Element element) const {
  auto it = elements_.find(element);
  return it == elements_.end() ? 0 : it->second.left;
}

double FakePlatform::Top(Element element) const {
  auto it = elements_.find(element);
  return it == elements_.end() ? 0 : it->second.top;
}

void FakePlatform::SetVisible(Element element, bool visible) {
  elements_[element].visible = visible;
  Log((visible ? "Show " : "Hide ") + std::string(ElementName(element)));
}

bool FakePlatform::IsVisible(Element element) const {
  auto it = elements_.find(element);
  return it != elements_.end() && it->second.visible;
}

void FakePlatform::SetPicture(Element element, const std::string& relativePath) {
  // Logged before the check, so a failed load shows in the log while the element keeps its old
  // picture.
  Log("Picture " + std::string(ElementName(element)) + " " + relativePath);
  if (unreadable.count(relativePath)) throw std::runtime_error("cannot read " + relativePath);
  elements_[element].picture = relativePath;
}

void FakePlatform::SetCaption(Element label, const std::string& caption) {
  elements_[label].caption = caption;
  Log("Caption " + std::string(ElementName(label)) + " " + caption);
}

std::string FakePlatform::Text(Element textBox) const {
  auto it = elements_.find(textBox);
  return it == elements_.end() ? "" : it->second.text;
}

void FakePlatform::SetText(Element textBox, const std::string& text) {
  elements_[textBox].text = text;
  Log("Text " + std::string(ElementName(textBox)) + " " + text);
}

std::string FakePlatform::Tag(Element element) const {
  auto it = elements_.find(element);
  return it == elements_.end() ? "" : it->second.tag;
}

void FakePlatform::SetTag(Element element, const std::string& tag) {
  elements_[element].tag = tag;
  Log("Tag " + std::string(ElementName(element)) + " " + tag);
}

void FakePlatform::SetInterval(Element timer, int milliseconds) {
  Timer& t = timers_[timer];
  t.interval = milliseconds;
  // Setting the same interval again also restarts the countdown: 20 set at 15 is due at 35.
  if (milliseconds > 0) t.due = now_ + milliseconds;
  Log("Interval " + std::string(ElementName(timer)) + " " + std::to_string(milliseconds));
}

void FakePlatform::Beep() { Log("Beep"); }

void FakePlatform::PlayWave(const std::string& path, WaveMode mode) {
  const bool sync = mode == WaveMode::Synchronous;
  Log("Wave " + path + (sync ? " sync" : " async"));
  if (sync) {
    // The event thread is held: time passes, nothing is delivered.
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    // The length is looked up by bare file name, "start.wav" for a path ending in
    // "\data\start.wav"; a file without an entry takes no time.
    auto it = waveLength.find(name);
    now_ += it == waveLength.end() ? 0 : it->second;
  }
}

std::string FakePlatform::SendMci(const std::string& command) {
  Log("Mci " + command);
  return "";
}

void FakePlatform::ExecuteMci(const std::string& command) { Log("Execute " + command); }

double FakePlatform::Random() {
  ++randomDraws;
  // Scripted values leave the default sequence where it was; both kinds count as draws.
  if (!randoms.empty()) {
    const double r = randoms.front();
    randoms.pop_front();
    return r;
  }
  return sequence_.Next();
}

std::uint32_t FakePlatform::TickCount() {
  // The cast wraps at 2^32: a tickBase of 4294967290 reads 4 after 10 ms.
  return static_cast<std::uint32_t>(tickBase + now_);
}

}  // namespace orbalon::testing
