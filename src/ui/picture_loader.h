// Reads a picture file for an element: the program's directory joined with
// a relative asset path, drawn opaque. The path's case-blind lookup and the
// decoded picture are kept and checked against the disk on every call, so
// each call gives what a read from disk at that moment would give.
#pragma once

#include <QImage>
#include <string>

#include "media/asset_path.h"
#include "ui/picture_cache.h"

namespace orbalon::ui {

// Throws media::PictureError (naming the path as the game formed it) when
// the file cannot be read as a picture. The same unchanged file gives the
// same QImage data (equal cacheKey()) as before.
QImage LoadPicture(const std::string& programDir, const std::string& relativePath);

// What LoadPicture keeps, shared by the whole program.
PictureCache& SharedPictureCache();

}  // namespace orbalon::ui
