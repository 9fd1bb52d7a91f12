#include "ui/event_loop_choice.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>

#include "environment_choice.h"

namespace orbalon::ui {
namespace {

TEST(EventLoopVariable, UnsetBecomesQtsOwnAndAChoiceAlreadyMadeStays) {
  ExpectChosenUnlessSet("QT_NO_GLIB", UseQtsOwnEventLoop, "1");
}

// The test program makes its application object after the same call as the
// game: Qt took the hint, and the loop the tests run on is Qt's own.
TEST(EventLoop, TheApplicationRunsOnQtsOwnLoop) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_FALSE(dispatcher->inherits("QEventDispatcherGlib")) << dispatcher->metaObject()->className();
}

}  // namespace
}  // namespace orbalon::ui
