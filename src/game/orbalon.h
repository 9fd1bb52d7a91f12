// The game: its state, its public operations and the handlers of every
// window event. It acts on the window only through Platform.
#pragma once

#include <string>

#include "element.h"
#include "game_state.h"
#include "geometry.h"
#include "platform.h"

namespace orbalon {

class Orbalon {
 public:
  explicit Orbalon(Platform& platform);
  Orbalon(const Orbalon&) = delete;
  Orbalon& operator=(const Orbalon&) = delete;

  GameState& State() { return s_; }
  const GameState& State() const { return s_; }

  // --- Public operations ---------------------------------------------------
  void Player2Shoot();            // shots.cpp
  void Player1Shoot();            // shots.cpp
  void MoveSphere(double Speed);  // sphere.cpp
  void PushSphere(double Direction);
  void ChangeSphere();
  void SetSphere(int Num);
  void SphereDirect();
  void StartGame();               // rounds.cpp
  void ResetGame();

  // --- Window events ---------------------------------------------------------
  void Form_Load();     // start-up, after the window has centred itself
  void Form_Unload();   // the window is closing
  void Form_DblClick(); // double click on the window's own background
  void Form_KeyDown(int keyCode, int shift);  // does nothing

  void GameTimer_Timer();    // game_tick.cpp
  void Timer1_Timer();       // human_player.cpp
  void PhaserMove_Timer();   // shots.cpp
  void Phaser2Move_Timer();

  // Pointer events; x and y in field units for field, relative to the
  // element's corner for Player2. Button 1 is the left button.
  void field_MouseMove(int Button, int Shift, float X, float Y);
  void field_MouseDown(int Button, int Shift, float X, float Y);
  void Player2_MouseMove(int Button, int Shift, float X, float Y);
  void Player2_MouseDown(int Button, int Shift, float X, float Y);

  void Command1_Click();  // New Round
  void Command2_Click();  // New Game

  // Configuration panel (config_panel.cpp).
  void Label7_Click();  // Ok
  void Label8_Click();  // Cancel
  // Returns the character code to let through, 0 to discard it.
  int SetSphereSpeed_KeyPress(int KeyAscii);
  // Any of the four boxes lost the focus.
  void SetBox_LostFocus(Element box);

  // --- Steps used by the handlers ------------------------------------------
  void GameOver();         // rounds.cpp
  void Player1React();     // opponent.cpp
  void Player1Face();
  void AnimatePlayers();   // sprites.cpp
  void Wait(double milliseconds);  // shots.cpp
  void OpenConfiguration();
  // Turns the shooter's sprite in 3-degree steps from its facing to the shot
  // direction, one picture and one pass of the event pump per step.
  void TurnAnimation(int player, double facing, double shotDirection);

 private:
  // The full path of an asset: the program's directory and a relative path.
  std::string AssetPath(const std::string& relativePath) const;
  void PlayWave(const std::string& relativePath, WaveMode mode);
  void StartMusic(const std::string& relativePath);
  void StoreTarget(float x, float y);
  void PressFire(int Button);
  // Fires the shot of player 1 (the computer) or 2 (the user).
  void Launch(int shooter);
  // One flight step of the shot of player 1 (the computer) or 2 (the user).
  void FlyShot(int shooter);

  Platform& p_;
  GameState s_;
  double stepDir_ = -1;      // the computer's travel in the current game tick
  bool inGameTick_ = false;  // game ticks are never nested
};

}  // namespace orbalon
