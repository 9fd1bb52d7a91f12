// Pictures read ahead: the window's first screen needs two large pictures
// (the background and the title), and reading and decoding them takes a
// few milliseconds that the window would otherwise spend before it first
// shows. ReadPicturesAhead reads them into the shared asset store on a
// thread of its own while the window makes its elements; the load handler
// then finds them decoded. It changes nothing that is shown or reported: a
// picture that cannot be read is passed over here, and the load handler's
// own read of it fails as it would have.
#pragma once

#include <string>
#include <vector>

#include "ui/work_ahead.h"

namespace orbalon::ui {

// Starts reading the pictures at `relativePaths` under `programDir` (as
// LoadPicture reads them), and their renditions too when `renditions`;
// done by the time the result goes.
WorkAhead ReadPicturesAhead(std::string programDir, std::vector<std::string> relativePaths,
                            bool renditions);

}  // namespace orbalon::ui
