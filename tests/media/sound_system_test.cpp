// Wave playback, heard through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "audio_fixture.h"

namespace orbalon::media::testing {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// What the output file shows can trail what the mixer has done by the
// file's buffer and one mixing buffer.
constexpr double kLagSeconds = 0.1;

class WaveTest : public DiskAudioTest {
 protected:
  std::size_t Lag() const { return Frames(kLagSeconds); }
};

TEST_F(WaveTest, AsynchronousWaveReturnsAtOnceAndSounds) {
  WriteSineWave(File("inputok.wav"), 440, 1.5);
  const std::size_t before = OutputFrames();
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("inputok.wav"), false);
  EXPECT_LT(SecondsSince(start), 0.75);

  ASSERT_TRUE(WaitForOutputFrames(before + Frames(1.0)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(0, 0.05);
  ASSERT_LT(loud, out.Frames()) << "the wave was not heard";
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

TEST_F(WaveTest, ManyAsynchronousWavesSoundTogether) {
  // More sounds at once than the mixer starts with channels, each at its
  // own pitch, quiet enough that together they do not clip.
  constexpr int kSounds = 31;
  for (int i = 0; i < kSounds; ++i) {
    WriteSineWave(File("s" + std::to_string(i) + ".wav"), 300 + 40 * i, 3.0, 0.025);
  }
  for (int i = 0; i < kSounds; ++i) {
    sound_->PlayWave(File("s" + std::to_string(i) + ".wav"), false);
  }
  const std::size_t from = OutputFrames() + Lag();
  const std::size_t to = from + Frames(0.3);
  ASSERT_TRUE(WaitForOutputFrames(to));
  const DiskOutput out = Output();
  for (int i = 0; i < kSounds; ++i) {
    EXPECT_GT(out.Tone(from, to, 300 + 40 * i), 0.0125) << "sound " << i;
  }
}

TEST_F(WaveTest, FinishedWavesGiveBackTheirChannels) {
  // Far more sounds in all than there can ever be channels.
  WriteSineWave(File("phaser.wav"), 440, 0.05, 0.01);
  for (int burst = 0; burst < 10; ++burst) {
    for (int i = 0; i < 30; ++i) sound_->PlayWave(File("phaser.wav"), false);
    ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.1)));
  }
  WriteSineWave(File("holoorbalon3.wav"), 880, 1.0);
  sound_->PlayWave(File("holoorbalon3.wav"), false);
  const std::size_t from = OutputFrames() + Lag();
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.3)));
  EXPECT_GT(Output().Tone(from, from + Frames(0.3), 880), 0.25);
}

TEST_F(WaveTest, SynchronousWaveReturnsWhenItHasEnded) {
  WriteSineWave(File("start.wav"), 440, 0.8);
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("start.wav"), true);
  const double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.7);
  EXPECT_LE(seconds, 0.8 + 2.0);

  const std::size_t end = OutputFrames();
  ASSERT_TRUE(WaitForOutputFrames(end + Lag() + Frames(0.2)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(0, 0.05);
  ASSERT_LT(loud, end + Lag()) << "the wave was not heard before the call returned";
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.7), 440), 0.25);
  EXPECT_LT(out.Rms(end + Lag(), out.Frames()), 0.001) << "still sounding after return";
}

// A device that takes one buffer a second: it would need half a minute to
// drain the sound.
class StalledDeviceTest : public WaveTest {
 protected:
  int DiskDelay() const override { return 1000; }
};

TEST_F(StalledDeviceTest, SynchronousWaveIsBoundedByItsLength) {
  WriteSineWave(File("start.wav"), 440, 0.5);
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("start.wav"), true);
  const double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.45);
  EXPECT_LE(seconds, 0.5 + 1.5);
}

TEST_F(WaveTest, UnplayableWavesChangeNothing) {
  WriteSineWave(File("good.wav"), 440, 1.0);
  const std::string good = ReadBytes(File("good.wav"));
  std::string hugeData = good.substr(0, 2000);
  hugeData.replace(40, 4, "\xff\xff\xff\x7f");  // the data chunk's size
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.wav", ""},
      {"text.wav", "this is not a sound"},
      {"binary.wav", binary},
      {"riff-only.wav", good.substr(0, 12)},
      {"cut-in-header.wav", good.substr(0, 30)},
      {"cut-in-data.wav", good.substr(0, 44 + 2000)},
      {"huge-data-size.wav", hugeData},
  };
  std::vector<std::string> paths = {File("missing.wav"), dir_.Path()};
  for (const Case& c : cases) {
    WriteBytes(File(c.name), c.bytes);
    paths.push_back(File(c.name));
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    sound_->PlayWave(path, false);
    const auto start = std::chrono::steady_clock::now();
    sound_->PlayWave(path, true);
    EXPECT_LT(SecondsSince(start), 2.0);
  }

  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag()));
  const std::size_t from = OutputFrames() + Lag();
  sound_->PlayWave(File("good.wav"), false);
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.8)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(from, 0.05);
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

TEST_F(WaveTest, SdlLeavesInterruptAndTerminateToTheProgram) {
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
  }
}

TEST_F(WaveTest, SecondSoundSystemIsSilentAndLeavesTheFirstAlone) {
  WriteSineWave(File("phaser.wav"), 440, 1.0);
  {
    SoundSystem second;
    EXPECT_FALSE(second.HasDevice());
    second.PlayWave(File("phaser.wav"), true);
  }
  const std::size_t from = OutputFrames();
  sound_->PlayWave(File("phaser.wav"), false);
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.8)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(from, 0.05);
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

}  // namespace
}  // namespace orbalon::media::testing
