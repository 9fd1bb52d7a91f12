/*
 * Hands the variable's name, the function that sets it and the expected "1" to a shared check.
 */
#include "ui/window_uploads.h"

#include <gtest/gtest.h>

#include "environment_choice.h"

namespace orbalon::ui {
namespace {

TEST(SharedImageVariable, UnsetBecomesOffAndAChoiceAlreadyMadeStays) {
  ExpectChosenUnlessSet("QT_XCB_NO_MITSHM", SendRepaintsOverTheConnection, "1");
}

}  // namespace
}  // namespace orbalon::ui
