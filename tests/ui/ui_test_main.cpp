// The UI tests run on Qt's offscreen platform, silent, with a runtime
// directory of their own when the environment gives none. The
// high-resolution tests build it with ORBALON_TEST_SCALE, the screen scale
// they run at unless QT_SCALE_FACTOR says otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef ORBALON_TEST_SCALE
  setenv("QT_SCALE_FACTOR", ORBALON_TEST_SCALE, 0);
#endif
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) {
    const std::string dir = "/tmp/orbalon-ui-tests-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests start the program afresh rather than fork a Qt process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
