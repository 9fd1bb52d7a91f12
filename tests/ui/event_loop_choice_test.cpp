#include "ui/event_loop_choice.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace orbalon::ui {
namespace {

// Puts the variable back as the test found it.
class EventLoopVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsSet(kName)) before_ = qgetenv(kName);
  }
  void TearDown() override {
    if (before_) qputenv(kName, *before_);
    else qunsetenv(kName);
  }
  static constexpr const char* kName = "QT_NO_GLIB";
  std::optional<QByteArray> before_;
};

TEST_F(EventLoopVariable, UnsetBecomesQtsOwnAndAChoiceAlreadyMadeStays) {
  struct Case {
    std::optional<QByteArray> given;
    QByteArray expected;
  };
  const Case cases[] = {
      {std::nullopt, "1"},
      {QByteArray("0"), "0"},  // whatever the user wrote is the user's
      {QByteArray(""), ""},
      {QByteArray("1"), "1"},
  };
  for (const Case& c : cases) {
    if (c.given) qputenv(kName, *c.given);
    else qunsetenv(kName);
    UseQtsOwnEventLoop();
    EXPECT_TRUE(qEnvironmentVariableIsSet(kName)) << (c.given ? c.given->constData() : "(unset)");
    EXPECT_EQ(qgetenv(kName), c.expected) << (c.given ? c.given->constData() : "(unset)");
  }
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
