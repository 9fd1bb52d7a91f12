// Opens the real window in one of the game's moments and holds it there,
// for looking at it on a display: "title", "round" (a round in play with
// both shots in flight, held still), "panel", or one of the results
// "winner1", "winner2", "draw". Not run by the tests.
#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "ui/orbalon_window.h"

using orbalon::Element;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string moment = argc > 1 ? argv[1] : "title";
  orbalon::ui::OrbalonWindow window;
  orbalon::Orbalon& game = window.Game();
  orbalon::GameState& s = game.State();
  window.show();

  QTimer::singleShot(300, &window, [&] {
    if (moment == "panel") {
      game.Form_DblClick();
    } else if (moment == "round") {
      game.Command2_Click();
      window.SetInterval(Element::GameTimer, 0);
      // Both players fire; each shot is held still once it has flown a
      // few steps.
      game.Player2Shoot();
      game.Player1Shoot();
      QTimer::singleShot(75, &window, [&] {
        window.SetInterval(Element::PhaserMove, 0);
        window.SetInterval(Element::Phaser2Move, 0);
        window.SetInterval(Element::Timer1, 0);
      });
    } else if (moment == "winner1" || moment == "winner2" || moment == "draw") {
      game.Command2_Click();
      window.SetInterval(Element::GameTimer, 0);
      s.RoundNo = 10;
      s.Score1 = moment == "winner1" ? 7 : moment == "winner2" ? 2 : 5;
      s.Score2 = static_cast<orbalon::Count>(10 - s.Score1);
      window.SetCaption(Element::Player1Score, std::to_string(s.Score1));
      window.SetCaption(Element::Player2Score, std::to_string(s.Score2));
      s.RoundOver = orbalon::kTrue;
      s.Running = orbalon::kFalse;
      game.GameOver();
    }
  });
  return QApplication::exec();
}
