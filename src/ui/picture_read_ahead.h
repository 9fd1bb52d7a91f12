// The first screen's large pictures (background, title), read and decoded
// into the shared asset store on a thread while the window makes its
// elements, so that the load handler finds them ready. A picture that
// cannot be read is passed over here: the load handler's own read fails
// as it would have.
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
