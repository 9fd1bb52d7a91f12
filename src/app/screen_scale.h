// The screen scale a user may give Qt in QT_SCALE_FACTOR, checked before
// Qt reads it. Qt takes any number it can parse: at 0, at infinity or NaN
// it opens no window and the program runs on unseen; below 0 its window
// has no size and the first click crashes it; far above any screen's scale
// it asks for a window larger than any screen. The game refuses such a
// scale plainly instead, before any window.
#pragma once

#include <optional>
#include <string>

namespace orbalon::app {

// The scales a screen can have for this window: from half size up to the
// largest at which it still fits a screen of 8K.
inline constexpr double kSmallestScreenScale = 0.5;
inline constexpr double kLargestScreenScale = 8;

// The one-line message that refuses `value`, the text of QT_SCALE_FACTOR,
// or nothing when Qt may have it: a number in the range above, read as Qt
// reads it, or an empty text, which Qt takes for no scale at all.
std::optional<std::string> ScreenScaleRefusal(const std::string& value);

}  // namespace orbalon::app
