// Work done ahead: on a thread of its own, waited for when the object goes,
// off the processor its caller is on wherever the caller has another, and
// only where a session bus is at hand.
#include "ui/work_ahead.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <string>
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

// Sets an environment variable, or unsets it, for as long as it lives.
class KeptVariable {
 public:
  KeptVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* before = getenv(name)) before_ = before;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~KeptVariable() {
    if (before_) setenv(name_, before_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// The tests of the thread itself run as on a desktop, with a bus at hand.
class WorkAheadTest : public ::testing::Test {
 protected:
  KeptVariable bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/0/bus"};
};

TEST_F(WorkAheadTest, TheWorkRunsOnAnotherThreadAndIsDoneWhenTheObjectGoes) {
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
TEST_F(WorkAheadTest, TheHelperKeepsOffTheCallersProcessorWhenThereIsAnother) {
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

// Without a bus at hand the D-Bus library would fork the game to launch one
// while the window makes its labels: nothing runs ahead then.
TEST(WorkAheadBusTest, RunsAheadOnlyWhereASessionBusIsAtHand) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const std::string dir = runtime.path().toStdString();
  const std::string bus = dir + "/bus";
  struct Case {
    const char* name;
    std::optional<std::string> address;
    std::optional<std::string> runtimeDir;
    enum { kNothing, kFile, kSocket } atBus;
    bool ahead;
  };
  const Case cases[] = {
      {"an address", "unix:path=/elsewhere", std::nullopt, Case::kNothing, true},
      {"the runtime folder's socket", std::nullopt, dir, Case::kSocket, true},
      {"no address, no runtime folder", std::nullopt, std::nullopt, Case::kNothing, false},
      {"an empty address, no socket", "", dir, Case::kNothing, false},
      {"a plain file where the socket would be", std::nullopt, dir, Case::kFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(bus.c_str());
    int listening = -1;
    if (c.atBus == Case::kFile) std::ofstream(bus) << "not a socket";
    if (c.atBus == Case::kSocket) {
      listening = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(bus.size(), sizeof address.sun_path);
      bus.copy(address.sun_path, bus.size());
      ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    const KeptVariable keptAddress("DBUS_SESSION_BUS_ADDRESS", c.address);
    const KeptVariable keptRuntime("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(MayWorkAhead(), c.ahead);
    std::atomic<int> runs{0};
    { WorkAhead ahead([&] { runs.fetch_add(1); }); }
    EXPECT_EQ(runs.load(), c.ahead ? 1 : 0);
    if (listening >= 0) close(listening);
  }
  unlink(bus.c_str());
}

}  // namespace
}  // namespace orbalon::ui
