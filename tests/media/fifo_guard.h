// For tests that put a named pipe where a file is expected: a guard that
// frees a call stuck on the pipe, so that a test that finds the fault fails
// instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orbalon::testing {

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }

// While it lives, watches the pipe at `fifo`: once a bound far longer than
// any call that does not wait on the pipe can take on a loaded machine has
// passed, it opens the pipe's writing end again and again, so that an open
// waiting for a writer returns and a read finds the pipe's end.
class FifoRescuer {
 public:
  explicit FifoRescuer(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
  ~FifoRescuer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  FifoRescuer(const FifoRescuer&) = delete;
  FifoRescuer& operator=(const FifoRescuer&) = delete;

  // True once something was found waiting on the pipe.
  bool Rescued() const { return rescued_; }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; })) return;
    while (!stopping_) {
      // Succeeds only while a reader has the pipe open or is opening it.
      const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        close(fd);
        rescued_ = true;
      }
      wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
    }
  }

  const std::string fifo_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

// True when `call` returned without waiting on the pipe at `fifo`.
inline bool ReturnsWithoutWaitingOn(const std::string& fifo, const std::function<void()>& call) {
  FifoRescuer rescuer(fifo);
  call();
  return !rescuer.Rescued();
}

}  // namespace orbalon::testing
