// Pictures read ahead: the window's first screen needs two large pictures
// (the background and the title), and reading and decoding them takes a
// few milliseconds that the window would otherwise spend before it first
// shows. A PictureReadAhead reads them into the shared picture cache on a
// thread of its own while the window makes its elements; the load handler
// then finds them decoded. It changes nothing that is shown or reported: a
// picture that cannot be read is passed over here, and the load handler's
// own read of it fails as it would have.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace orbalon::ui {

class PictureReadAhead {
 public:
  // Starts reading the pictures at `relativePaths` under `programDir` (as
  // LoadPicture reads them), and their renditions too when `renditions`;
  // without a thread to be had, nothing is read ahead.
  PictureReadAhead(std::string programDir, std::vector<std::string> relativePaths,
                   bool renditions);
  // Waits for the reading to end.
  ~PictureReadAhead();
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

 private:
  std::thread reader_;
};

}  // namespace orbalon::ui
