/*
 * Builds relative asset paths from a player number, a direction and a frame or sphere target.
 * Player 1 gets the red stem and any other number the blue one, and the three directional names
 * share one index, so standing, walking and firing pictures turn in step.
 */
#include "pictures.h"

#include <cstdio>

#include "numeric.h"

namespace orbalon {

namespace {
std::string Stem(int player) {
  return player == 1 ? "\\data\\playred" : "\\data\\playblue";
}
}  // namespace

// The direction is rounded to a whole degree before the division truncates: 95.7 becomes 96 and
// gives "016", while 359.6 becomes 360 and gives "060", not "000".
std::string PictureIndex(double direction) {
  char text[32];
  std::snprintf(text, sizeof text, "%03lld", IntDivide(direction, 6));
  return text;
}

std::string StandingPicture(int player, double direction) {
  return Stem(player) + PictureIndex(direction) + ".bmp";
}

std::string WalkingPicture(int player, int frame, double direction) {
  return Stem(player) + std::to_string(frame) + "-" + PictureIndex(direction) + ".bmp";
}

std::string FiringPicture(int player, double direction) {
  return Stem(player) + "-s" + PictureIndex(direction) + ".bmp";
}

std::string NeutralPicture(int player) {
  return player == 1 ? "\\data\\OrbalonPlayer1.bmp" : "\\data\\OrbalonPlayer2.bmp";
}

std::string SpherePicture(int target) {
  return "\\Data\\OrbalonSphere" + std::to_string(target) + ".bmp";
}

}  // namespace orbalon
