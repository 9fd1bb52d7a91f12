/*
 * Checks that a store of files already read gives back what a fresh read would, without reading
 * more than it must. The suite runs in two modes, with the store watching the files or comparing
 * their stamps, over a program folder that SetUp fills with three small files. Get asks a store
 * for a file and has it made into a Seen; Fresh does the same through a store of its own, for
 * comparison. The tests change the folder between uses, and the counts from Reads() and Size()
 * tell a kept file from one read again.
 */
#include "media/asset_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

namespace fs = std::filesystem;

// The file system's clock moves on, so that a change made after this
// carries another time stamp than one made before.
void LetTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// What a read of a file found: where, how it went, and what was in it.
struct Seen {
  std::string resolved;
  AssetFile::Outcome outcome;
  std::string bytes;
  bool operator==(const Seen&) const = default;
};

std::shared_ptr<Seen> See(const std::string& resolved, AssetFile& file,
                          const std::shared_ptr<Seen>&) {
  return std::make_shared<Seen>(Seen{resolved, file.outcome, file.bytes});
}

// The same, as something else made of the file.
std::shared_ptr<Seen> SeeOtherwise(const std::string& resolved, AssetFile& file,
                                   const std::shared_ptr<Seen>&) {
  return std::make_shared<Seen>(Seen{resolved, file.outcome, "otherwise: " + file.bytes});
}

const AssetKind<Seen> kSee{See};
// Marks its text, so that a value made for one kind and handed out for the other would show in the
// bytes.
const AssetKind<Seen> kSeeOtherwise{SeeOtherwise};

// gtest prints a Seen with this when a comparison fails; the outcome comes out as its number.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << seen.resolved << " (" << static_cast<int>(seen.outcome) << ") " << seen.bytes;
}

// The two ways a store tells that a file is unchanged.
struct Mode {
  // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits and
  // underscores.
  const char* name;
  bool watch;
};
const Mode kModes[] = {{"watched", true}, {"stamped", false}};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// A program directory whose folder is "data", asked for as "\data\" and as
// "\Data\".
class AssetStoreTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    fs::create_directories(program_ + "/data");
    // Each file holds its own name, so the bytes read tell which file was found.
    for (const char* name : {"title.bmp", "OrbalonSphere1.bmp", "playred000.bmp"}) {
      WriteBytes(program_ + "/data/" + name, name);
    }
    // Sets these writes apart from a test's first change, which might otherwise carry the same
    // stamp.
    LetTheClockTick();
  }
  // With a settling time of zero a stamp is trusted at once, however recently the file changed.
  AssetStoreOptions Options(std::int64_t settle = 0) const {
    return {.watch = GetParam().watch, .settleNanoseconds = settle};
  }
  Seen Get(AssetStore& store, const std::string& relative) {
    // Dereferenced without a check: kSee makes a Seen for a missing file too.
    return *store.Get(program_ + relative, kSee);
  }
  Seen Get(const std::string& relative) { return Get(store_, relative); }
  // What a first read gives.
  Seen Fresh(const std::string& relative) {
    // Lives for this call alone, so nothing kept can answer, and its read does not count in
    // store_.Reads().
    AssetStore store(program_, Options());
    return Get(store, relative);
  }

  // The order matters: the path is built from the folder, and the store from the path. The store
  // is made before SetUp creates the program's folder, so it starts on a path that is not there
  // yet.
  TempDir dir_;
  std::string program_ = dir_ / "Orbalon";
  AssetStore store_{program_, Options()};
};

