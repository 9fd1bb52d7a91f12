// The rules must build with the standard library alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(GameSources, IncludeNoToolkitOrSoundLibraryHeader) {
  const std::filesystem::path dir = std::filesystem::path(ORBALON_SOURCE_DIR) / "src" / "game";
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  // Anchored at the start of the header name and blind to case: <SDL2/SDL.h> is refused, while a
  // name that only contains SDL further along is not.
  const std::regex forbidden(R"(^(Q|qt|SDL|sndfile|fluidsynth|X11/))", std::regex::icase);
  int files = 0;
  // Looks at this one folder; files in subfolders are not visited.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, include)) {
        EXPECT_FALSE(std::regex_search(m[1].str(), forbidden))
            << entry.path().filename() << ": " << line;
      }
    }
  }
  // Without this, a folder holding no .h or .cpp file would pass with nothing checked.
  EXPECT_GT(files, 0) << "no sources found in " << dir;
}

}  // namespace
