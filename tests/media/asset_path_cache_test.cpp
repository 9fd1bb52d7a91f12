/*
 * Checks that AssetPathCache saves lookups without giving stale answers when the disk changes. The
 * fixture makes a small program directory; Resolve asks the shared cache, while Fresh calls
 * ResolveAssetPath directly and serves as the reference. The tests rename, remove or add files
 * between requests, then read Lookups() to tell a remembered answer from a new search, and in
 * places Size() to see what was kept. Paths that were not found are tested with caches of their
 * own, built with a chosen settling time in nanoseconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "media/asset_path.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

namespace fs = std::filesystem;

// The file system's clock moves on, so that a change made after this
// carries another time stamp than one made before.
void LetTheClockTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// A program directory whose folder is "data", asked for as "\data\" and as
// "\Data\".
class AssetPathCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program_ + "/data");
    for (const char* name : {"title.bmp", "OrbalonSphere1.bmp", "playred000.bmp"}) {
      WriteBytes(program_ + "/data/" + name, "x");
    }
  }
  fs::path Resolve(const std::string& relative) { return cache_.Resolve(program_ + relative, program_); }
  fs::path Fresh(const std::string& relative) const {
    return ResolveAssetPath(program_ + relative, program_);
  }

  TempDir dir_;
  // Built from dir_, which must therefore stay declared above it: members are initialised in the
  // order of their declaration.
  std::string program_ = dir_ / "Orbalon";
  AssetPathCache cache_;
};

TEST_F(AssetPathCacheTest, EachPathIsLookedUpOnce) {
  // Nine requests but three lookups: the first round fills the cache and the other two are
  // answered from it.
  for (int round = 0; round < 3; ++round) {
    for (const char* relative : {"\\data\\title.bmp", "\\Data\\OrbalonSphere1.bmp",
                                 "\\DATA\\PLAYRED000.BMP"}) {
      EXPECT_EQ(Resolve(relative), Fresh(relative)) << relative;
    }
  }
  EXPECT_EQ(cache_.Lookups(), 3u);
  EXPECT_EQ(cache_.Size(), 3u);
}

TEST_F(AssetPathCacheTest, WhatIsGoneIsLookedUpAfresh) {
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"), fs::path(program_ + "/data/OrbalonSphere1.bmp"));
  // The remembered path no longer exists after this, so the next request has to search again and
  // finds the folder under its new case.
  fs::rename(program_ + "/data", program_ + "/DATA");
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"), fs::path(program_ + "/DATA/OrbalonSphere1.bmp"));
  EXPECT_EQ(cache_.Lookups(), 2u);

  // Only the case of the name differs between the old file and the new one, yet the old path is
  // gone, which costs the third lookup.
  fs::remove(program_ + "/DATA/OrbalonSphere1.bmp");
  WriteBytes(program_ + "/DATA/orbalonsphere1.BMP", "x");
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"), fs::path(program_ + "/DATA/orbalonsphere1.BMP"));
  EXPECT_EQ(cache_.Lookups(), 3u);
}

TEST_F(AssetPathCacheTest, WhatWasNotFoundIsLookedForAgainOnceItsFolderChanges) {
  AssetPathCache cache(0);  // every folder here has settled
  const auto resolve = [&](const std::string& relative) {
    return cache.Resolve(program_ + relative, program_);
  };
  // Puts the folders' time stamps before the first search, so that with a settling time of 0 a
  // miss can be remembered.
  LetTheClockTick();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/winner1.bmp"));
    EXPECT_EQ(resolve("\\nothing\\title.bmp"), fs::path(program_ + "/nothing/title.bmp"));
  }
  // Six requests for two missing paths: each miss was searched for once and then remembered.
  EXPECT_EQ(cache.Lookups(), 2u);

  LetTheClockTick();
  // Adding an entry updates the modification time of its folder, so the remembered miss no longer
  // holds. Creating "Nothing" below does the same to the program directory, which makes 2 + 2 = 4
  // lookups.
  WriteBytes(program_ + "/data/Winner1.BMP", "x");
  EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/Winner1.BMP"));
  fs::create_directories(program_ + "/Nothing");
  WriteBytes(program_ + "/Nothing/title.bmp", "x");
  EXPECT_EQ(resolve("\\nothing\\title.bmp"), fs::path(program_ + "/Nothing/title.bmp"));
  EXPECT_EQ(cache.Lookups(), 4u);

  LetTheClockTick();
  fs::remove(program_ + "/data/Winner1.BMP");
  // With the file gone the answer falls back to the name as it was asked for.
  EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/winner1.bmp"));
  EXPECT_EQ(cache.Lookups(), 5u);
}

TEST_F(AssetPathCacheTest, WhatWasNotFoundInAFolderChangedJustBeforeIsLookedForEachTime) {
  // Every folder here changed within the hour.
  AssetPathCache cache(std::int64_t{3600} * 1'000'000'000);
  for (int i = 0; i < 3; ++i) cache.Resolve(program_ + "\\data\\winner1.bmp", program_);
  EXPECT_EQ(cache.Lookups(), 3u);
  // A miss in a folder that changed so recently is not stored at all, hence three lookups for
  // three requests.
  EXPECT_EQ(cache.Size(), 0u);
  // What was found needs no settled folder.
  for (int i = 0; i < 3; ++i) cache.Resolve(program_ + "\\data\\title.bmp", program_);
  // Three from the misses above and one for title.bmp, whose second and third requests are
  // answered from the cache.
  EXPECT_EQ(cache.Lookups(), 4u);
}

TEST_F(AssetPathCacheTest, TheSamePathUnderAnotherProgramDirIsAnotherPath) {
  // Split differently, the same text means another file.
  const std::string path = program_ + "/data/title.bmp";
  EXPECT_EQ(cache_.Resolve(path, program_), fs::path(program_ + "/data/title.bmp"));
  EXPECT_EQ(cache_.Resolve(path, program_ + "/data"), ResolveAssetPath(path, program_ + "/data"));
  EXPECT_EQ(cache_.Lookups(), 2u);
}

TEST_F(AssetPathCacheTest, TheCheckOfAFoundPathHandsOnWhatItSaw) {
  const std::string file = program_ + "/data/title.bmp";
  const auto resolveWithStamp = [&](std::optional<FileStamp>& stamp) {
    return cache_.Resolve(program_ + "\\Data\\Title.bmp", program_, stamp);
  };
  // Filled beforehand, so that finding it empty afterwards proves the call cleared it.
  std::optional<FileStamp> stamp = FileStamp{};

  // Looked up for the first time: nothing was checked, nothing handed on.
  EXPECT_EQ(resolveWithStamp(stamp), fs::path(file));
  EXPECT_FALSE(stamp);

  // The cases run in this order on the same file, and each starts from what the one before left
  // behind.
  const struct {
    const char* what;
    std::function<void()> change;
    bool stamped;  // the check saw a file
  } cases[] = {
      {"unchanged", [] {}, true},
      {"written to", [&] { WriteBytes(file, "longer"); }, true},
      {"replaced by a link to a file",
       [&] {
         WriteBytes(program_ + "/data/other.bmp", "y");
         fs::remove(file);
         fs::create_symlink(program_ + "/data/other.bmp", file);
       },
       true},
      {"replaced by a dangling link",
       [&] {
         fs::remove(file);
         fs::create_symlink(program_ + "/data/gone.bmp", file);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetTheClockTick();
    c.change();
    stamp = FileStamp{};
    const std::size_t lookups = cache_.Lookups();
    // The same path as without the stamp, and as a fresh lookup finds.
    EXPECT_EQ(resolveWithStamp(stamp), fs::path(file));
    // Holds for the dangling link too: the link is still an entry in the folder, so the remembered
    // path stands, though there is no target to take a stamp of.
    EXPECT_EQ(cache_.Lookups(), lookups);
    EXPECT_EQ(stamp.has_value(), c.stamped);
    if (c.stamped) {
      EXPECT_EQ(stamp, StampOf(file));
    }
    EXPECT_EQ(Resolve("\\Data\\Title.bmp"), Fresh("\\Data\\Title.bmp"));
  }

  // Gone altogether: looked up afresh, and nothing handed on.
  fs::remove(file);
  stamp = FileStamp{};
  const std::size_t lookups = cache_.Lookups();
  EXPECT_EQ(resolveWithStamp(stamp), Fresh("\\Data\\Title.bmp"));
  EXPECT_EQ(cache_.Lookups(), lookups + 1);
  EXPECT_FALSE(stamp);
}

TEST_F(AssetPathCacheTest, KeepsNoMoreThanItsBound) {
  // Far more paths than the game forms, all of one existing file.
  for (std::size_t i = 0; i < AssetPathCache::kMostPaths + 10; ++i) {
    // Each i gives another spelling: 1 to 64 backslashes from the remainder and i / 64 slashes at
    // the end. For i = 65 that is two backslashes and one slash.
    const std::string relative =
        "\\data" + std::string(i % 64 + 1, '\\') + "title.bmp" + std::string(i / 64, '/');
    Resolve(relative);
    ASSERT_LE(cache_.Size(), AssetPathCache::kMostPaths);
  }
  // Going past the bound must not spoil the answer for an ordinary path.
  EXPECT_EQ(Resolve("\\data\\title.bmp"), fs::path(program_ + "/data/title.bmp"));
}

}  // namespace
}  // namespace orbalon::media::testing
