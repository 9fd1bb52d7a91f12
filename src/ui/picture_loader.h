// Reads a picture file for an element, drawn opaque, through the asset
// store: an unchanged file gives the very picture decoded before (the same
// QImage data, so an element can tell that it already shows it), and
// anything else gives what a first read from disk would give.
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

}  // namespace orbalon::ui
