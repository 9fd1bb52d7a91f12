#include "ui/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "media/bitmap_header.h"
#include "media/picture_error.h"

namespace orbalon::ui {

namespace {

// A bitmap goes straight to Qt's bitmap reader, which Qt's guess would come
// to anyway after loading every image plugin to ask; anything else is left
// to that guess.
QImage Decode(const std::string& bytes) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (!bytes.starts_with("BM")) return QImage::fromData(data);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// What the store keeps of a picture file: the picture, or why there is none.
struct Picture {
  QImage image;
  std::string failure;
};

std::shared_ptr<const Picture> MakePicture(const std::string& resolved, media::AssetFile& file,
                                           const std::shared_ptr<const Picture>& previous) {
  auto picture = std::make_shared<Picture>();
  // A bitmap cut short would decode as far as it goes: none of it is shown.
  if (file.outcome == media::AssetFile::Outcome::Read && !media::IsTruncatedBitmap(file.bytes)) {
    // Bitmaps are drawn as whole rectangles: any alpha in the file is ignored.
    picture->image = Decode(file.bytes).convertToFormat(QImage::Format_RGB32);
  }
  if (picture->image.isNull()) {
    picture->failure = media::DescribeUnreadablePicture(resolved, file);
  } else if (previous && previous->image == picture->image) {
    // Read again but the same picture: the element showing it need not change.
    return previous;
  }
  return picture;
}

const media::AssetKind<const Picture> kPictures{MakePicture};

}  // namespace

QImage LoadPicture(const std::string& path, media::AssetStore& assets) {
  const auto picture = assets.Get(path, kPictures);
  if (!picture->failure.empty()) throw media::PictureError(path, picture->failure);
  return picture->image;
}

}  // namespace orbalon::ui
