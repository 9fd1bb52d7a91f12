#include "ui/picture_cache.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "media/bitmap_header.h"
#include "media/picture_error.h"

namespace orbalon::ui {

namespace {

std::size_t BytesOf(const QImage& picture) { return static_cast<std::size_t>(picture.sizeInBytes()); }

// A file that begins as a bitmap is read by Qt's own bitmap reader, which
// is what Qt's guess from the content comes to for it, but without first
// loading every image format plugin to ask whether the file is its kind
// (some milliseconds before the first picture can show). Anything else is
// left to Qt's guess.
QImage Decode(const std::string& bytes) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (!bytes.starts_with("BM")) return QImage::fromData(data);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

PictureCache::PictureCache(std::int64_t settleNanoseconds, std::size_t mostPictures,
                           std::size_t mostBytes)
    : settleNanoseconds_(settleNanoseconds), mostPictures_(mostPictures), mostBytes_(mostBytes) {}

QImage PictureCache::Load(const std::string& resolved, const std::string& formed) {
  return Load(resolved, formed, nullptr);
}

QImage PictureCache::Load(const std::string& resolved, const std::string& formed,
                          const media::FileStamp* current) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(resolved);
  if (it != entries_.end() && it->second.settled) {
    const std::optional<media::FileStamp> stamp =
        current ? std::optional<media::FileStamp>(*current) : media::StampOf(resolved);
    if (stamp && *stamp == it->second.stamp) return it->second.picture;
  }

  const media::AssetFile file = media::ReadAssetFile(resolved);
  const auto fail = [&] {
    if (it != entries_.end()) {
      bytes_ -= BytesOf(it->second.picture);
      entries_.erase(it);
    }
    throw media::PictureError(formed, media::DescribeUnreadablePicture(resolved, file));
  };
  // A bitmap cut short would decode as far as it goes: none of it is shown.
  if (file.outcome != media::AssetFile::Outcome::Read || media::IsTruncatedBitmap(file.bytes)) {
    fail();
  }
  ++decodes_;
  QImage decoded = Decode(file.bytes);
  if (decoded.isNull()) fail();
  // Bitmaps are drawn as whole rectangles: any alpha in the file is ignored.
  decoded = decoded.convertToFormat(QImage::Format_RGB32);

  const bool settled = media::SettledBefore(file.stamp, file.openedAt, settleNanoseconds_);
  if (it != entries_.end()) {
    // Read again but the same picture: the element showing it need not
    // change.
    if (it->second.picture != decoded) {
      bytes_ -= BytesOf(it->second.picture);
      bytes_ += BytesOf(decoded);
      it->second.picture = decoded;
    }
    it->second.stamp = file.stamp;
    it->second.settled = settled;
  } else {
    bytes_ += BytesOf(decoded);
    it = entries_.emplace(resolved, Entry{decoded, file.stamp, settled}).first;
  }
  QImage picture = it->second.picture;
  MakeRoom(resolved);
  return picture;
}

void PictureCache::MakeRoom(const std::string& keep) {
  if (entries_.size() <= mostPictures_ && bytes_ <= mostBytes_) return;
  auto kept = entries_.extract(keep);
  entries_.clear();
  bytes_ = 0;
  if (kept) {
    bytes_ = BytesOf(kept.mapped().picture);
    entries_.insert(std::move(kept));
  }
}

std::size_t PictureCache::Decodes() const {
  std::lock_guard lock(mutex_);
  return decodes_;
}

std::size_t PictureCache::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace orbalon::ui
