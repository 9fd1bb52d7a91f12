#include "font_config_reader.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace orbalon::app {

FontConfigReader::FontConfigReader() {
  try {
    reader_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
  }
}

FontConfigReader::~FontConfigReader() {
  if (reader_.joinable()) reader_.join();
}

}  // namespace orbalon::app
