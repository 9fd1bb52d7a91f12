#include "ui/work_ahead.h"

#include <system_error>

namespace orbalon::ui {

WorkAhead::WorkAhead(std::function<void()> work) {
  try {
    thread_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
  }
}

WorkAhead::~WorkAhead() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace orbalon::ui