INSTANTIATE_TEST_SUITE_P(Modes, AssetStoreTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AssetStoreTest, EachFileIsReadOnce) {
  for (int round = 0; round < 3; ++round) {
    for (const char* relative : {"\\data\\title.bmp", "\\Data\\OrbalonSphere1.bmp",
                                 "\\DATA\\PLAYRED000.BMP"}) {
      EXPECT_EQ(Get(relative), Fresh(relative)) << relative;
    }
  }
  EXPECT_EQ(Get("\\DATA\\PLAYRED000.BMP").bytes, "playred000.bmp");
  // Ten uses, three reads: one for each file, whatever the case of the letters asked for.
  EXPECT_EQ(store_.Reads(), 3u);
  EXPECT_EQ(store_.Size(), 3u);
}

TEST_P(AssetStoreTest, WhatIsGoneIsLookedUpAfresh) {
  EXPECT_EQ(Get("\\Data\\OrbalonSphere1.bmp").resolved, program_ + "/data/OrbalonSphere1.bmp");
  // The path found before is gone now, so the store has to search again instead of calling the
  // file missing.
  fs::rename(program_ + "/data", program_ + "/DATA");
  EXPECT_EQ(Get("\\Data\\OrbalonSphere1.bmp").resolved, program_ + "/DATA/OrbalonSphere1.bmp");
  EXPECT_EQ(store_.Reads(), 2u);

  fs::remove(program_ + "/DATA/OrbalonSphere1.bmp");
  WriteBytes(program_ + "/DATA/orbalonsphere1.BMP", "x");
  EXPECT_EQ(Get("\\Data\\OrbalonSphere1.bmp").resolved, program_ + "/DATA/orbalonsphere1.BMP");
  EXPECT_EQ(store_.Reads(), 3u);
}

TEST_P(AssetStoreTest, WhatWasNotFoundIsFoundOnceItIsThere) {
  // Each round makes three calls for two paths. With a watch that is one read for each path, 2 in
  // all; with stamps it is one for each call, 3 x 3 = 9. A search that finds nothing counts as a
  // read.
  for (int i = 0; i < 3; ++i) {
    // A path that is not found still resolves: its backslashes become slashes and its letters stay
    // as asked.
    EXPECT_EQ(Get("\\data\\winner1.bmp").resolved, program_ + "/data/winner1.bmp");
    EXPECT_EQ(Get("\\nothing\\title.bmp").resolved, program_ + "/nothing/title.bmp");
    EXPECT_EQ(Get("\\nothing\\title.bmp").outcome, AssetFile::Outcome::Missing);
  }
  // A watched folder tells when a name appears; without a watch, what was
  // not found is looked for at each use.
  EXPECT_EQ(store_.Reads(), GetParam().watch ? 2u : 9u);

  WriteBytes(program_ + "/data/Winner1.BMP", "x");
  EXPECT_EQ(Get("\\data\\winner1.bmp").resolved, program_ + "/data/Winner1.BMP");
  // Here the folder itself was missing, so the first sign of change is in the program's folder,
  // one level above where the file will be.
  fs::create_directories(program_ + "/Nothing");
  WriteBytes(program_ + "/Nothing/title.bmp", "x");
  EXPECT_EQ(Get("\\nothing\\title.bmp"), Fresh("\\nothing\\title.bmp"));
  EXPECT_EQ(Get("\\nothing\\title.bmp").resolved, program_ + "/Nothing/title.bmp");

  fs::remove(program_ + "/data/Winner1.BMP");
  EXPECT_EQ(Get("\\data\\winner1.bmp").outcome, AssetFile::Outcome::Missing);
}

