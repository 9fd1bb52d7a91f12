// Checks one of the choices the game makes in the environment before Qt
// starts (a variable that Qt reads when the application object is made):
// unset, the variable is set to the game's choice; set to anything, even
// to nothing, it is the user's and stays as it was. The variable is put
// back as the test found it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace orbalon::ui {

// The variable's value, or nullopt while it is unset.
inline std::optional<QByteArray> VariableIfSet(const char* name) {
  return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

// Puts the variable back, set or unset, as it was when this was made.
class KeptVariable {
 public:
  explicit KeptVariable(const char* name) : name_(name), value_(VariableIfSet(name)) {}
  ~KeptVariable() {
    if (value_) qputenv(name_, *value_);
    else qunsetenv(name_);
  }
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> value_;
};

inline void ExpectChosenUnlessSet(const char* name, const std::function<void()>& choose,
                                  const QByteArray& chosen) {
  const KeptVariable kept(name);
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
}

}  // namespace orbalon::ui
