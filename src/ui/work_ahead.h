// Work that Qt or the game would do a little later anyway (reading a
// configuration, decoding a picture into a cache), done ahead on a thread
// of its own and waited for when the object goes; without a thread to be
// had, it is simply not done ahead.
#pragma once

#include <functional>
#include <thread>

namespace orbalon::ui {

// Whether a session bus is at hand: named by its address, or the desktop's
// socket in the runtime folder. Without one nothing is done ahead: the
// D-Bus library would fork the game to launch a bus, and a fork made while
// another thread holds a lock can leave the child stuck for good.
bool MayWorkAhead();

class WorkAhead {
 public:
  explicit WorkAhead(std::function<void()> work);
  // Waits for the work to end.
  ~WorkAhead();
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

 private:
  std::thread thread_;
};

}  // namespace orbalon::ui