TEST_P(AssetStoreTest, AWatchedFileNeedsNoSettling) {
  // Every file here changed within the hour: its stamp alone is not
  // trusted, but a watch sees every change.
  AssetStore store(program_, Options(std::int64_t{3600} * 1'000'000'000));
  // Two paths, one of them missing, in three rounds: 2 reads with a watch, 3 x 2 = 6 with stamps.
  for (int i = 0; i < 3; ++i) {
    Get(store, "\\data\\title.bmp");
    Get(store, "\\data\\winner1.bmp");
  }
  EXPECT_EQ(store.Reads(), GetParam().watch ? 2u : 6u);
}

TEST_P(AssetStoreTest, ChangesBesideAFileLeaveItKept) {
  // Looked up without case, and as written (in a store of its own).
  AssetStore asWritten(program_, Options());
  Get("\\Data\\Title.bmp");
  Get(asWritten, "\\data\\title.bmp");
  // A new name, a rewrite, a change of mode and a new folder, none of them touching title.bmp. A
  // store that dropped everything at any change nearby would fail the read counts below.
  WriteBytes(program_ + "/data/other.bmp", "other");
  WriteBytes(program_ + "/data/playred000.bmp", "changed");
  fs::permissions(program_ + "/data/OrbalonSphere1.bmp", fs::perms::owner_read);
  fs::create_directories(program_ + "/more");
  EXPECT_EQ(Get("\\Data\\Title.bmp").bytes, "title.bmp");
  EXPECT_EQ(Get(asWritten, "\\data\\title.bmp").bytes, "title.bmp");
  EXPECT_EQ(store_.Reads(), 1u);
  EXPECT_EQ(asWritten.Reads(), 1u);
  // Another case of its name, or of its folder's, may be what a fresh
  // lookup finds. Without a watch, a file found keeps its place while it
  // is there.
  WriteBytes(program_ + "/data/Title.bmp", "Title.bmp");
  EXPECT_EQ(Get("\\Data\\Title.bmp").bytes, GetParam().watch ? "Title.bmp" : "title.bmp");
  fs::create_directories(program_ + "/Data");
  WriteBytes(program_ + "/Data/Title.bmp", "in Data");
  EXPECT_EQ(Get("\\Data\\Title.bmp").bytes, GetParam().watch ? "in Data" : "title.bmp");
  // Stamps are left out, as that store still gives the file in data while a fresh one finds the
  // one in Data.
  if (GetParam().watch) {
    EXPECT_EQ(Get("\\Data\\Title.bmp"), Fresh("\\Data\\Title.bmp"));
  }
}

TEST_P(AssetStoreTest, TheSamePathUnderAnotherProgramDirIsAnotherPath) {
  // Split differently, the same text means another file.
  const std::string path = program_ + "/Data/title.bmp";
  // The program's folder is taken letter for letter and only the rest is matched without case. So
  // store_ finds data when asked for Data, while inData looks in a folder that does not exist.
  AssetStore inData(program_ + "/Data", Options());
  EXPECT_EQ(store_.Get(path, kSee)->resolved, program_ + "/data/title.bmp");
  EXPECT_EQ(inData.Get(path, kSee)->resolved, program_ + "/Data/title.bmp");
  EXPECT_EQ(inData.Get(path, kSee)->outcome, AssetFile::Outcome::Missing);
}

TEST_P(AssetStoreTest, EveryChangeGivesWhatAFreshReadGives) {
  const std::string file = program_ + "/data/title.bmp";
  const std::string elsewhere = dir_ / "elsewhere.bmp";
  // The cases build on each other and must stay in this order: each starts from what the one
  // before left, as with the link that is made, written through and then pointed elsewhere.
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"unchanged", [] {}},
      {"written to", [&] { WriteBytes(file, "longer title"); }},
      {"written to, its time set back",
       [&] {
         struct stat before {};
         ASSERT_EQ(stat(file.c_str(), &before), 0);
         // The same twelve bytes in length as "longer title", and the modification time is put
         // back below. What still differs is the inode's change time, which utimensat cannot set
         // back.
         WriteBytes(file, "LONGER TITLE");
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
       }},
      {"made unreadable", [&] { fs::permissions(file, fs::perms::none); }},
      {"made readable", [&] { fs::permissions(file, fs::perms::owner_read); }},
      {"replaced by a link to a file elsewhere",
       [&] {
         WriteBytes(elsewhere, "elsewhere");
         fs::remove(file);
         fs::create_symlink(elsewhere, file);
       }},
      {"the link's file written to", [&] { WriteBytes(elsewhere, "elsewhere, again"); }},
      {"the link pointed elsewhere", [&] {
         WriteBytes(elsewhere + "2", "elsewhere 2");
         // Renaming a new link over the old one leaves the first target untouched, so nothing
         // about the file read before tells of the change.
         fs::create_symlink(elsewhere + "2", file + ".new");
         fs::rename(file + ".new", file);
       }},
      {"given a second name elsewhere", [&] {
         fs::remove(file);
         WriteBytes(file, "linked");
         fs::create_hard_link(file, dir_ / "second-name.bmp");
       }},
      {"written to by its other name",
       [&] { WriteBytes(dir_ / "second-name.bmp", "by the other"); }},
      {"replaced by a dangling link",
       [&] {
         fs::remove(file);
         fs::create_symlink(program_ + "/data/gone.bmp", file);
       }},
      {"removed", [&] { fs::remove(file); }},
      {"its folder renamed", [&] {
         WriteBytes(file, "back");
         fs::rename(program_ + "/data", program_ + "/DATA");
       }},
      {"the program's folder renamed", [&] { fs::rename(program_, dir_ / "moved"); }},
  };
  // Asked for as found, and in another case.
  for (const char* relative : {"\\data\\title.bmp", "\\Data\\Title.bmp"}) {
    // The round before ended with the program's folder moved away. What it left is cleared and
    // SetUp builds the folder again, but store_ carries over whatever it kept.
    for (const char* left : {"moved", "second-name.bmp"}) fs::remove_all(dir_ / left);
    fs::remove_all(program_);
    SetUp();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(relative) + ": " + c.what);
      // The first read of the file as it is now, and another after a while.
      Get(relative);
      // Without this pause the change could get the same stamp as the one before it, and with no
      // settling time it would be missed.
      LetTheClockTick();
      Get(relative);
      const std::size_t reads = store_.Reads();
      c.change();
      EXPECT_EQ(Get(relative), Fresh(relative));
      // A store that read at every use would pass the comparison above; this count shows that the
      // file was kept.
      if (std::string(c.what) == "unchanged") {
        EXPECT_EQ(store_.Reads(), reads);
      }
    }
  }
}

