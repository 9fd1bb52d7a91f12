#include "ui/picture_read_ahead.h"

#include "ui/picture_loader.h"
#include "ui/picture_renditions.h"

namespace orbalon::ui {

WorkAhead ReadPicturesAhead(std::string programDir, std::vector<std::string> relativePaths,
                            bool renditions) {
  return WorkAhead([dir = std::move(programDir), paths = std::move(relativePaths), renditions] {
    for (const std::string& path : paths) {
      try {
        const QImage picture = LoadPicture(dir + path);
        if (renditions) LoadRendition(dir, path, picture);
      } catch (...) {
        // Left for the picture's own read to find and report.
      }
    }
  });
}

}  // namespace orbalon::ui
