// Work done ahead on a thread of its own while the caller goes on with its
// own work, and waited for when the object goes. It is only ever work that
// Qt or the game would otherwise do itself a little later (reading a
// configuration, decoding a picture into a cache), so without a thread to
// be had it is simply not done ahead.
//
// Where the caller may run on more than one processor, the thread runs on
// the others: some kernels start a new thread on its creator's processor,
// where it holds the creator off for as long as it runs.
//
// Nothing is done ahead where no session bus is at hand (MayWorkAhead):
// the D-Bus library then forks the game to run dbus-launch while the window
// makes its labels, and a fork made while another thread holds a lock (the
// allocator's, fontconfig's) can leave the child stuck before it runs
// dbus-launch, and the game waiting for it for good.
#pragma once

#include <pthread.h>

#include <functional>

namespace orbalon::ui {

// Whether a session bus is at hand: named by its address, or the desktop's
// socket in the runtime folder.
bool MayWorkAhead();

class WorkAhead {
 public:
  explicit WorkAhead(std::function<void()> work);
  // Waits for the work to end.
  ~WorkAhead();
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

 private:
  static void* Run(void* self);

  std::function<void()> work_;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace orbalon::ui
