// Work done ahead: on a thread of its own, waited for when the object goes,
// and off the processor its caller is on wherever the caller has another.
#include "ui/work_ahead.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace orbalon::ui {
namespace {

std::vector<int> Processors(const cpu_set_t& set) {
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

std::vector<int> AllowedNow() {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  return Processors(set);
}

// Holds the test's thread to some processors, and gives it back its own.
class PinnedCaller {
 public:
  explicit PinnedCaller(const std::vector<int>& cpus) {
    CPU_ZERO(&saved_);
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    pinned_ = sched_setaffinity(0, sizeof set, &set) == 0;
  }
  ~PinnedCaller() {
    if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  bool Pinned() const { return pinned_; }

 private:
  cpu_set_t saved_;
  bool pinned_ = false;
};

TEST(WorkAheadTest, TheWorkRunsOnAnotherThreadAndIsDoneWhenTheObjectGoes) {
  std::atomic<int> runs{0};
  std::thread::id worker;
  {
    WorkAhead ahead([&] {
      worker = std::this_thread::get_id();
      runs.fetch_add(1);
    });
  }
  EXPECT_EQ(runs.load(), 1);
  EXPECT_NE(worker, std::this_thread::get_id());
}

// The helper's processors, with the caller held to the first `count` of
// its own: one of them is the caller's, so the helper keeps to the rest,
// and a caller with a single processor shares it.
TEST(WorkAheadTest, TheHelperKeepsOffTheCallersProcessorWhenThereIsAnother) {
  const std::vector<int> allowed = AllowedNow();
  for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    SCOPED_TRACE(count);
    if (allowed.size() < count) GTEST_SKIP() << "only " << allowed.size() << " processors here";
    const std::vector<int> given(allowed.begin(), allowed.begin() + count);
    PinnedCaller pin(given);
    ASSERT_TRUE(pin.Pinned());
    std::vector<int> helpers;
    { WorkAhead ahead([&] { helpers = AllowedNow(); }); }
    ASSERT_FALSE(helpers.empty());
    for (int cpu : helpers)
      EXPECT_NE(std::find(given.begin(), given.end(), cpu), given.end()) << cpu;
    EXPECT_EQ(helpers.size(), count == 1 ? 1 : count - 1);
  }
}

}  // namespace
}  // namespace orbalon::ui
