// The user's player: the pointer sets its target, Timer1 walks it there,
// the left button fires.
#include "orbalon.h"

namespace orbalon {

void Orbalon::StoreTarget(float x, float y) {
  if (x < 15) x = 15;
  if (x > 400 - 15) x = 400 - 15;
  if (y < 15) y = 15;
  if (y > 300 - 15) y = 300 - 15;
  s_.TargetX = x;
  s_.TargetY = y;
}

void Orbalon::field_MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
  StoreTarget(X, Y);
}

void Orbalon::Player2_MouseMove(int /*Button*/, int /*Shift*/, float X, float Y) {
  p_.SetTag(Element::Player2, "");
  StoreTarget(static_cast<float>(p_.Left(Element::Player2) + X),
              static_cast<float>(p_.Top(Element::Player2) + Y));
}

void Orbalon::PressFire(int Button) {
  if (Button == 1 && RoundInPlay(s_)) Player2Shoot();
}

void Orbalon::field_MouseDown(int Button, int /*Shift*/, float /*X*/, float /*Y*/) {
  PressFire(Button);
}

void Orbalon::Player2_MouseDown(int Button, int /*Shift*/, float /*X*/, float /*Y*/) {
  PressFire(Button);
}

void Orbalon::Timer1_Timer() {
  // Between rounds, the commonest case, the tick ends at the first look.
  if (!RoundInPlay(s_)) return;
  if (s_.TargetX == s_.LastTargetX && s_.TargetY == s_.LastTargetY &&
      SameCell({s_.Player2X, s_.Player2Y}, {s_.TargetX, s_.TargetY})) {
    return;
  }
  s_.LastTargetX = s_.TargetX;
  s_.LastTargetY = s_.TargetY;
  // A target level with the player gives the plain compass direction; one
  // on the player's very spot gives none, and the facing stays.
  if (const auto dir = Bearing({s_.Player2X, s_.Player2Y}, {s_.TargetX, s_.TargetY})) {
    s_.Player2Dir = *dir;
  }
  s_.Player2Frame = s_.Player2Frame != 1 ? 1 : 2;
  const double step = 15 * s_.PlayerSpeed;
  s_.Player2X = PolarX(s_.Player2X, s_.Player2Y, s_.Player2Dir, step);
  s_.Player2Y = PolarY(s_.Player2X, s_.Player2Y, s_.Player2Dir, step);
  AnimatePlayers();
}

}  // namespace orbalon
