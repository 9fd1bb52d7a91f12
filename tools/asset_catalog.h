// Every file of the game's data directory and how each one is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orbalon::assets {

struct AssetJob {
  std::string name;  // file name inside the data directory, case as used by the game
  // Pictures with lettering are drawn on the main thread, where Qt's font
  // machinery lives; everything else may be made on any thread.
  bool needsMainThread;
  std::function<bool(const std::string& path)> make;
};

// All 505 files: 488 player pictures, 2 neutral player pictures, 2 sphere
// pictures, 5 scene pictures, 6 sounds and 2 pieces of music.
std::vector<AssetJob> AssetCatalog();

// The high-resolution renditions, for screens with more pixels than the
// game's units: every picture of AssetCatalog() under the same name, drawn
// from the same art at kRenditionScale times its size. They live in a
// directory of their own beside the data directory.
inline constexpr int kRenditionScale = 2;
std::vector<AssetJob> RenditionCatalog();

}  // namespace orbalon::assets
