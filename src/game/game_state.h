// Every variable of a game, in one record that lives as long as the window.
#pragma once

#include <cstdint>

namespace orbalon {

// Flags hold -1 for true and 0 for false and combine bitwise.
using Flag = std::int16_t;
using Count = std::int16_t;
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;

struct GameState {
  Flag RoundOver = 0;  // the current round has been decided
  Flag Running = 0;    // a round is in play and takes input
  Count RoundNo = 0;   // rounds started in this game, 0 to 10
  Count Score1 = 0;    // rounds won by the computer
  Count Score2 = 0;    // rounds won by the user
  double Player1X = 0, Player1Y = 0;  // the computer
  double Player2X = 0, Player2Y = 0;  // the user
  double PhaserX = 0, PhaserY = 0;    // the user's shot
  double Phaser2X = 0, Phaser2Y = 0;  // the computer's shot
  double SphereX = 0, SphereY = 0;
  double Player1Dir = 0;
  double Player2Dir = 0;
  double SphereDir = 0;
  int SphereTarget = 0;  // 1 chases the computer, 2 the user; 0 before play
  double PhaserDir = 0;
  double Phaser2Dir = 0;
  float TargetX = 0, TargetY = 0;  // where the user's player walks to
  int Player1Frame = 0;            // walking frames, 1 or 2 once used
  std::int16_t Player2Frame = 0;
  float LastTargetX = 0, LastTargetY = 0;
  double LastPlayer1X = 0, LastPlayer1Y = 0;
  // The settings, as factors (1 is 100 per cent).
  double SphereSpeed = 0;
  double OpponentSpeed = 0;
  double FireFrequency = 0;
  double PlayerSpeed = 0;
};

// A round is in play: Running And (Not RoundOver).
inline bool RoundInPlay(const GameState& s) {
  return (s.Running & ~s.RoundOver) != 0;
}

}  // namespace orbalon
