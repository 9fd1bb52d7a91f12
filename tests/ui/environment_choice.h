// Checks one of the choices the game makes in the environment before Qt
// starts (a variable that Qt reads when the application object is made):
// unset, the variable is set to the game's choice; set to anything, even
// to nothing, it is the user's and stays as it was. The variable is put
// back as the test found it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace orbalon::ui {

inline void ExpectChosenUnlessSet(const char* name, void (*choose)(), const QByteArray& chosen) {
  const std::optional<QByteArray> before =
      qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
  struct Case {
    std::optional<QByteArray> given;
    QByteArray expected;
  };
  const Case cases[] = {
      {std::nullopt, chosen},
      {QByteArray("0"), "0"},  // the user's own choice: kept
      {QByteArray(""), ""},    // set but empty is still the user's
      {QByteArray("1"), "1"},
  };
  for (const Case& c : cases) {
    if (c.given) qputenv(name, *c.given);
    else qunsetenv(name);
    choose();
    EXPECT_TRUE(qEnvironmentVariableIsSet(name)) << name << " given " << (c.given ? c.given->constData() : "(unset)");
    EXPECT_EQ(qgetenv(name), c.expected) << name << " given " << (c.given ? c.given->constData() : "(unset)");
  }
  if (before) qputenv(name, *before);
  else qunsetenv(name);
}

}  // namespace orbalon::ui
