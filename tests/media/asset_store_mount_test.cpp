// A folder or a file mounted over, or a mount taken away, while the store
// keeps what it read: the next use gives what a fresh read gives. The
// mounts are made in a child process with a mount namespace of its own, so
// the machine's mount table is never touched.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "media/asset_store.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;

bool WriteTo(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// A mount namespace of its own for this process: as root, or else inside a
// user namespace of its own where this user is root. Mounts made in it
// never reach the parent's.
bool OwnMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteTo("/proc/self/setgroups", "deny");
    if (!WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs `body` in a child with its own mount namespace; what the body
// reports of a failure is written to `out`. The child's exit status:
// 0 passed, 1 failed, kCannotMount when no mount namespace can be had.
int InChild(const std::function<std::string()>& body, std::string& out) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    if (!OwnMountNamespace()) _exit(kCannotMount);
    const std::string failures = body();
    (void)!write(pipeFds[1], failures.data(), failures.size());
    _exit(failures.empty() ? 0 : 1);
  }
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool Bind(const std::string& from, const std::string& to) {
  return mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
}
bool Unmount(const std::string& at) { return umount2(at.c_str(), MNT_DETACH) == 0; }

class AssetStoreMountTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Modes, AssetStoreMountTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "watched" : "stamped"; });

TEST_P(AssetStoreMountTest, AMountComingOrGoingShowsAtTheNextUse) {
  TempDir dir;
  const std::string program = dir / "Orbalon";
  const std::string other = dir / "other";
  const std::string otherProgram = dir / "other-program";
  for (const std::string& folder : {program + "/data", other, otherProgram + "/data",
                                    dir / "elsewhere"})
    fs::create_directories(folder);
  for (const char* name : {"title.bmp", "phaser.wav", "music.mid"}) {
    WriteBytes(program + "/data/" + name, std::string("old ") + name);
    WriteBytes(other + "/" + name, std::string("mounted ") + name);
    WriteBytes(otherProgram + "/data/" + name, std::string("other program's ") + name);
  }
  WriteBytes(dir / "one-file", "one file mounted");
  const AssetStoreOptions options{.watch = GetParam(), .settleNanoseconds = 0};

  const struct {
    const char* what;
    std::function<bool()> change;
    bool rereads = true;  // false: nothing the store holds is under it
  } cases[] = {
      {"a folder mounted over data", [&] { return Bind(other, program + "/data"); }},
      {"that mount taken away", [&] { return Unmount(program + "/data"); }},
      {"a file mounted over a file",
       [&] {
         return Bind(dir / "one-file", program + "/data/title.bmp") &&
                Bind(dir / "one-file", program + "/data/phaser.wav") &&
                Bind(dir / "one-file", program + "/data/music.mid");
       }},
      {"those mounts taken away",
       [&] {
         return Unmount(program + "/data/title.bmp") && Unmount(program + "/data/phaser.wav") &&
                Unmount(program + "/data/music.mid");
       }},
      {"the program's folder mounted over", [&] { return Bind(otherProgram, program); }},
      {"a mount elsewhere", [&] { return Bind(other, dir / "elsewhere"); }, false},
  };

  std::string failures;
  const int status = InChild([&] {
    std::string report;
    AssetStore store(program, options);
    const AssetKind<std::string> see{[](const std::string&, AssetFile& file,
                                         const std::shared_ptr<std::string>&) {
      return std::make_shared<std::string>(file.bytes);
    }};
    const auto use = [&](AssetStore& s, const char* relative) {
      // The pictures' way through a kind, the music's and the waves' as bytes.
      return std::string(relative).ends_with(".bmp") ? *s.Get(program + relative, see)
                                                     : *s.Bytes(program + relative);
    };
    for (const char* relative : {"\\data\\title.bmp", "\\Data\\Title.bmp"}) {
      for (const char* file : {"\\data\\phaser.wav", "\\data\\music.mid"}) use(store, file);
      use(store, relative);
    }
    for (const auto& c : cases) {
      const std::size_t reads = store.Reads();
      if (!c.change()) return std::string("cannot make the case: ") + c.what + "\n";
      for (const char* relative : {"\\data\\title.bmp", "\\Data\\Title.bmp", "\\data\\phaser.wav",
                                   "\\data\\music.mid"}) {
        AssetStore fresh(program, options);
        const std::string kept = use(store, relative);
        const std::string read = use(fresh, relative);
        if (kept != read) report += std::string(c.what) + ", " + relative + ": kept \"" + kept +
                                    "\", a fresh read gives \"" + read + "\"\n";
      }
      if (!c.rereads && store.Reads() != reads) report += std::string(c.what) + ": read again\n";
    }
    return report;
  }, failures);
  if (status == kCannotMount) {
    GTEST_SKIP() << "no mount namespace to be had here: run as root, or where user "
                    "namespaces are allowed (sysctl kernel.unprivileged_userns_clone=1)";
  }
  EXPECT_EQ(status, 0) << failures;
}

}  // namespace
}  // namespace orbalon::media::testing
