// Games and rounds: New Game, New Round, the round start and the game's end.
#include <string>

#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

// Leaving RoundNo at 0 is what makes the next StartGame play the start sound and number its round
// 1.
void Orbalon::ResetGame() {
  s_.RoundNo = 0;
  s_.Score1 = 0;
  s_.Score2 = 0;
  p_.SetCaption(Element::Player1Score, "0");
  p_.SetCaption(Element::Player2Score, "0");
  p_.SetCaption(Element::GameRounds, "    ");
}

// Sets up one round; scores are left alone, so they carry over from round to round.
void Orbalon::StartGame() {
  s_.Player1X = 200;
  s_.Player1Y = 50;
  s_.Player2X = 200;
  s_.Player2Y = 250;
  s_.SphereX = 205;
  s_.SphereY = 155;
  // Each player's sprite sits 5 left of and above its position: 200, 50 gives 195, 45.
  p_.Move(Element::Player1, 195, 45);
  p_.Move(Element::Player2, 195, 245);
  p_.SetPicture(Element::Player1, NeutralPicture(1));
  p_.SetPicture(Element::Player2, NeutralPicture(2));
  p_.SetVisible(Element::Sphere, false);
  p_.SetCaption(Element::Message, "Preparing ...");
  // Must come before the increment below, since only the first round of a game still sees 0 here.
  if (s_.RoundNo == 0) PlayWave(asset::kStart, WaveMode::Synchronous);
  p_.Move(Element::Sphere, (10 + s_.SphereX) - 10, (10 + s_.SphereY) - 10);
  s_.RoundNo = static_cast<Count>(s_.RoundNo + 1);
  p_.SetCaption(Element::GameRounds, s_.RoundNo < 10
                                         ? "Round " + std::to_string(s_.RoundNo)
                                         : std::string("Final Round"));
  p_.SetCaption(Element::Message, "Game is running");
  s_.RoundOver = kFalse;
  s_.Running = kTrue;
  // Needs the coordinates set above, because SetSphere aims at the chosen player from them; it
  // also shows the sphere again. A draw of exactly 0.5 picks player 2.
  SetSphere(p_.Random() < 0.5 ? 1 : 2);
  p_.SetInterval(Element::GameTimer, 500);
}

void Orbalon::Command2_Click() {
  if (p_.IsVisible(Element::Configure)) return;
  // Bitwise, so the result is 0 only when RoundOver is 0 and Running has all its bits set.
  if ((s_.RoundOver | ~s_.Running) == 0) return;  // a round is in play
  p_.SetPicture(Element::Player1, NeutralPicture(1));
  p_.SetPicture(Element::Player2, NeutralPicture(2));
  p_.SetVisible(Element::Sphere, false);
  p_.SetVisible(Element::Scene, false);
  p_.PumpEvents();
  PlayWave(asset::kInputOk, WaveMode::Asynchronous);
  StartMusic(asset::kMusic);
  ResetGame();
  StartGame();
}

void Orbalon::Command1_Click() {
  if (p_.IsVisible(Element::Configure)) return;
  // Accepts rounds 1 to 9 once they are over; after round 10, only ResetGame makes further rounds
  // possible.
  if (!(s_.RoundNo != 0 && s_.RoundNo < 10 && s_.RoundOver == kTrue)) return;
  PlayWave(asset::kInputOk, WaveMode::Asynchronous);
  StartGame();
}

// Score1 is the computer's and Score2 the human's. The three comparisons exclude each other, so
// exactly one result is shown.
void Orbalon::GameOver() {
  p_.ExecuteMci("stop music");
  p_.ExecuteMci("close music");
  if (s_.Score1 > s_.Score2) {
    p_.SetCaption(Element::GameRounds, "");
    p_.SetCaption(Element::Message, "Winner Computer");
    p_.SetPicture(Element::Scene, asset::kWinner1);
    p_.SetVisible(Element::Scene, true);
  }
  if (s_.Score2 > s_.Score1) {
    p_.SetCaption(Element::GameRounds, "");
    p_.SetCaption(Element::Message, "Winner Player");
    p_.SetPicture(Element::Scene, asset::kWinner2);
    p_.SetVisible(Element::Scene, true);
    // The game music was closed above, so the other two results stay without music.
    StartMusic(asset::kVictory);
  }
  if (s_.Score1 == s_.Score2) {
    p_.SetCaption(Element::GameRounds, "");
    p_.SetCaption(Element::Message, "Game Drawn");
    p_.SetPicture(Element::Scene, asset::kNoWinner);
    p_.SetVisible(Element::Scene, true);
  }
}

}  // namespace orbalon
