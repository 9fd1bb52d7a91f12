#include "ui/picture_loader.h"

namespace orbalon::ui {

PictureCache& SharedPictureCache() {
  static PictureCache cache;
  return cache;
}

QImage LoadPicture(const std::string& programDir, const std::string& relativePath) {
  const std::string path = programDir + relativePath;
  // The path's check, when it was found before, is the look at the file
  // that tells the picture's cache whether the file changed.
  std::optional<media::FileStamp> stamp;
  const std::filesystem::path resolved = media::SharedAssetPaths().Resolve(path, programDir, stamp);
  return SharedPictureCache().Load(resolved.string(), path, stamp ? &*stamp : nullptr);
}

}  // namespace orbalon::ui
