/*
 * Loads fontconfig's configuration by running FcInit as a WorkAhead job.
 */
#include "font_config_reader.h"

#include <fontconfig/fontconfig.h>

namespace orbalon::app {

ui::WorkAhead ReadFontConfigAhead() {
  return ui::WorkAhead([] { FcInit(); });
}

}  // namespace orbalon::app
