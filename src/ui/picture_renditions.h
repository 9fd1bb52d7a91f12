// The pictures' high-resolution renditions, for screens with more than one
// device pixel per unit of the game (a desktop scaled by 1.5 or 2). Each
// picture of "\data\" has its rendition under the same name in "\data@2x\"
// beside it, drawn from the same art at twice the size. A rendition only
// sharpens what is shown: layout, positions and sizes come from the picture
// itself, and a rendition that is missing or cannot be read is passed over
// in silence, the picture being shown as it is.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <string>

namespace orbalon::ui {

// How many rendition pixels there are to a picture's pixel.
inline constexpr int kRenditionScale = 2;

// The relative path of a picture's rendition: the first directory of the
// path gets "@2x" ("\data\playblue030.bmp" gives "\data@2x\playblue030.bmp",
// "\Data\OrbalonSphere1.bmp" gives "\Data@2x\OrbalonSphere1.bmp", which the
// case-blind lookup finds in "data@2x"). Empty for a path without a
// directory.
std::string RenditionPath(const std::string& relativePath);

// True when a device with this many pixels per unit shows renditions.
inline bool ShowsRenditions(double devicePixelRatio) { return devicePixelRatio > 1.0; }

// The rendition of `picture`, the picture read from `relativePath` under
// `programDir`: a picture of exactly kRenditionScale times its size. A null
// image when there is none to use: the file is missing, cannot be read, is
// cut short or has another size. Never throws.
QImage LoadRendition(const std::string& programDir, const std::string& relativePath,
                     const QImage& picture);

// Draws `picture` with its top-left corner at `at`, at its own size in the
// painter's units. On a device with more than one pixel per unit a given
// `rendition` is drawn in its place, into the same rectangle; smoothly
// resampled when the device's pixels do not match the rendition's.
void DrawPicture(QPainter& painter, QPointF at, const QImage& picture, const QImage& rendition);

}  // namespace orbalon::ui
