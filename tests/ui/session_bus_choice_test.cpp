#include "ui/session_bus_choice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "environment_choice.h"

namespace orbalon::ui {
namespace {

constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";

// An environment where no session bus can be found: a runtime directory
// without a bus socket, and neither PATH nor the D-Bus library's own
// directory holding dbus-launch. PATH, XDG_RUNTIME_DIR, the bus address
// and the working directory are put back as they were (the variables after
// the temporary directory has gone).
class BusSetting {
 public:
  BusSetting() {
    for (const char* dir : {"runtime", "bin", "more-bin", "library-bin", "here"})
      QDir(root_.path()).mkpath(dir);
    qputenv("PATH", Dir("bin") + ":" + Dir("more-bin"));
    qputenv("XDG_RUNTIME_DIR", Dir("runtime"));
    qunsetenv(kAddress);
  }
  ~BusSetting() {
    if (!cwd_.isEmpty() && ::chdir(cwd_.constData()) != 0) ADD_FAILURE() << "cannot go back to " << cwd_.constData();
  }

  bool Valid() const { return root_.isValid(); }
  QByteArray Dir(const char* name) const { return QFile::encodeName(root_.filePath(name)); }
  QByteArray LibraryDir() const { return Dir("library-bin"); }

  void PutFile(const QByteArray& path, bool executable) const {
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_EQ(::chmod(path.constData(), executable ? 0755 : 0644), 0);
  }

  void PutSocket(const QByteArray& path) const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), static_cast<int>(sizeof address.sun_path));
    std::memcpy(address.sun_path, path.constData(), path.size());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }

  void WorkIn(const char* dir) {
    cwd_ = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(Dir(dir).constData()), 0);
  }

 private:
  const KeptVariable path_{"PATH"}, runtime_{"XDG_RUNTIME_DIR"}, address_{kAddress};
  QTemporaryDir root_;
  QByteArray cwd_;
};

// Unset, the variable says there is no bus; any value the user gave, even
// an empty one, stays.
TEST(SessionBusChoice, NoBusToBeHadIsSaidAndAValueAlreadyGivenStays) {
  const BusSetting setting;
  ASSERT_TRUE(setting.Valid());
  ExpectChosenUnlessSet(
      kAddress, [&setting] { SkipUnreachableSessionBus(setting.LibraryDir().constData()); },
      "disabled:");
}

struct WayToABus {
  const char* what;
  void (*arrange)(BusSetting&);
  std::optional<QByteArray> expected;  // nullopt: the address stays unset
};

void PrintTo(const WayToABus& c, std::ostream* os) { *os << c.what; }

class SessionBusWays : public ::testing::TestWithParam<WayToABus> {};

TEST_P(SessionBusWays, OnlyWhereNoBusCanBeFoundIsItDisabled) {
  BusSetting setting;
  ASSERT_TRUE(setting.Valid());
  GetParam().arrange(setting);
  SkipUnreachableSessionBus(setting.LibraryDir().constData());
  EXPECT_EQ(VariableIfSet(kAddress), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SessionBusWays,
    ::testing::Values(
        WayToABus{"nothing", [](BusSetting&) {}, QByteArray("disabled:")},
        WayToABus{"the user's bus socket",
                  [](BusSetting& s) { s.PutSocket(s.Dir("runtime") + "/bus"); }, std::nullopt},
        WayToABus{"dbus-launch in the library's own directory",
                  [](BusSetting& s) { s.PutFile(s.LibraryDir() + "/dbus-launch", true); },
                  std::nullopt},
        WayToABus{"dbus-launch further along PATH",
                  [](BusSetting& s) { s.PutFile(s.Dir("more-bin") + "/dbus-launch", true); },
                  std::nullopt},
        WayToABus{"dbus-launch in the current directory, named by an empty PATH entry",
                  [](BusSetting& s) {
                    qputenv("PATH", s.Dir("bin") + "::" + s.Dir("more-bin"));
                    s.PutFile(s.Dir("here") + "/dbus-launch", true);
                    s.WorkIn("here");
                  },
                  std::nullopt},
        // Not ways to a bus: a file that cannot be run, a directory by that
        // name, no runtime directory at all.
        WayToABus{"a dbus-launch that is not executable",
                  [](BusSetting& s) { s.PutFile(s.Dir("bin") + "/dbus-launch", false); },
                  QByteArray("disabled:")},
        WayToABus{"a directory called dbus-launch",
                  [](BusSetting& s) { QDir(QFile::decodeName(s.Dir("bin"))).mkdir("dbus-launch"); },
                  QByteArray("disabled:")},
        WayToABus{"no runtime directory", [](BusSetting&) { qunsetenv("XDG_RUNTIME_DIR"); },
                  QByteArray("disabled:")}),
    [](const ::testing::TestParamInfo<WayToABus>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace orbalon::ui