// Changes made right after a use, within the same tick of the file
// system's clock: the stamp may not show them, the next use still does.
TEST_P(AssetStoreTest, AChangeInTheSameMillisecondAsAUseShowsAtTheNextUse) {
  const std::string file = program_ + "/data/title.bmp";
  // The first two changes keep the size at nine bytes, so the size gives no hint of them.
  const struct {
    const char* what;
    std::function<void()> change;
    std::string bytes;  // what the next use reads
  } cases[] = {
      {"rewritten, the same size", [&] { WriteBytes(file, "TITLE.BMP"); }, "TITLE.BMP"},
      {"replaced", [&] {
         WriteBytes(file + ".new", "new title");
         fs::rename(file + ".new", file);
       }, "new title"},
      {"cut", [&] { fs::resize_file(file, 5); }, "title"},
      {"removed", [&] { fs::remove(file); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, "title.bmp");
    // With Options() the settling time would be zero, and a stamp from the same tick would be
    // trusted although the file had changed.
    AssetStore store(program_, Options(kSettleNanoseconds));
    ASSERT_EQ(Get(store, "\\data\\title.bmp").bytes, "title.bmp");
    c.change();
    EXPECT_EQ(Get(store, "\\data\\title.bmp").bytes, c.bytes);
  }
}

TEST_P(AssetStoreTest, EachKindOfUseGetsWhatItMakes) {
  const std::string path = program_ + "\\data\\title.bmp";
  EXPECT_EQ(store_.Get(path, kSee)->bytes, "title.bmp");
  EXPECT_EQ(store_.Get(path, kSeeOtherwise)->bytes, "otherwise: title.bmp");
  const AssetKind<Seen> one{See}, two{See};
  EXPECT_EQ(store_.Get(path, one)->bytes, "title.bmp");
  EXPECT_EQ(*store_.Bytes(path), "title.bmp");
  const std::size_t reads = store_.Reads();
  EXPECT_EQ(*store_.Bytes(path), "title.bmp");
  EXPECT_EQ(store_.Reads(), reads);

  // What is made for one user goes when it is done with it.
  store_.Get(program_ + "\\data\\playred000.bmp", two);
  store_.Forget(two);
  // Only the kind being forgotten had used playred000.bmp, so that file goes. title.bmp remains
  // and counts once, however many kinds asked for it.
  EXPECT_EQ(store_.Size(), 1u);
  EXPECT_EQ(*store_.Bytes(path), "title.bmp");
  // The one read since the count was taken is the first of playred000.bmp; title.bmp needed none.
  EXPECT_EQ(store_.Reads(), reads + 1);
  store_.Get(program_ + "\\data\\playred000.bmp", two);
  EXPECT_EQ(store_.Reads(), reads + 2);
  // Bytes gives a result that tests false for a missing file, so it must be checked before it is
  // dereferenced.
  EXPECT_FALSE(store_.Bytes(program_ + "\\data\\missing.mid"));
}

TEST_P(AssetStoreTest, KeepsNoMoreThanItsBounds) {
  const struct {
    const char* what;
    std::size_t mostFiles;
    std::size_t mostBytes;
    std::size_t most;  // files kept at most
  } cases[] = {
      {"by number", 4, 1000, 4},
      {"by size", 100, 3 * 9, 3},  // three times the size of "title.bmp"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetStore store(program_, {.watch = GetParam().watch, .settleNanoseconds = 0,
                                .mostFiles = c.mostFiles, .mostBytes = c.mostBytes});
    for (int round = 0; round < 2; ++round) {
      // Many paths, all of one file.
      for (std::size_t i = 0; i < 20; ++i) {
        // Between one and twenty backslashes before the name give twenty spellings of one path. By
        // size, 3 x 9 = 27 bytes are allowed and a fourth copy would make 36, so an older one has
        // to go. The bound is checked after each use, not just at the end.
        const std::string relative = "\\data" + std::string(i + 1, '\\') + "title.bmp";
        EXPECT_EQ(Get(store, relative).bytes, "title.bmp");
        ASSERT_LE(store.Size(), c.most);
      }
    }
  }
}

