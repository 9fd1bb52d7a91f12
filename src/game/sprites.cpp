// The players' sprites: walking and standing pictures after each movement
// step of Timer1.
#include "numeric.h"
#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

void Orbalon::AnimatePlayers() {
  // Player 2. Arriving in the target's cell loads the standing picture once
  // (the Tag remembers it) and leaves the sprite where the last walking
  // step put it.
  if (SameCell({s_.Player2X, s_.Player2Y}, {s_.TargetX, s_.TargetY})) {
    if (p_.Tag(Element::Player2) != "x") {
      p_.SetPicture(Element::Player2, StandingPicture(2, s_.Player2Dir));
      p_.SetTag(Element::Player2, "x");
    }
  } else {
    p_.SetTag(Element::Player2, "");
    p_.SetPicture(Element::Player2, WalkingPicture(2, s_.Player2Frame, s_.Player2Dir));
    p_.Move(Element::Player2, (10 + s_.Player2X) - 20, (10 + s_.Player2Y) - 20);
  }

  // Player 1 is placed by the game tick; here it only changes its picture.
  if (Fix(s_.Player1X) != Fix(s_.LastPlayer1X) || Fix(s_.Player1Y) != Fix(s_.LastPlayer1Y)) {
    s_.LastPlayer1X = s_.Player1X;
    s_.LastPlayer1Y = s_.Player1Y;
    s_.Player1Frame = s_.Player1Frame != 1 ? 1 : 2;
    p_.SetPicture(Element::Player1, WalkingPicture(1, s_.Player1Frame, s_.Player1Dir));
  } else {
    p_.SetPicture(Element::Player1, StandingPicture(1, s_.Player1Dir));
  }
}

void Orbalon::TurnAnimation(int player, double facing, double shotDirection) {
  // Start, end and step are fixed when the turn begins; the turn runs through
  // the numbers between facing and direction, never across 0/360.
  const double step = shotDirection > facing ? 3 : -3;
  const double end = shotDirection;
  const Element sprite = player == 1 ? Element::Player1 : Element::Player2;
  for (double i = facing; step > 0 ? i <= end : i >= end; i += step) {
    p_.SetPicture(sprite, StandingPicture(player, i));
    p_.PumpEvents();
  }
}

}  // namespace orbalon
