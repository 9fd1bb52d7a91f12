// The one interface through which the rules reach the outside world: the
// window's elements, its event pump, sound and music, a random source and a
// millisecond clock. The Qt window implements it for real; the tests use a
// fake with virtual time. No toolkit type appears here.
#pragma once

#include <cstdint>
#include <string>

#include "element.h"

namespace orbalon {

enum class WaveMode {
  Synchronous,   // returns when the sound has ended; no events meanwhile
  Asynchronous,  // returns at once; the sound plays in the background
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Element operations. Each acts on the element at once. -------------
  // Positions are in the parent's units (field units for the images).
  virtual void Move(Element element, double left, double top) = 0;
  virtual double Left(Element element) const = 0;
  virtual double Top(Element element) const = 0;
  virtual void SetVisible(Element element, bool visible) = 0;
  virtual bool IsVisible(Element element) const = 0;
  // Loads the picture at the relative asset path (such as "\data\title.bmp")
  // into an image, a picture area or the window's background. A picture
  // that cannot be read throws an exception derived from std::exception;
  // the rules do not catch it, apart from the start-up steps.
  virtual void SetPicture(Element element, const std::string& relativePath) = 0;
  virtual void SetCaption(Element label, const std::string& caption) = 0;
  virtual std::string Text(Element textBox) const = 0;
  virtual void SetText(Element textBox, const std::string& text) = 0;
  virtual std::string Tag(Element element) const = 0;
  virtual void SetTag(Element element, const std::string& tag) = 0;
  // 0 stops the timer; any other value restarts its countdown from now.
  virtual void SetInterval(Element timer, int milliseconds) = 0;
  virtual void Beep() = 0;

  // --- Event pump. Handles every pending event (timer ticks and pointer
  // presses included), each to completion, then returns.
  virtual void PumpEvents() = 0;
  // The same, but when nothing is pending it may wait up to
  // `maxMilliseconds` for an event to arrive instead of returning at once,
  // so that a caller that pumps in a loop until a moment passes (Wait) need
  // not spin.
  virtual void PumpEventsWaiting(int maxMilliseconds) {
    (void)maxMilliseconds;
    PumpEvents();
  }

  // --- Sound and music. Outcomes are never reported to the rules. --------
  // The directory that holds the program file, without a trailing separator.
  virtual std::string ProgramDir() const = 0;
  // Plays the wave file at the full path (ProgramDir and a relative path).
  virtual void PlayWave(const std::string& path, WaveMode mode) = 0;
  // Sends a media-control command ("Open <path> alias music", "Play music",
  // "stop music", "close music") and returns the reply text.
  virtual std::string SendMci(const std::string& command) = 0;
  // The one-shot form of the same, used at the end of a game.
  virtual void ExecuteMci(const std::string& command) = 0;

  // --- Random source and clock. ------------------------------------------
  // A uniform number in [0, 1); the sequence is the same on every run.
  virtual double Random() = 0;
  // Milliseconds since some fixed moment; wraps around after 2^32.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace orbalon
