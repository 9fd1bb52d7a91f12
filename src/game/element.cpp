/*
 * Maps each element to its name through a single switch, with no table that would have to follow
 * the order of the enumeration.
 */
#include "element.h"

namespace orbalon {

// The views point to string literals, so they stay valid for the whole run and callers need not
// copy them.
std::string_view ElementName(Element element) {
  // There is no default case on purpose to keep: without it, compilers that check switches over
  // enumerations can warn when a new element has no name here.
  switch (element) {
    case Element::Orbalon: return "Orbalon";
    case Element::Configure: return "Configure";
    case Element::Scene: return "Scene";
    case Element::field: return "field";
    case Element::Sphere: return "Sphere";
    case Element::Player2: return "Player2";
    case Element::Player1: return "Player1";
    case Element::Phaser: return "Phaser";
    case Element::Phaser2: return "Phaser2";
    case Element::Command1: return "Command1";
    case Element::Command2: return "Command2";
    case Element::GameRounds: return "GameRounds";
    case Element::Message: return "Message";
    case Element::Player1Score: return "Player1Score";
    case Element::Label1: return "Label1";
    case Element::Player2Score: return "Player2Score";
    case Element::Label2: return "Label2";
    case Element::Label3: return "Label3";
    case Element::Label6: return "Label6";
    case Element::Label4: return "Label4";
    case Element::Label5: return "Label5";
    case Element::SetSphereSpeed: return "SetSphereSpeed";
    case Element::SetPlayer: return "SetPlayer";
    case Element::SetOpponent: return "SetOpponent";
    case Element::SetFrequency: return "SetFrequency";
    case Element::Label9: return "Label9";
    case Element::Label10: return "Label10";
    case Element::Label11: return "Label11";
    case Element::Label12: return "Label12";
    case Element::Label7: return "Label7";
    case Element::Label8: return "Label8";
    case Element::Timer1: return "Timer1";
    case Element::PhaserMove: return "PhaserMove";
    case Element::Phaser2Move: return "Phaser2Move";
    case Element::GameTimer: return "GameTimer";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "?";
}

}  // namespace orbalon
