// Where the build put the generated data directory and the pictures'
// high-resolution renditions, and the file names the game asks for,
// written out here independently of the generator.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace orbalon::test {

inline std::string DataDir() { return ORBALON_DATA_DIR; }
inline std::string DataFile(const std::string& name) { return DataDir() + "/" + name; }
inline std::string RenditionDir() { return ORBALON_RENDITION_DIR; }
inline std::string RenditionFile(const std::string& name) { return RenditionDir() + "/" + name; }

inline std::string Index3(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", i);
  return text;
}

// One family of player pictures: the file name for a facing index.
struct PlayerFamily {
  std::string label;
  std::string prefix;  // "playred", "playred1-", "playred-s", ...
  std::string File(int index) const { return prefix + Index3(index) + ".bmp"; }
};

inline std::vector<PlayerFamily> PlayerFamilies() {
  std::vector<PlayerFamily> families;
  for (const std::string side : {"red", "blue"})
    for (const std::string pose : {"", "1-", "2-", "-s"})
      families.push_back({side + (pose.empty() ? " standing" : pose == "-s" ? " firing" : " walking " + pose.substr(0, 1)),
                          "play" + side + pose});
  return families;
}

}  // namespace orbalon::test
