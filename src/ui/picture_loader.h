// Reads a picture file for an element: the program's directory joined with
// a relative asset path, read from disk at once and drawn opaque.
#pragma once

#include <QImage>
#include <string>

namespace orbalon::ui {

// Throws media::PictureError (naming the path as the game formed it) when
// the file cannot be read as a picture.
QImage LoadPicture(const std::string& programDir, const std::string& relativePath);

}  // namespace orbalon::ui
