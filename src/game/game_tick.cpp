// The game tick: every 50 ms while a round is undecided. It is the only
// place where a round is decided.
#include <string>

#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

void Orbalon::GameTimer_Timer() {
  // A tick that comes due while the computer's shot launch pumps events is
  // dropped rather than run inside the interrupted one; the interrupted
  // tick re-arms the timer when it ends.
  if (inGameTick_) return;
  inGameTick_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inGameTick_};

  stepDir_ = -1;

  const bool reacts =
      s_.SphereTarget == 1 ||
      (s_.SphereTarget == 2 &&
       Distance(s_.SphereX, s_.SphereY, s_.Player1X, s_.Player1Y) < 100);
  double d;
  if (reacts) {
    Player1React();
    d = Distance(s_.SphereX, s_.SphereY, s_.Player1X, s_.Player1Y);
  } else {
    d = Distance(s_.SphereX, s_.SphereY, s_.Player2X, s_.Player2Y);
  }

  if (stepDir_ == -1) Player1Face();

  // With the sphere standing exactly on the player the speed is measured
  // to, the step has no value: the sphere does not fly in this tick.
  if (d != 0) MoveSphere((25 / (d / 100)) * s_.SphereSpeed);

  if (s_.Player1X - 15 <= s_.SphereX && s_.SphereX <= s_.Player1X + 15 &&
      s_.Player1Y - 15 <= s_.SphereY && s_.SphereY <= s_.Player1Y + 15) {
    PlayWave(asset::kHolo3, WaveMode::Asynchronous);
    p_.SetCaption(Element::Message,
                  s_.RoundNo < 10 ? "Round To Player" : "Final Round To Player");
    s_.Score2 = static_cast<Count>(s_.Score2 + 1);
    p_.SetCaption(Element::Player2Score, std::to_string(s_.Score2));
    s_.Running = kFalse;
    s_.RoundOver = kTrue;
  }

  // Player 2's box reaches 10 units further to the right than player 1's.
  if (s_.SphereX >= s_.Player2X - 15 && s_.SphereX - 10 <= s_.Player2X + 15 &&
      s_.SphereY >= s_.Player2Y - 15 && s_.SphereY <= s_.Player2Y + 15) {
    PlayWave(asset::kHolo3, WaveMode::Asynchronous);
    p_.SetCaption(Element::Message, s_.RoundNo < 10 ? "Round To Computer"
                                                    : "Final Round To Computer");
    s_.Score1 = static_cast<Count>(s_.Score1 + 1);
    p_.SetCaption(Element::Player1Score, std::to_string(s_.Score1));
    s_.Running = kFalse;
    s_.RoundOver = kTrue;
  }

  if (s_.RoundOver == kTrue && s_.RoundNo == 10) GameOver();

  if (s_.SphereX - 10 <= 10 || s_.SphereX + 10 >= 400 || s_.SphereY - 10 <= 10 ||
      s_.SphereY + 10 >= 300) {
    SphereDirect();
  }

  p_.SetInterval(Element::GameTimer, s_.RoundOver == 0 ? 50 : 0);
}

}  // namespace orbalon
