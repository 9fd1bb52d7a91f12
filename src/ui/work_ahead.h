// Work done ahead on a thread of its own while the caller goes on with its
// own work, and waited for when the object goes. It is only ever work that
// Qt or the game would otherwise do itself a little later (reading a
// configuration, decoding a picture into a cache), so without a thread to
// be had it is simply not done ahead.
#pragma once

#include <functional>
#include <thread>

namespace orbalon::ui {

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
