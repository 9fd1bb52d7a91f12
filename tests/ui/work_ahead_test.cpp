// Work done ahead: on a thread of its own, waited for when the object goes,
// and only where a session bus is at hand.
#include "ui/work_ahead.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace orbalon::ui {
namespace {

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
