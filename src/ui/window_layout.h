// The window's layout as it was drawn: places and sizes in twips (12 twips
// to a pixel), colours and font sizes in points for 120 dots per inch.
#pragma once

#include <QFont>
#include <QRect>
#include <QRgb>
#include <span>

#include "game/element.h"

namespace orbalon::ui {

inline constexpr int kTwipsPerPixel = 12;

constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// A rectangle given in twips, in pixels.
struct TwipsRect {
  int left, top, width, height;
  QRect Pixels() const {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
  }
};

inline constexpr int kClientWidth = 520;   // 6240 twips
inline constexpr int kClientHeight = 456;  // 5472 twips
inline constexpr TwipsRect kPictureAreaRect{588, 372, 5040, 3900};

// The display font at a size in points, for the layout's 120 dots per inch
// (a point is 5/3 of a pixel); regular text has weight 500, bold 800.
QFont LayoutFont(double points, bool bold = false);

struct LabelLayout {
  Element element;
  TwipsRect rect;
  const char* caption;
  QRgb colour;
  double points;
  bool bold;
  bool centred;
  bool hand;      // the hand pointer shows over it
  bool autoSize;  // sizes itself to its caption
};

struct ImageLayout {
  Element element;
  TwipsRect rect;
  bool visible;
  bool stretch;
};

struct TextBoxLayout {
  Element element;
  TwipsRect rect;
};

// In the window, below the picture areas.
std::span<const LabelLayout> BottomRowLabels();
// In the configuration panel.
std::span<const LabelLayout> PanelLabels();
std::span<const TextBoxLayout> PanelTextBoxes();
// Inside field, from the top of the stacking order down.
std::span<const ImageLayout> FieldImages();

// The pale green of the label buttons and the pale peach of the scores.
inline constexpr QRgb kButtonGreen = 0xFFC0FFC0;
inline constexpr QRgb kScorePeach = 0xFFFFE0C0;
inline constexpr QRgb kTextBoxColour = kScorePeach;
inline constexpr double kTextBoxPoints = 12;

}  // namespace orbalon::ui
