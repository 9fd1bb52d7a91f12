// The named elements of the game window. The rules address the window only
// through these names (see platform.h); the window maps each to a widget or
// a timer.
#pragma once

#include <string_view>

namespace orbalon {

enum class Element {
  // The window itself; its picture is the background.
  Orbalon,
  // The three stacked picture areas, top of the stack first.
  Configure,
  Scene,
  field,
  // The images inside field, top of the stack first.
  Sphere,
  Player2,
  Player1,
  Phaser,
  Phaser2,
  // The bottom row of labels.
  Command1,
  Command2,
  GameRounds,
  Message,
  Player1Score,
  Label1,
  Player2Score,
  // The configuration panel.
  Label2,
  Label3,
  Label6,
  Label4,
  Label5,
  SetSphereSpeed,
  SetPlayer,
  SetOpponent,
  SetFrequency,
  Label9,
  Label10,
  Label11,
  Label12,
  Label7,
  Label8,
  // The four interval timers.
  Timer1,
  PhaserMove,
  Phaser2Move,
  GameTimer,
};

// The element's name as the game calls it ("Player2", "GameTimer", ...).
std::string_view ElementName(Element element);

}  // namespace orbalon
