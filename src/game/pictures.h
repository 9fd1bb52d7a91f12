// Names of the asset files: the players' pictures by direction and frame,
// the sphere's by target, and the other pictures, sounds and music. Every
// name is a relative path to be joined to the program's directory.
#pragma once

#include <string>

namespace orbalon {

// direction \ 6, written with at least three digits: "000" to "060".
std::string PictureIndex(double direction);
// player: 1 is the computer (red), 2 the user (blue).
std::string StandingPicture(int player, double direction);
std::string WalkingPicture(int player, int frame, double direction);
std::string FiringPicture(int player, double direction);
std::string NeutralPicture(int player);
std::string SpherePicture(int target);

namespace asset {
inline constexpr const char* kPlayfield = "\\data\\playfield.bmp";
inline constexpr const char* kTitle = "\\data\\title.bmp";
inline constexpr const char* kWinner1 = "\\data\\winner1.bmp";
inline constexpr const char* kWinner2 = "\\data\\winner2.bmp";
inline constexpr const char* kNoWinner = "\\data\\nowinner.bmp";
inline constexpr const char* kInputOk = "\\data\\inputok.wav";
inline constexpr const char* kStart = "\\data\\start.wav";
inline constexpr const char* kPhaser = "\\data\\phaser.wav";
inline constexpr const char* kHolo1 = "\\data\\holoorbalon1.wav";
inline constexpr const char* kHolo2 = "\\data\\holoorbalon2.wav";
inline constexpr const char* kHolo3 = "\\data\\holoorbalon3.wav";
inline constexpr const char* kMusic = "\\data\\music.mid";
inline constexpr const char* kVictory = "\\data\\victory.mid";
}  // namespace asset

}  // namespace orbalon
