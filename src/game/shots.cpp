// The two shots: the launch (turn, firing pose, pause) and the flight.
#include <cstdint>

#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

void Orbalon::Launch(int shooter) {
  const bool human = shooter == 2;
  double& x = human ? s_.PhaserX : s_.Phaser2X;
  double& y = human ? s_.PhaserY : s_.Phaser2Y;
  double& dir = human ? s_.PhaserDir : s_.Phaser2Dir;
  const double facing = human ? s_.Player2Dir : s_.Player1Dir;
  const Element sprite = human ? Element::Player2 : Element::Player1;
  const Element shot = human ? Element::Phaser : Element::Phaser2;

  x = (human ? s_.Player2X : s_.Player1X) + 5;
  y = (human ? s_.Player2Y : s_.Player1Y) + 5;
  // A sphere standing exactly on the start point gives no direction: the
  // shot keeps the one it had.
  if (const auto bearing = Bearing({x, y}, {s_.SphereX, s_.SphereY})) dir = *bearing;
  TurnAnimation(shooter, facing, dir);
  // Handlers that ran during the turn may have re-aimed or moved the shot:
  // the pose and the placement read it afresh.
  p_.SetPicture(sprite, FiringPicture(shooter, dir));
  s_.Running = kFalse;
  if (human) {
    Wait(50);
  } else {
    p_.PumpEvents();
  }
  s_.Running = kTrue;
  PlayWave(asset::kPhaser, WaveMode::Asynchronous);
  const double offset = human ? 3 : 4;
  p_.Move(shot, x - offset, y - offset);
  p_.SetVisible(shot, true);
  p_.SetInterval(human ? Element::PhaserMove : Element::Phaser2Move, 50);
}

void Orbalon::Player1Shoot() { Launch(1); }

void Orbalon::Player2Shoot() { Launch(2); }

void Orbalon::Wait(double milliseconds) {
  // Elapsed time is taken as the unsigned difference of the counter, so a
  // wait that spans the counter's wrap-around still ends on time.
  const std::uint32_t start = p_.TickCount();
  for (;;) {
    const std::uint32_t elapsed = p_.TickCount() - start;
    if (elapsed >= milliseconds) return;
    p_.PumpEventsWaiting(static_cast<int>(milliseconds - elapsed));
  }
}

void Orbalon::FlyShot(int shooter) {
  const bool human = shooter == 2;
  double& x = human ? s_.PhaserX : s_.Phaser2X;
  double& y = human ? s_.PhaserY : s_.Phaser2Y;
  const double dir = human ? s_.PhaserDir : s_.Phaser2Dir;
  const Element shot = human ? Element::Phaser : Element::Phaser2;
  const Element timer = human ? Element::PhaserMove : Element::Phaser2Move;

  x = PolarX(x, y, dir, 20);
  y = PolarY(x, y, dir, 20);
  p_.Move(shot, x - 4, y - 4);
  if (SameCell({x, y}, {s_.SphereX, s_.SphereY})) {
    p_.SetVisible(shot, false);
    if (s_.SphereTarget == shooter) {
      ChangeSphere();
      PlayWave(human ? asset::kHolo1 : asset::kHolo2, WaveMode::Asynchronous);
    }
    PushSphere(dir);
    // The hidden shot flies on; its timer keeps its interval.
  } else if (x < 0 || y < 0 || x > 400 || y > 300) {
    p_.SetVisible(shot, false);
    p_.SetInterval(timer, 0);
  } else {
    p_.SetInterval(timer, 20);
  }
}

void Orbalon::PhaserMove_Timer() { FlyShot(2); }

void Orbalon::Phaser2Move_Timer() { FlyShot(1); }

}  // namespace orbalon
