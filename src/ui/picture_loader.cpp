#include "ui/picture_loader.h"

#include <QFile>

#include "media/asset_path.h"
#include "media/picture_error.h"

namespace orbalon::ui {

QImage LoadPicture(const std::string& programDir, const std::string& relativePath) {
  const std::string path = programDir + relativePath;
  const std::filesystem::path resolved = media::ResolveAssetPath(path, programDir);
  QImage image;
  if (!image.load(QFile::decodeName(resolved.c_str()))) {
    throw media::PictureError(path, media::DescribeUnreadablePicture(resolved.string()));
  }
  // Bitmaps are drawn as whole rectangles: any alpha in the file is ignored.
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace orbalon::ui
