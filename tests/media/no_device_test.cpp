// Without an audio device the game runs on in silence, and says nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "media/media_control.h"
#include "media/sound_system.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

// Each value is one way to end up without a device: its name reaches SDL through SDL_AUDIODRIVER.
struct Driver {
  const char* name;
  bool onlyWithoutSoundCard;  // it would open a real device otherwise
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the struct's raw bytes.
void PrintTo(const Driver& driver, std::ostream* out) { *out << driver.name; }

class NoDeviceTest : public ::testing::TestWithParam<Driver> {};

TEST_P(NoDeviceTest, EverySoundAndMusicCallIsASilentNoOp) {
  if (GetParam().onlyWithoutSoundCard && std::filesystem::exists("/dev/snd")) {
    GTEST_SKIP() << "this machine has a sound card";
  }
  TempDir dir;
  WriteSineWave(dir / "start.wav", 440, 2.0);
  WriteMidi(dir / "music.mid", {{69, 0, 1.0}});
  // SDL reads the variable when its audio starts, so it has to be set before the SoundSystem is
  // made; the 1 replaces a value already there.
  setenv("SDL_AUDIODRIVER", GetParam().name, 1);

  ::testing::internal::CaptureStderr();
  // Filled only after the block below, so that whatever the two destructors print is checked as
  // well.
  std::string printed;
  {
    SoundSystem sound(SharedAssets());
    MediaControl control(sound);
    EXPECT_FALSE(sound.HasDevice());

    sound.PlayWave(dir / "inputok.wav", false);
    const auto start = std::chrono::steady_clock::now();
    // The wave lasts two seconds, so a return within one shows that its length was not waited out.
    sound.PlayWave(dir / "start.wav", true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
        << "a synchronous sound waited without a device";

    std::string reply;
    EXPECT_EQ(control.Send("Open " + (dir / "music.mid") + " alias music", reply),
              kMciNoDevice);
    // The failed open left no alias behind, so the answer is about an unopened name, not the
    // missing device.
    EXPECT_EQ(control.Send("Play music", reply), kMciNotOpen);
    EXPECT_EQ(control.SendMci("stop music"), "");
    EXPECT_EQ(control.SendMci("close music"), "");
    control.ExecuteMci("stop music");
    control.ExecuteMci("close music");
  }
  printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoDeviceTest,
                         ::testing::Values(Driver{"orbalon-no-such-driver", false},
                                           Driver{"alsa", true}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores:
                           // orbalon-no-such-driver becomes orbalon_no_such_driver.
                           for (char& c : name) if (c == '-') c = '_';
                           return name;
                         });

TEST(SoundFontTest, FirstUsableSoundFontIsChosen) {
  const std::string installed = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  ASSERT_TRUE(std::filesystem::exists(installed))
      << "the setup step installs timgm6mb-soundfont";
  TempDir dir;
  WriteBytes(dir / "garbage.sf2", "RIFF....not a soundfont");
  setenv("SDL_AUDIODRIVER", "orbalon-no-such-driver", 1);
  // Being there is not enough to be chosen: the second candidate exists and starts with RIFF, yet
  // the third wins.
  SoundSystem sound(SharedAssets(), {dir / "missing.sf2", dir / "garbage.sf2", installed});
  EXPECT_EQ(sound.SoundFont(), installed);

  SoundSystem none(SharedAssets(), {dir / "missing.sf2", dir / "garbage.sf2"});
  EXPECT_EQ(none.SoundFont(), "");
}

}  // namespace
}  // namespace orbalon::media::testing
