// The sound's start: nothing runs until the first sound, and the first
// sounds and music, sent at once, are all heard in order.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio_fixture.h"

namespace orbalon::media::testing {
namespace {

// The names of the process's threads now.
std::vector<std::string> ThreadNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  return names;
}

bool AnAudioThreadRuns() {
  for (const std::string& name : ThreadNames())
    if (name.rfind("SDLAudio", 0) == 0) return true;
  return false;
}

// The first sound and the first music, sent at once after the sound is
// made, are both heard, in order: the device opens at the first of them.
TEST(SoundStartUpTest, FirstSoundAndMusicRightAfterStartUpAreHeardInOrder) {
  TempDir dir;
  const std::string output = dir / "output.raw";
  UseDiskAudio(output, -1);
  WriteSineWave(dir / "inputok.wav", 440, 0.3);
  WriteMidi(dir / "music.mid", {{81, 0, 2.0}});  // 880 Hz

  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  {
    SoundSystem sound(SharedAssets());
    MediaControl control(sound);
    sound.PlayWave(dir / "inputok.wav", false);
    control.SendMci("Open " + (dir / "music.mid") + " alias music");
    control.SendMci("Play music");
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no device";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (DiskOutput(output, rate, channels, format).Seconds() < 2.0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the device took no sound";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const DiskOutput out(output, rate, channels, format);
  const auto window = static_cast<std::size_t>(0.2 * rate);
  const std::size_t wave = out.FirstLoud(0, 0.05);
  ASSERT_LT(wave, out.Frames()) << "the wave was not heard";
  EXPECT_GT(out.Tone(wave, wave + window, 440), 0.25);
  const std::size_t music = out.FirstLoud(wave + static_cast<std::size_t>(0.4 * rate), 0.01);
  ASSERT_LT(music, out.Frames()) << "the music was not heard";
  EXPECT_GT(out.Tone(music, music + window, 880), 2 * out.Tone(music, music + window, 440));
  EXPECT_GT(out.Tone(music, music + window, 880), 0.01);
}

// Made but not yet used, the sound starts no thread of its own and keeps no
// audio thread awake playing silence; a silencing asks for no device
// either; the first sound opens it and is heard.
TEST(SoundReadiedTest, NoAudioThreadUntilTheFirstSound) {
  TempDir dir;
  const std::string output = dir / "output.raw";
  UseDiskAudio(output, -1);
  WriteSineWave(dir / "inputok.wav", 440, 0.3);

  const std::size_t before = ThreadNames().size();
  SoundSystem sound(SharedAssets());
  EXPECT_EQ(ThreadNames().size(), before);
  sound.SilenceAll();
  EXPECT_FALSE(AnAudioThreadRuns());

  sound.PlayWave(dir / "inputok.wav", true);
  EXPECT_TRUE(AnAudioThreadRuns());
  int rate = 0;
  int channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no device";
  const DiskOutput out(output, rate, channels, format);
  const std::size_t wave = out.FirstLoud(0, 0.05);
  ASSERT_LT(wave, out.Frames()) << "the wave was not heard";
  EXPECT_GT(out.Tone(wave, wave + static_cast<std::size_t>(0.2 * rate), 440), 0.25);
}

}  // namespace
}  // namespace orbalon::media::testing