TEST_P(AssetStoreTest, AChangeToOneFileLeavesTheOthersKept) {
  const std::string file = program_ + "/data/playred000.bmp";
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"written to", [&] { WriteBytes(file, "changed"); }},
      {"made unreadable", [&] { fs::permissions(file, fs::perms::none); }},
      {"removed", [&] { fs::remove(file); }},
      {"written again", [&] { WriteBytes(file, "again"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fills the store again for each case, whatever state playred000.bmp was left in; in the last
    // case it starts out missing.
    for (const char* relative : {"\\data\\title.bmp", "\\Data\\OrbalonSphere1.bmp",
                                 "\\data\\playred000.bmp"})
      Get(relative);
    const std::size_t reads = store_.Reads();
    c.change();
    EXPECT_EQ(Get("\\data\\title.bmp").bytes, "title.bmp");
    EXPECT_EQ(Get("\\Data\\OrbalonSphere1.bmp").bytes, "OrbalonSphere1.bmp");
    // Counted before the changed file is asked for, so that it covers the two others alone.
    EXPECT_EQ(store_.Reads(), reads);
    EXPECT_EQ(Get("\\data\\playred000.bmp"), Fresh("\\data\\playred000.bmp"));
    EXPECT_EQ(store_.Reads(), reads + 1);
  }
}

TEST_P(AssetStoreTest, WhenFullTheLeastRecentlyUsedGoesFirst) {
  AssetStore store(program_, {.watch = GetParam().watch, .settleNanoseconds = 0, .mostFiles = 2});
  Get(store, "\\data\\title.bmp");
  Get(store, "\\data\\playred000.bmp");
  Get(store, "\\data\\title.bmp");
  Get(store, "\\Data\\OrbalonSphere1.bmp");  // playred000 goes, title was used since
  EXPECT_EQ(store.Reads(), 3u);
  // Checked before playred000.bmp, whose return pushes another file out.
  Get(store, "\\data\\title.bmp");
  EXPECT_EQ(store.Reads(), 3u);
  Get(store, "\\data\\playred000.bmp");
  EXPECT_EQ(store.Reads(), 4u);
}

// The inotify watches this process holds, as the kernel lists them.
std::size_t WatchesHeld() {
  std::size_t watches = 0;
  // The kernel lists one "inotify wd:" line for each watch under its descriptor. All stores in the
  // process are counted together, so callers compare with an earlier count.
  for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo")) {
    std::ifstream info(entry.path());
    for (std::string line; std::getline(info, line);) watches += line.starts_with("inotify wd:");
  }
  return watches;
}

