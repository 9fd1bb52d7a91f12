// Qt reads the desktop's font configuration (fontconfig: its XML files and
// its caches, a few milliseconds) when the window lays out its first text,
// just before the window can first show. The reader reads it on a thread
// of its own instead, while Qt connects to the display; Qt then finds it
// read, as fontconfig keeps it for the process, and a Qt that comes first
// reads it itself as it would have.
#pragma once

#include <thread>

namespace orbalon::app {

class FontConfigReader {
 public:
  // Starts reading; without a thread to be had, nothing is read ahead.
  FontConfigReader();
  // Waits for the reading to end.
  ~FontConfigReader();
  FontConfigReader(const FontConfigReader&) = delete;
  FontConfigReader& operator=(const FontConfigReader&) = delete;

 private:
  std::thread reader_;
};

}  // namespace orbalon::app
