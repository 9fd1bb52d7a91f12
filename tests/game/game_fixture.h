// A game on the fake window, loaded as at start-up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "game/orbalon.h"

namespace orbalon::testing {

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    fake.Attach(game);
    fake.waveLength["start.wav"] = 1500;
    game.Form_Load();
    fake.ClearLog();
  }

  // New Game clicked now, handled to its end (the first tick is then due
  // 500 ms later). `target` chooses whom the sphere chases first.
  void NewGame(int target = 1) {
    fake.randoms.push_front(target == 1 ? 0.25 : 0.75);
    game.Command2_Click();
  }

  // Places the actors directly, for tests of a single rule.
  void Place(double p1x, double p1y, double p2x, double p2y, double sx, double sy) {
    s.Player1X = p1x, s.Player1Y = p1y;
    s.Player2X = p2x, s.Player2Y = p2y;
    s.SphereX = sx, s.SphereY = sy;
  }

  // Player 2 at (x, y) with a target (tx, ty) it has not seen yet, so the
  // next Timer1 tick walks it.
  void Walk(double x, double y, float tx, float ty) {
    s.Player2X = x;
    s.Player2Y = y;
    s.TargetX = tx;
    s.TargetY = ty;
    s.LastTargetX = tx + 1000;
    s.LastTargetY = ty;
  }
  bool InTargetCell() const {
    return SameCell({s.Player2X, s.Player2Y}, {s.TargetX, s.TargetY});
  }

  // The logged lines starting with `prefix`, in order.
  std::vector<std::string> Logged(const std::string& prefix) const {
    return fake.Logged(prefix);
  }
  // How often exactly this line was logged.
  long Count(const std::string& line) const {
    return std::count(fake.log.begin(), fake.log.end(), line);
  }
  // The position of the first log line equal to `line`, or -1.
  long IndexOf(const std::string& line) const {
    auto it = std::find(fake.log.begin(), fake.log.end(), line);
    return it == fake.log.end() ? -1 : static_cast<long>(it - fake.log.begin());
  }
  std::string Wave(const std::string& name, bool sync = false) const {
    return "Wave /opt/orbalon\\data\\" + name + (sync ? " sync" : " async");
  }

  FakePlatform fake;
  Orbalon game{fake};
  GameState& s = game.State();
};

}  // namespace orbalon::testing
