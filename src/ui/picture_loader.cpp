#include "ui/picture_loader.h"

namespace orbalon::ui {

PictureCache& SharedPictureCache() {
  static PictureCache cache;
  return cache;
}

QImage LoadPicture(const std::string& programDir, const std::string& relativePath) {
  const std::string path = programDir + relativePath;
  const std::filesystem::path resolved = media::SharedAssetPaths().Resolve(path, programDir);
  return SharedPictureCache().Load(resolved.string(), path);
}

}  // namespace orbalon::ui
