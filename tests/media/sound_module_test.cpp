// The sound module: nothing of it is loaded until the window asks, then the
// module from the program's folder answers the media-control commands; a
// folder without it gives a game that is silent and goes on.
#include "media/sound_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

// Whether the module's file is mapped into this process.
bool ModuleMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("liborbalon-sound.so") != std::string::npos) return true;
  return false;
}

TEST(SoundModuleTest, LoadsOnlyWhenAskedAndAnswersFromTheModule) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  WriteBytes(dir / "piece.mid", StandardMidi({std::string("\0\xFF\x2F\0", 4)}));
  SoundModule sound(SharedAssets(), ORBALON_TEST_PROGRAM_DIR);
  EXPECT_FALSE(ModuleMapped()) << "loaded when made";
  sound.StartLoading();
  ASSERT_TRUE(sound.Loaded());
  EXPECT_TRUE(ModuleMapped());
  EXPECT_EQ(sound.SendMci("open " + (dir / "piece.mid") + " alias music"), "");
  EXPECT_EQ(sound.SendMci("status music mode"), "stopped");
  sound.ExecuteMci("close music");
  EXPECT_EQ(sound.SendMci("status music mode"), "");
}

TEST(SoundModuleTest, WithoutTheModuleTheGameIsSilent) {
  TempDir dir;  // no module in it
  SoundModule sound(SharedAssets(), dir.Path());
  sound.SilenceAll();  // before anything was asked: nothing to halt
  EXPECT_FALSE(sound.Loaded());
  sound.PlayWave(dir / "missing.wav", true);
  EXPECT_EQ(sound.SendMci("status music mode"), "");
  sound.SilenceAll();
}

}  // namespace
}  // namespace orbalon::media::testing
