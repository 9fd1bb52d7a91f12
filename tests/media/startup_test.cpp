// The sound device opens while the window is made: the first sounds and
// the first music, sent at once after start-up, are all heard, in order.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <thread>

#include "audio_fixture.h"

namespace orbalon::media::testing {
namespace {

TEST(SoundStartUpTest, FirstSoundAndMusicRightAfterStartUpAreHeardInOrder) {
  TempDir dir;
  const std::string output = dir / "output.raw";
  UseDiskAudio(output, -1);
  WriteSineWave(dir / "inputok.wav", 440, 0.3);
  WriteMidi(dir / "music.mid", {{81, 0, 2.0}});  // 880 Hz

  int rate = 0;
  int channels = 0;
  {
    SoundSystem sound;
    MediaControl control(sound);
    // No call has waited for the device yet.
    sound.PlayWave(dir / "inputok.wav", false);
    control.SendMci("Open " + (dir / "music.mid") + " alias music");
    control.SendMci("Play music");
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "no device";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (DiskOutput(output, rate, channels).Seconds() < 2.0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the device took no sound";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const DiskOutput out(output, rate, channels);
  const auto window = static_cast<std::size_t>(0.2 * rate);
  const std::size_t wave = out.FirstLoud(0, 0.05);
  ASSERT_LT(wave, out.Frames()) << "the wave was not heard";
  EXPECT_GT(out.Tone(wave, wave + window, 440), 0.25);
  const std::size_t music = out.FirstLoud(wave + static_cast<std::size_t>(0.4 * rate), 0.01);
  ASSERT_LT(music, out.Frames()) << "the music was not heard";
  EXPECT_GT(out.Tone(music, music + window, 880), 2 * out.Tone(music, music + window, 440));
  EXPECT_GT(out.Tone(music, music + window, 880), 0.01);
}

}  // namespace
}  // namespace orbalon::media::testing
