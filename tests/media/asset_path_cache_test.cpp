#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
  std::string program_ = dir_ / "Orbalon";
  AssetPathCache cache_;
};

TEST_F(AssetPathCacheTest, EachPathIsLookedUpOnce) {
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
  fs::rename(program_ + "/data", program_ + "/DATA");
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"), fs::path(program_ + "/DATA/OrbalonSphere1.bmp"));
  EXPECT_EQ(cache_.Lookups(), 2u);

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
  LetTheClockTick();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/winner1.bmp"));
    EXPECT_EQ(resolve("\\nothing\\title.bmp"), fs::path(program_ + "/nothing/title.bmp"));
  }
  EXPECT_EQ(cache.Lookups(), 2u);

  LetTheClockTick();
  WriteBytes(program_ + "/data/Winner1.BMP", "x");
  EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/Winner1.BMP"));
  fs::create_directories(program_ + "/Nothing");
  WriteBytes(program_ + "/Nothing/title.bmp", "x");
  EXPECT_EQ(resolve("\\nothing\\title.bmp"), fs::path(program_ + "/Nothing/title.bmp"));
  EXPECT_EQ(cache.Lookups(), 4u);

  LetTheClockTick();
  fs::remove(program_ + "/data/Winner1.BMP");
  EXPECT_EQ(resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/winner1.bmp"));
  EXPECT_EQ(cache.Lookups(), 5u);
}

TEST_F(AssetPathCacheTest, WhatWasNotFoundInAFolderChangedJustBeforeIsLookedForEachTime) {
  // Every folder here changed within the hour.
  AssetPathCache cache(std::int64_t{3600} * 1'000'000'000);
  for (int i = 0; i < 3; ++i) cache.Resolve(program_ + "\\data\\winner1.bmp", program_);
  EXPECT_EQ(cache.Lookups(), 3u);
  EXPECT_EQ(cache.Size(), 0u);
  // What was found needs no settled folder.
  for (int i = 0; i < 3; ++i) cache.Resolve(program_ + "\\data\\title.bmp", program_);
  EXPECT_EQ(cache.Lookups(), 4u);
}

TEST_F(AssetPathCacheTest, TheSamePathUnderAnotherProgramDirIsAnotherPath) {
  // Split differently, the same text means another file.
  const std::string path = program_ + "/data/title.bmp";
  EXPECT_EQ(cache_.Resolve(path, program_), fs::path(program_ + "/data/title.bmp"));
  EXPECT_EQ(cache_.Resolve(path, program_ + "/data"), ResolveAssetPath(path, program_ + "/data"));
  EXPECT_EQ(cache_.Lookups(), 2u);
}

TEST_F(AssetPathCacheTest, KeepsNoMoreThanItsBound) {
  // Far more paths than the game forms, all of one existing file.
  for (std::size_t i = 0; i < AssetPathCache::kMostPaths + 10; ++i) {
    const std::string relative =
        "\\data" + std::string(i % 64 + 1, '\\') + "title.bmp" + std::string(i / 64, '/');
    Resolve(relative);
    ASSERT_LE(cache_.Size(), AssetPathCache::kMostPaths);
  }
  EXPECT_EQ(Resolve("\\data\\title.bmp"), fs::path(program_ + "/data/title.bmp"));
}

}  // namespace
}  // namespace orbalon::media::testing
