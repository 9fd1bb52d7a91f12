#include "media/asset_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

namespace fs = std::filesystem;

// A program directory with a "data" folder in lower case, as the asset
// generator makes it.
class AssetPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program_ + "/data");
    for (const char* name : {"title.bmp", "OrbalonSphere1.bmp", "start.wav"}) {
      WriteBytes(program_ + "/data/" + name, "x");
    }
  }
  fs::path Resolve(const std::string& relative) const {
    return ResolveAssetPath(program_ + relative, program_);
  }

  TempDir dir_;
  std::string program_ = dir_ / "Orbalon";
};

TEST_F(AssetPathTest, RelativePathsReachTheirFilesWhateverTheCase) {
  const struct {
    const char* relative;
    const char* expected;  // under the program directory
  } cases[] = {
      {"\\data\\title.bmp", "/data/title.bmp"},
      {"\\Data\\OrbalonSphere1.bmp", "/data/OrbalonSphere1.bmp"},
      {"\\DATA\\orbalonsphere1.BMP", "/data/OrbalonSphere1.bmp"},
      {"/data/start.wav", "/data/start.wav"},
      {"\\data\\\\start.wav", "/data/start.wav"},
      // What does not exist is kept as written, below what does.
      {"\\Data\\missing.bmp", "/data/missing.bmp"},
      {"\\nothing\\Title.bmp", "/nothing/Title.bmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Resolve(c.relative), fs::path(program_ + c.expected)) << c.relative;
  }
}

TEST_F(AssetPathTest, NameAsWrittenWinsOverOtherCases) {
  fs::create_directories(program_ + "/Data");
  WriteBytes(program_ + "/Data/OrbalonSphere1.bmp", "y");
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"),
            fs::path(program_ + "/Data/OrbalonSphere1.bmp"));
  EXPECT_EQ(Resolve("\\data\\title.bmp"), fs::path(program_ + "/data/title.bmp"));
}

TEST_F(AssetPathTest, ChangesWhileRunningAreSeenAtOnce) {
  EXPECT_EQ(Resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/winner1.bmp"));
  WriteBytes(program_ + "/data/Winner1.BMP", "x");
  EXPECT_EQ(Resolve("\\data\\winner1.bmp"), fs::path(program_ + "/data/Winner1.BMP"));

  fs::rename(program_ + "/data", program_ + "/DATA");
  EXPECT_EQ(Resolve("\\Data\\OrbalonSphere1.bmp"),
            fs::path(program_ + "/DATA/OrbalonSphere1.bmp"));
}

TEST_F(AssetPathTest, ProgramDirIsTakenAsItStands) {
  // Blanks, non-ASCII letters and even a backslash in the program's own
  // directory are part of its name, not separators to translate.
  const std::string program = dir_ / "Orbalon Spiel \xc3\xa4\xc3\xb6\xc3\xbc\\1";
  fs::create_directories(program + "/data");
  WriteBytes(program + "/data/OrbalonSphere1.bmp", "x");
  EXPECT_EQ(ResolveAssetPath(program + "\\Data\\OrbalonSphere1.bmp", program),
            fs::path(program + "/data/OrbalonSphere1.bmp"));
}

TEST_F(AssetPathTest, PathOutsideProgramDirIsTranslatedWhole) {
  EXPECT_EQ(ResolveAssetPath(program_ + "\\DATA\\title.bmp", "/elsewhere"),
            fs::path(program_ + "/data/title.bmp"));
  // A directory that merely starts with the same letters is not inside it.
  EXPECT_EQ(ResolveAssetPath(program_ + "\\DATA\\title.bmp", program_ + "\\DA"),
            fs::path(program_ + "/data/title.bmp"));
}

TEST(ProgramDirTest, IsTheDirectoryOfThisProgram) {
  const std::string dir = ProgramDir();
  EXPECT_EQ(fs::path(dir), fs::canonical(ORBALON_TEST_PROGRAM_DIR));
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
}

std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
      output.append(buffer, n);
    }
    pclose(pipe);
  }
  return output;
}

TEST(ProgramDirTest, LauncherLinkFindsTheDataBesideTheRealProgram) {
  TempDir dir;
  // The real program in a folder with blanks and non-ASCII letters...
  const std::string real = dir / "Orbalon Spiel \xc3\xbc";
  fs::create_directories(real + "/data");
  WriteBytes(real + "/data/OrbalonSphere1.bmp", "x");
  fs::copy_file(ORBALON_PROGRAM_DIR_PROBE, real + "/orbalon");
  // ...started through a chain of links from elsewhere.
  fs::create_directories(dir / "bin");
  fs::create_symlink(real + "/orbalon", dir / "bin/orbalon-link");
  fs::create_symlink("orbalon-link", dir / "bin/orbalon");

  const std::string output =
      RunCommand("'" + (dir / "bin/orbalon") + "' '\\Data\\OrbalonSphere1.bmp'");
  const std::string canonical = fs::canonical(real).string();
  EXPECT_EQ(output, canonical + "\n" + canonical + "/data/OrbalonSphere1.bmp\n");
}

}  // namespace
}  // namespace orbalon::media::testing
