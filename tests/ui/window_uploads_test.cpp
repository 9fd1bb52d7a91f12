#include "ui/window_uploads.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace orbalon::ui {
namespace {

// Puts the variable back as the test found it.
class SharedImageVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsSet(kName)) before_ = qgetenv(kName);
  }
  void TearDown() override {
    if (before_) qputenv(kName, *before_);
    else qunsetenv(kName);
  }
  static constexpr const char* kName = "QT_XCB_NO_MITSHM";
  std::optional<QByteArray> before_;
};

TEST_F(SharedImageVariable, UnsetBecomesOffAndAChoiceAlreadyMadeStays) {
  struct Case {
    std::optional<QByteArray> given;
    QByteArray expected;
  };
  const Case cases[] = {
      {std::nullopt, "1"},
      {QByteArray("0"), "0"},  // shared images asked for: kept
      {QByteArray(""), ""},    // set but empty is still the user's
      {QByteArray("1"), "1"},
  };
  for (const Case& c : cases) {
    if (c.given) qputenv(kName, *c.given);
    else qunsetenv(kName);
    SendRepaintsOverTheConnection();
    EXPECT_TRUE(qEnvironmentVariableIsSet(kName)) << (c.given ? c.given->constData() : "(unset)");
    EXPECT_EQ(qgetenv(kName), c.expected) << (c.given ? c.given->constData() : "(unset)");
  }
}

}  // namespace
}  // namespace orbalon::ui
