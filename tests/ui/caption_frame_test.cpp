// The game's own caption, which the window gets where a Wayland compositor
// leaves the frame to the program: the window inside it unchanged and still
// playing, one close box and nothing else, and every way of closing it
// running the window's close handler.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <functional>
#include <ostream>

#include "ui/caption_frame.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace orbalon::ui::test {
namespace {

class CaptionFrameTest : public WindowTest {
 protected:
  void TearDown() override {
    frame_.reset();
    WindowTest::TearDown();
  }

  void OpenFramed() {
    window_ = std::make_unique<RecordingWindow>(AssetDir());
    frame_ = std::make_unique<CaptionFrame>(*window_);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  }

  QAbstractButton* CloseBoxOf() const { return frame_->Caption()->Close(); }

  std::unique_ptr<CaptionFrame> frame_;
};

TEST_F(CaptionFrameTest, HoldsTheWindowWholeBelowACaptionWithTheTitleAndACloseBoxOnly) {
  OpenFramed();
  EXPECT_EQ(frame_->windowTitle(), "Orbalon");
  EXPECT_TRUE(frame_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(W().isWindow());
  EXPECT_EQ(W().size(), QSize(kClientWidth, kClientHeight));
  const QRect caption = frame_->Caption()->geometry();
  EXPECT_GE(W().geometry().top(), caption.bottom() + 1) << "the caption covers the window";
  EXPECT_TRUE(frame_->rect().contains(W().geometry()));
  const auto buttons = frame_->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front(), CloseBoxOf());
  EXPECT_EQ(CloseBoxOf()->accessibleName(), "Close");
  EXPECT_TRUE(frame_->Caption()->rect().contains(CloseBoxOf()->geometry()));
  // Fixed: nothing to maximise or resize.
  EXPECT_EQ(frame_->minimumSize(), frame_->maximumSize());
}

TEST_F(CaptionFrameTest, TheWindowInsidePlaysAndKeepsItsFocus) {
  OpenFramed();
  EXPECT_EQ(QApplication::focusWidget(), Widget(Element::field));
  ASSERT_TRUE(W().IsVisible(Element::Scene));
  QTest::mouseClick(Widget(Element::Command2), Qt::LeftButton);
  EXPECT_FALSE(W().IsVisible(Element::Scene)) << "New Game did not start a game";
}

struct CloseCase {
  const char* name;
  std::function<void(CaptionFrame&)> close;
};
// Names the case in test output, instead of its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CaptionFrameCloseTest : public CaptionFrameTest,
                              public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CaptionFrameCloseTest, RunsTheWindowsCloseHandler) {
  OpenFramed();
  GetParam().close(*frame_);
  EXPECT_TRUE(W().Closed());
  const std::vector<std::string> sent = {"stop music", "close music"};
  EXPECT_EQ(W().commands, sent);
  EXPECT_FALSE(frame_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CaptionFrameCloseTest,
    ::testing::Values(
        // A click on the close box, as the player makes it.
        CloseCase{"CloseBox",
                  [](CaptionFrame& frame) {
                    QTest::mouseClick(frame.Caption()->Close(), Qt::LeftButton);
                  }},
        // The compositor's close (its own keys, the task switcher): Qt
        // closes the top-level window.
        CloseCase{"Desktop", [](CaptionFrame& frame) { EXPECT_TRUE(frame.close()); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orbalon::ui::test