TEST_P(AssetStoreTest, WatchesAreHeldOnlyForWhatIsKept) {
  // A store that takes stamps sets none.
  const bool watch = GetParam().watch;
  const std::size_t before = WatchesHeld();
  const AssetKind<Seen> kind{See};
  for (const char* relative : {"\\data\\title.bmp", "\\Data\\OrbalonSphere1.bmp"})
    store_.Get(program_ + relative, kind);
  EXPECT_EQ(WatchesHeld() > before, watch);
  store_.Forget(kind);
  EXPECT_EQ(WatchesHeld(), before);

  AssetStore one(program_, {.watch = watch, .settleNanoseconds = 0, .mostFiles = 1});
  Get(one, "\\data\\title.bmp");
  const std::size_t forOne = WatchesHeld();
  EXPECT_EQ(forOne > before, watch);
  // With room for one file, each use pushes out the one before. The files lie in the same folder,
  // so the count stays level unless watches of the dropped file are left behind.
  for (const char* relative : {"\\data\\playred000.bmp", "\\data\\title.bmp"}) {
    Get(one, relative);
    EXPECT_EQ(WatchesHeld(), forOne) << relative;
  }
}

// A thing made slowly on one thread, as a wave decoded on the sound's.
std::promise<void> slowMakeMay;
std::shared_ptr<Seen> SeeSlowly(const std::string& resolved, AssetFile& file,
                                const std::shared_ptr<Seen>& previous) {
  // A promise gives out its future once, and a second call would throw, so this kind can make one
  // thing for each promise.
  slowMakeMay.get_future().wait();
  return See(resolved, file, previous);
}

TEST_P(AssetStoreTest, AFileBeingMadeHoldsUpNoOtherUse) {
  const AssetKind<Seen> slow{SeeSlowly};
  // Renewed for each mode's run, and before the thread that waits on it starts.
  slowMakeMay = std::promise<void>();
  std::future<Seen> slowly = std::async(std::launch::async, [&] {
    return *store_.Get(program_ + "\\data\\title.bmp", slow);
  });
  std::future<Seen> meanwhile = std::async(std::launch::async, [&] {
    return Get("\\data\\playred000.bmp");
  });
  const bool done = meanwhile.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  // Released before any check, whether or not the other use finished: a future from std::async
  // waits for its thread when destroyed, so leaving earlier would hang the test.
  slowMakeMay.set_value();
  EXPECT_TRUE(done) << "waited on the other file's make";
  EXPECT_EQ(meanwhile.get().bytes, "playred000.bmp");
  EXPECT_EQ(slowly.get().bytes, "title.bmp");
}

}  // namespace
}  // namespace orbalon::media::testing
