// Repaints while the game pumps events: held back within the gap, never lost.
#include "ui/repaint_pacer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <vector>

namespace orbalon::ui {
namespace {

// A window that records the colour of each of its repaints.
class ColourWindow : public QWidget {
 public:
  ColourWindow() { resize(60, 40); }
  void Show(QRgb colour) {
    colour_ = colour;
    update();
  }
  std::vector<QRgb> painted;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgb(colour_));
    painted.push_back(colour_);
  }

 private:
  QRgb colour_ = 0xFF000000;
};

class RepaintPacerTest : public ::testing::Test {
 protected:
  void Open(int gapMs) {
    pacer_ = new RepaintPacer(&window_, gapMs);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    QTest::qWait(20);
    window_.painted.clear();
  }
  // Shows `colour` and handles what is pending, as one step of the game's
  // turn does.
  void Step(QRgb colour) {
    window_.Show(colour);
    QCoreApplication::processEvents();
  }

  ColourWindow window_;
  RepaintPacer* pacer_ = nullptr;
};

TEST_F(RepaintPacerTest, OutsideAPumpEveryRepaintGoesThrough) {
  Open(60000);
  for (QRgb colour : {0xFF100000u, 0xFF200000u, 0xFF300000u}) Step(colour);
  EXPECT_EQ(window_.painted, (std::vector<QRgb>{0xFF100000u, 0xFF200000u, 0xFF300000u}));
  EXPECT_EQ(pacer_->Held(), 0);
}

TEST_F(RepaintPacerTest, WhilePumpingARepaintWithinTheGapWaitsAndShowsTheLatest) {
  Open(1000);
  Step(0xFF000010);  // outside the pump, as a timer tick's repaint
  ASSERT_EQ(window_.painted, std::vector<QRgb>{0xFF000010});
  {
    const RepaintPacer::Pumping pumping(*pacer_);
    Step(0xFF000020);
    Step(0xFF000030);
    EXPECT_EQ(window_.painted.size(), 1u) << "a repaint within the gap was done at once";
    EXPECT_EQ(pacer_->Held(), 1);
  }
  // Once the gap has passed, one repaint shows what the window shows then.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_.painted.size() > 1; }, 10000));
  QTest::qWait(50);
  EXPECT_EQ(window_.painted, (std::vector<QRgb>{0xFF000010, 0xFF000030}));
}

TEST_F(RepaintPacerTest, ALongPumpStillRepaintsAboutOncePerGap) {
  constexpr int kGap = 25;
  Open(kGap);
  QElapsedTimer clock;
  clock.start();
  {
    const RepaintPacer::Pumping pumping(*pacer_);
    for (QRgb colour = 0xFF000000; clock.elapsed() < 400; ++colour) Step(colour);
  }
  const qint64 elapsed = clock.elapsed();
  EXPECT_GE(window_.painted.size(), 2u) << "the window was not repainted while the pump ran";
  EXPECT_LE(window_.painted.size(), static_cast<std::size_t>(elapsed / kGap + 2));
}

}  // namespace
}  // namespace orbalon::ui
