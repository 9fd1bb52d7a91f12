// Reads a picture file for an element, drawn opaque, through the asset
// store: an unchanged file, or one read again to the same picture, gives
// the very image it gave before, and anything else what a first read from
// disk would give.
#pragma once

#include <QImage>
#include <string>

#include "media/asset_store.h"

namespace orbalon::ui {

// The picture at `path` (the program's folder followed by a relative asset
// path). Throws media::PictureError naming `path` when the file cannot be
// read as a picture: missing, not a regular file, unreadable, truncated,
// or not a loadable bitmap.
QImage LoadPicture(const std::string& path, media::AssetStore& assets = media::SharedAssets());

// True when `next` is the image `shown` already is (the same data, as
// LoadPicture hands on): an element showing it has nothing to redraw.
inline bool SamePicture(const QImage& next, const QImage& shown) {
  return next.cacheKey() == shown.cacheKey();
}

}  // namespace orbalon::ui
