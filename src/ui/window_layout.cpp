/*
 * Holds the layout as constant tables and hands them out as read-only spans, so whoever builds the
 * window walks rows instead of naming elements. Positions stay in twips until a row's Pixels() is
 * called, and font sizes stay in points until LayoutFont turns them into pixels. Row order carries
 * meaning for the text boxes and images.
 */
#include "ui/window_layout.h"

#include <cmath>

namespace orbalon::ui {

QFont LayoutFont(double points, bool bold) {
  QFont font;
  // 10.2 points give 17 pixels and 13.8 give 23. Rounding matters because a product a hair below
  // 17 would otherwise be cut to 16.
  font.setPixelSize(static_cast<int>(std::lround(points * 5 / 3)));
  font.setWeight(bold ? QFont::ExtraBold : QFont::Medium);
  return font;
}

namespace {

constexpr QRgb kYellow = 0xFFFFFFC0;

// Rectangles here and below use multiples of 12, so the integer division is exact: Command1 lands
// at 16, 402 and measures 122 x 27 pixels. A left of 200 would be cut to 16.
constexpr LabelLayout kBottomRow[] = {
    {Element::Command1, {192, 4824, 1464, 324}, "New Round", kButtonGreen, 10.2, false, true, true, false},
    {Element::Command2, {192, 5136, 1464, 324}, "New Game", kButtonGreen, 10.2, false, true, true, false},
    {Element::GameRounds, {1680, 4824, 3144, 324}, "", kYellow, 10.2, false, true, false, false},
    {Element::Message, {1680, 5136, 3144, 324}, "", kYellow, 10.2, false, true, false, false},
    {Element::Player1Score, {4980, 4836, 312, 480}, "0", kScorePeach, 18, false, false, false, true},
    {Element::Label1, {5436, 4800, 60, 480}, ":", kScorePeach, 18, false, false, false, true},
    {Element::Player2Score, {5676, 4836, 312, 480}, "0", kScorePeach, 18, false, false, false, true},
};

// Each "per cent" label starts 9 pixels after its text box ends: the first box spans 244 to 299
// and its label starts at 308. Move the two together.
constexpr LabelLayout kPanel[] = {
    {Element::Label2, {48, 288, 4776, 396}, "Orbalon Configuration", kButtonGreen, 13.8, true, true, true, false},
    {Element::Label3, {180, 996, 2064, 360}, "Sphere speed", kYellow, 12, false, false, true, false},
    {Element::Label6, {180, 1608, 2184, 360}, "Player speed", kYellow, 12, false, false, true, false},
    {Element::Label4, {180, 2220, 2184, 360}, "Opponent speed", kYellow, 12, false, false, true, false},
    {Element::Label5, {180, 2820, 2064, 360}, "Fire frequency", kYellow, 12, false, false, true, false},
    {Element::Label9, {3696, 996, 1308, 360}, "per cent", kScorePeach, 12, false, false, true, false},
    {Element::Label10, {3684, 1596, 1308, 360}, "per cent", kScorePeach, 12, false, false, true, false},
    {Element::Label11, {3672, 2232, 1308, 360}, "per cent", kScorePeach, 12, false, false, true, false},
    {Element::Label12, {3660, 2832, 1308, 360}, "per cent", kScorePeach, 12, false, false, true, false},
    {Element::Label7, {816, 3468, 1464, 324}, "Ok", kButtonGreen, 10.2, false, true, true, false},
    {Element::Label8, {2592, 3468, 1464, 324}, "Cancel", kButtonGreen, 10.2, false, true, true, false},
};

// In the order of focus moves.
constexpr TextBoxLayout kTextBoxes[] = {
    {Element::SetSphereSpeed, {2928, 1008, 660, 324}},
    {Element::SetPlayer, {2916, 1608, 660, 324}},
    {Element::SetOpponent, {2904, 2244, 660, 324}},
    {Element::SetFrequency, {2892, 2844, 660, 324}},
};

// Earlier rows cover later ones, so the sphere passes over both players.
constexpr ImageLayout kImages[] = {
    {Element::Sphere, {0, 0, 240, 240}, false, false},
    {Element::Player2, {2424, 2652, 480, 480}, true, false},
    {Element::Player1, {2448, 984, 480, 480}, true, false},
    {Element::Phaser, {0, 0, 72, 72}, false, true},
    {Element::Phaser2, {0, 0, 72, 72}, false, true},
};

}  // namespace

// The spans point into static arrays, so they stay valid for the whole run and take their length
// from the table.
std::span<const LabelLayout> BottomRowLabels() { return kBottomRow; }
std::span<const LabelLayout> PanelLabels() { return kPanel; }
std::span<const TextBoxLayout> PanelTextBoxes() { return kTextBoxes; }
std::span<const ImageLayout> FieldImages() { return kImages; }

}  // namespace orbalon::ui
