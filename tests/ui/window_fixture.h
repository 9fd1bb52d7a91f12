// The real game window on the offscreen platform, with a record of what it
// did, a data directory of small pictures, and pointer and key input sent
// through the window system the way a user's input arrives.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPoint>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ui/orbalon_window.h"

namespace orbalon::ui::test {

// A data directory with every picture the game can ask for (each a flat
// colour), made once per test program; and one without any file.
const std::string& AssetDir();
const std::string& EmptyDir();

// The colours of the flat test pictures.
inline constexpr QRgb kPlayfieldColour = 0xFF203048;
inline constexpr QRgb kTitleColour = 0xFF905020;

// The window, recording the operations that took effect.
class RecordingWindow : public OrbalonWindow {
 public:
  using OrbalonWindow::OrbalonWindow;

  std::vector<std::string> pictures;  // relative paths, in order
  std::vector<std::string> waves;     // full paths
  std::vector<std::string> commands;  // media-control commands
  int beeps = 0;

  void SetPicture(Element element, const std::string& relativePath) override;
  void PlayWave(const std::string& path, WaveMode mode) override;
  std::string SendMci(const std::string& command) override;
  void Beep() override;
};

class WindowTest : public ::testing::Test {
 protected:
  void TearDown() override { window_.reset(); }

  // Creates the window on `programDir`, shows it and waits until it is
  // active.
  void Open(const std::string& programDir = AssetDir());

  RecordingWindow& W() { return *window_; }
  GameState& S() { return window_->Game().State(); }
  QWidget* Widget(Element element) { return window_->Widget(element); }
  QString Caption(Element label);

  // A point of an element in window coordinates: its centre, or `offset`
  // from its top-left corner.
  QPoint At(Element element) const;
  QPoint At(Element element, QPoint offset) const;
  // A point of the field in window coordinates.
  QPoint FieldPoint(int x, int y) const;

  void MoveTo(QPoint where);
  void Press(QPoint where, Qt::MouseButton button = Qt::LeftButton);
  void Release(QPoint where, Qt::MouseButton button = Qt::LeftButton);
  void Click(QPoint where, Qt::MouseButton button = Qt::LeftButton);
  void DoubleClick(QPoint where);
  void Click(Element element) { Click(At(element)); }

  // New Game, and a round in play that no game tick can decide while the
  // test looks at it.
  void StartHeldRound();

  std::unique_ptr<RecordingWindow> window_;
};

// True when `paths` holds `path`.
bool Contains(const std::vector<std::string>& paths, const std::string& path);

}  // namespace orbalon::ui::test

namespace orbalon {
// Names elements in test output.
inline void PrintTo(Element element, std::ostream* os) { *os << ElementName(element); }
}  // namespace orbalon
