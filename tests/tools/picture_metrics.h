// Measures for comparing pictures the way a person would notice
// differences: mean colour difference, a turned copy, the hue of the
// coloured parts and the brightness of a region.
#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QRect>

namespace orbalon::test {

QImage LoadPicture(const std::string& name);
// The high-resolution rendition of a picture (null when it cannot be read).
QImage LoadRendition(const std::string& name);

// The picture at half its width and height, each pixel the mean of the
// 2 x 2 pixels it covers.
QImage HalfSize(const QImage& picture);

// Mean absolute difference over all pixels and the three colour channels,
// 0 (same) to 255.
double MeanDifference(const QImage& a, const QImage& b);

// The picture turned clockwise by `degrees` about its centre, on black,
// with smooth resampling, the same size as the original.
QImage Turned(const QImage& picture, double degrees);

// The mean hue in degrees (0..360) of the strongly coloured, lit pixels,
// or nothing when the picture has none.
std::optional<double> MarkingHue(const QImage& picture);

// Shortest distance between two hues on the colour circle, 0..180.
double HueDistance(double a, double b);

struct Brightness {
  double mean;  // 0..255
  int max;
};
Brightness BrightnessIn(const QImage& picture, const QRect& area);

}  // namespace orbalon::test
