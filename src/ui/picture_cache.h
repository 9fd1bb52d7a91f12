// Decoded pictures kept in memory, one per file, each checked against its
// file on every use: a file that is unchanged gives the very picture decoded
// before (the same QImage data, so an element can tell that it already shows
// it); a file that changed, went missing or was damaged is read afresh and
// gives what a first read from disk would give.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "media/asset_file.h"

namespace orbalon::ui {

class PictureCache {
 public:
  // A file changed less than this long before it was read may have changed
  // again within the same tick of the file system's clock, unseen by its
  // stamp: it is read again at its next use, until it has been read
  // after this time has passed.
  static constexpr std::int64_t kSettleNanoseconds = media::kSettleNanoseconds;
  // Far more than the game's pictures; past either bound everything but the
  // picture just read is forgotten.
  static constexpr std::size_t kMostPictures = 1024;
  static constexpr std::size_t kMostBytes = std::size_t{128} << 20;

  explicit PictureCache(std::int64_t settleNanoseconds = kSettleNanoseconds,
                        std::size_t mostPictures = kMostPictures,
                        std::size_t mostBytes = kMostBytes);

  // The picture in the file at `resolved`, opaque (Format_RGB32). Throws
  // media::PictureError naming `formed` (the path as the game formed it)
  // when the file cannot be read as a picture: missing, not a regular file,
  // unreadable, truncated, or not a loadable bitmap.
  QImage Load(const std::string& resolved, const std::string& formed);
  // The same, with the stamp of the file at `resolved` as the caller has
  // just taken it (media::StampOf), or null to have it taken here: one
  // look at the file serves the caller and the check.
  QImage Load(const std::string& resolved, const std::string& formed,
              const media::FileStamp* current);

  // How many times a file was decoded, and how many pictures are kept.
  std::size_t Decodes() const;
  std::size_t Size() const;

 private:
  struct Entry {
    QImage picture;
    media::FileStamp stamp;
    bool settled = false;  // read long enough after its last change
  };

  void MakeRoom(const std::string& keep);

  const std::int64_t settleNanoseconds_;
  const std::size_t mostPictures_;
  const std::size_t mostBytes_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t bytes_ = 0;
  std::size_t decodes_ = 0;
};

}  // namespace orbalon::ui
