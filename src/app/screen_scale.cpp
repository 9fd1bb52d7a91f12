#include "screen_scale.h"

#include <QByteArray>
#include <cmath>

namespace orbalon::app {

std::optional<std::string> ScreenScaleRefusal(const std::string& value) {
  if (value.empty()) return std::nullopt;
  // Read as Qt reads it: blanks around it allowed, "1.5" in every locale.
  bool isNumber = false;
  const double scale = QByteArray::fromStdString(value).toDouble(&isNumber);
  if (isNumber && std::isfinite(scale) && scale >= kSmallestScreenScale &&
      scale <= kLargestScreenScale)
    return std::nullopt;
  // One line, whatever the variable holds.
  std::string shown = value;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "Orbalon cannot show its window at the screen scale QT_SCALE_FACTOR=\"" + shown +
         "\": give a number from 0.5 to 8, such as 1.5 or 2, or leave it unset.";
}

}  // namespace orbalon::app
